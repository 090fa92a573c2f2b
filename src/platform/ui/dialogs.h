#pragma once
// The dialog service: every question the program asks the user goes through
// here (message boxes, stop and halt boxes, file, folder, colour, font and
// printer dialogs). While an Answerer is installed (tests), it answers in
// place of the user and nothing is shown.
//
// Every dialog is a window of the calling thread: the thread waits for the
// answer, its other windows take no input meanwhile, other threads go on.

#include <QColor>
#include <QFont>
#include <QString>
#include <QStringList>

class QPrinter;

namespace vesk {

// Buttons of a message box; also the values message() returns.
namespace Button {
enum : int { OK = 1, Yes = 2, No = 4, Abort = 8, Retry = 16, Ignore = 32, Cancel = 64, Help = 128 };
}

enum class Icon { None, Exclamation, Question, Information, Hand, Warn = Exclamation, Stop = Hand };

// A question as it was put to the user.
struct Question {
    enum Kind { Message, OpenFile, SaveFile, Folder, Colour, Font, Printer };
    Kind kind = Message;
    QString text;
    QString caption;
    // Message boxes:
    Icon icon = Icon::None;
    int buttons = Button::OK;
    int defaultButton = 0;
    int number = 0;           // the standard message number, 0 for others
    QStringList buttonTexts;  // texts of the buttons shown, left to right
    // Dialogs: the proposed path / filter, colour, font, printer.
    QString path;
    QString filter;
    QColor colour;
    QFont font;
    QString printer;
};

struct Answer {
    int button = 0;         // message boxes: the button pressed
    bool accepted = false;  // dialogs: OK rather than Cancel
    QString path{};
    QColor colour{};
    QFont font{};
    QString printer{};
};

class Answerer {
public:
    virtual ~Answerer() = default;
    virtual Answer answer(const Question& question) = 0;
};
// Installs (or, with nullptr, removes) the answerer. Not owned.
void setAnswerer(Answerer* answerer);
Answerer* answerer();

// Shows a message box; returns the button pressed. `buttons` is a sum of
// Button values; `defaultButton` 0 takes the first one offered. Button
// texts come from programLocale().
int message(const QString& text, const QString& caption = {}, Icon icon = Icon::None,
            int buttons = Button::OK, int defaultButton = 0);
// The same with every detail (a standard message fills in its number).
int message(const Question& question);

// The stop box: caption "Stop", Abort and Ignore. Abort ends the program
// (exit code 1); Ignore returns.
void stopBox(const QString& text);
// The halt box: caption "Halt"; ends the program (exit code 1).
[[noreturn]] void haltBox(const QString& text);
// The system's default beep.
void beep();

// Standard dialogs. `path` (`colour`, `font`, `printer`) comes in as the
// proposal and goes out as the choice; false when the user cancelled.
// `filter` is in Qt's form: "Отчеты (*.rpt);;Все файлы (*)".
bool chooseOpenFile(QString& path, const QString& caption, const QString& filter = {});
bool chooseSaveFile(QString& path, const QString& caption, const QString& filter = {});
bool chooseFolder(QString& path, const QString& caption);
bool chooseColour(QColor& colour, const QString& caption);
bool chooseFont(QFont& font, const QString& caption);
// The printer setup dialog; on OK the printer is set up as chosen: a
// printer, or the dialog's file (PDF) output. An answerer chooses the file
// output by answering with a path (the question proposes the current one).
bool choosePrinter(QPrinter& printer, const QString& caption = {});

}  // namespace vesk
