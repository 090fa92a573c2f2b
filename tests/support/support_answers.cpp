#include <gtest/gtest.h>

#include "support/answers.h"

namespace vesk::test {
namespace {

const char* kindName(Question::Kind k) {
    switch (k) {
        case Question::Message:
            return "message box";
        case Question::OpenFile:
            return "open-file dialog";
        case Question::SaveFile:
            return "save-file dialog";
        case Question::Folder:
            return "folder dialog";
        case Question::Colour:
            return "colour dialog";
        case Question::Font:
            return "font dialog";
        case Question::Printer:
            return "printer dialog";
    }
    return "question";
}

std::string describe(const Question& q) {
    return QStringLiteral("%1 \"%2\": \"%3\"")
        .arg(QString::fromLatin1(kindName(q.kind)), q.caption, q.text)
        .toStdString();
}

// One bit for each kind, so that a single queued entry can fit several kinds of question.
constexpr int bit(Question::Kind k) {
    return 1 << int(k);
}
constexpr int PathKinds = bit(Question::OpenFile) | bit(Question::SaveFile) | bit(Question::Folder);
constexpr int DialogKinds =
    PathKinds | bit(Question::Colour) | bit(Question::Font) | bit(Question::Printer);

std::string describeKinds(int kinds) {
    std::string r;
    for (int k = Question::Message; k <= Question::Printer; ++k)
        if (kinds & bit(Question::Kind(k)))
            r += (r.empty() ? "" : " or ") + std::string(kindName(Question::Kind(k)));
    return r;
}

// A test that drives a control it cannot reach fails where it tried.
const bool missesFail = [] {
    // Runs as missesFail is initialised, so no test has to install the reporter itself.
    setMissReporter([](const QString& what) { ADD_FAILURE() << what.toStdString(); });
    return true;
}();

}  // namespace

// The previous answerer is read before this one replaces it, so objects nested in scope hand back
// in reverse order.
Answers::Answers() : previous_(answerer()) {
    setAnswerer(this);
}

Answers::~Answers() {
    setAnswerer(previous_);
    // A leftover answer means the program asked less than the test expected; clear() drops the
    // queue where that is intended.
    if (!queue_.empty()) ADD_FAILURE() << queue_.size() << " queued answer(s) were never asked for";
}

void Answers::push(int button) {
    queue_.push_back({bit(Question::Message), Answer{button}});
}

void Answers::pushPath(const QString& path) {
    Answer a;
    a.accepted = true;
    a.path = path;
    queue_.push_back({PathKinds, a});
}

void Answers::pushColour(const QColor& colour) {
    Answer a;
    a.accepted = true;
    a.colour = colour;
    queue_.push_back({bit(Question::Colour), a});
}

void Answers::pushFont(const QFont& font) {
    Answer a;
    a.accepted = true;
    a.font = font;
    queue_.push_back({bit(Question::Font), a});
}

void Answers::pushPrinter(const QString& printerName) {
    Answer a;
    a.accepted = true;
    a.printer = printerName;
    queue_.push_back({bit(Question::Printer), a});
}

void Answers::pushPrinterFile(const QString& path) {
    Answer a;
    a.accepted = true;
    a.path = path;
    queue_.push_back({bit(Question::Printer), a});
}

// Fits every dialog kind but not a message box, whose cancel button has to be queued with push().
void Answers::pushCancel() {
    queue_.push_back({DialogKinds, Answer{}});
}

// The reference points into the list of shown questions, so copy it before another question is
// asked or clear() is called.
const Question& Answers::lastShown() const {
    static const Question none;
    if (shown_.isEmpty()) {
        ADD_FAILURE() << "no question was asked";
        return none;
    }
    return shown_.last();
}

void Answers::clear() {
    queue_.clear();
    shown_.clear();
}

Answer Answers::answer(const Question& q) {
    // Recorded before any check, so lastShown() also returns a question that had no answer.
    shown_.append(q);
    bool isMessage = q.kind == Question::Message;
    if (queue_.empty()) {
        ADD_FAILURE() << "unexpected " << describe(q) << " with no answer queued";
        // A message box falls back to its default button, a dialog to button 0.
        return Answer{isMessage ? q.defaultButton : 0};
    }
    Queued next = queue_.front();
    // Taken off before the kind is compared, so a mismatched entry is used up and the next
    // question meets the one after it.
    queue_.pop_front();
    if (!(next.kinds & bit(q.kind))) {
        ADD_FAILURE() << "the queued answer is for a " << describeKinds(next.kinds)
                      << ", but the program asked: " << describe(q);
        return Answer{isMessage ? q.defaultButton : 0};
    }
    // A button the box does not offer is reported, yet still returned.
    if (isMessage && !(q.buttons & next.answer.button))
        ADD_FAILURE() << "answer " << next.answer.button << " is not a button of " << describe(q);
    return next.answer;
}

}  // namespace vesk::test
