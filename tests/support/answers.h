#pragma once
// Scripted answers to the program's questions: while an Answers object
// lives, every message box and dialog is answered from its queue instead of
// being shown, and what was asked is recorded. A question with no queued
// answer fails the test and is answered with the default button (or Cancel).

#include <QColor>
#include <QFont>
#include <QList>
#include <QString>
#include <deque>

#include "platform/ui/dialogs.h"
#include "support/driver.h"

namespace vesk::test {

class Answers : public Answerer {
public:
    Answers();
    // Fails the test when queued answers were never asked for.
    ~Answers() override;
    Answers(const Answers&) = delete;
    Answers& operator=(const Answers&) = delete;

    // The next message box is answered with `button` (Button::Yes ...).
    void push(int button);
    // The next dialog: accepted with this path / colour / font / printer.
    void pushPath(const QString& path);
    void pushColour(const QColor& colour);
    void pushFont(const QFont& font);
    void pushPrinter(const QString& printerName);
    // The next printer dialog: accepted with its file (PDF) output to `path`.
    void pushPrinterFile(const QString& path);
    // The next dialog is cancelled.
    void pushCancel();

    const QList<Question>& shown() const { return shown_; }
    // The last question asked; fails the test when none was.
    const Question& lastShown() const;
    int pending() const { return int(queue_.size()); }
    void clear();

    Answer answer(const Question& question) override;

private:
    struct Queued {
        int kinds;  // bit (1 << Question::Kind) for every kind it answers
        Answer answer;
    };
    std::deque<Queued> queue_;
    QList<Question> shown_;
    Answerer* previous_ = nullptr;
};

}  // namespace vesk::test
