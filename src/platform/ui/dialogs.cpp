/*
 * Turns a question to the user into a window of the calling thread and waits on that window's
 * events until an answer arrives. The message functions settle the buttons and the default first;
 * the choose functions pass on the caller's proposal and change it only after acceptance. An
 * installed answerer is asked before a widget is created, so that path neither shows anything nor
 * waits. Stop and halt boxes build on message() and end the program with exit code 1.
 */
#include "platform/ui/dialogs.h"

#include <QAbstractButton>
#include <QApplication>
#include <QColorDialog>
#include <QFileDialog>
#include <QFontDialog>
#include <QMdiArea>
#include <QPrintDialog>
#include <QPrinter>
#include <QtDebug>

#include "platform/fiber/scheduler.h"
#include "platform/ui/message_box.h"
#include "platform/ui/window.h"
#include "platform/ui/window_private.h"

namespace vesk {
namespace {

Answerer*& installed() {
    static Answerer* a = nullptr;
    return a;
}

// Where a box of the running thread shows: over that thread's last window,
// else over the frame.
QWidget* boxParent() {
    // openWindows() leaves out internal windows, so a box raised while another box is up takes the
    // program's window as its parent and not that other box.
    QList<Window*> mine = Window::openWindows(currentThread());
    if (!mine.isEmpty()) return mine.last()->frameWidget()->window();
    if (QMdiArea* a = mdiArea()) return a->window();
    return nullptr;
}

// Shows a dialog as a window of the calling thread and waits for its end;
// on OK `take` reads the choice while the dialog still exists.
bool runDialog(QDialog* dialog, const QString& name, const std::function<void()>& take = {}) {
    // Application modality would block the windows of other threads as well; the rule that only a
    // thread's last opened window takes input does the blocking instead.
    dialog->setModal(false);
    dialog->setWindowModality(Qt::NonModal);
    // The dialog's own close box and buttons end it through finished().
    dialog->setProperty(OwnCloseProperty, true);
    Window w(dialog, name);
    // Internal keeps the dialog out of openWindows(), so an event posted to the whole thread does
    // not land in it; top level keeps it from becoming an MDI child.
    w.setInternal(true);
    w.setTopLevel(true);
    // -1 is neither Accepted (1) nor Rejected (0): it stays when the events end without
    // finished(), as at program end, and counts as a refusal below.
    int result = -1;
    auto done = QObject::connect(dialog, &QDialog::finished, dialog, [&w, &result](int r) {
        result = r;
        w.post(Event::Accepted, QStringLiteral("_finished"));
    });
    for (const Event& e : w.events()) {
        if (e.is(Event::Accepted, QStringLiteral("_finished"))) break;
        if (e.is(Event::CloseRequest)) {
            result = QDialog::Rejected;
            break;
        }
    }
    // The lambda holds references to w and result, which die with this call, while the dialog
    // itself is deleted later from the event loop.
    QObject::disconnect(done);
    if (result != QDialog::Accepted) return false;
    if (take) take();
    return true;
}

// The button that stands for closing the box: Cancel wherever it is offered, OK only when it
// stands alone. Yes | No (6) gives 0, as does OK | Help (129), since neither tells which button
// closing would mean.
int escapeButton(int buttons) {
    if (buttons & Button::Cancel) return Button::Cancel;
    if (buttons == Button::OK) return Button::OK;
    return 0;
}

}  // namespace

void setAnswerer(Answerer* a) {
    installed() = a;
}
Answerer* answerer() {
    return installed();
}

int message(const QString& text, const QString& caption, Icon icon, int buttons,
            int defaultButton) {
    Question q;
    q.text = text;
    q.caption = caption;
    q.icon = icon;
    q.buttons = buttons;
    q.defaultButton = defaultButton;
    return message(q);
}

int message(const Question& asked) {
    Question q = asked;
    q.kind = Question::Message;
    QList<int> offered = offeredButtons(q.buttons);
    if (offered.isEmpty()) {
        q.buttons = Button::OK;
        offered = {Button::OK};
    }
    // Covers both the default 0 and a button that is not shown: with Yes | No (6) and a default of
    // 0, Yes (2) is taken.
    if (!offered.contains(q.defaultButton)) q.defaultButton = offered.first();
    q.buttonTexts.clear();
    for (int b : offered) q.buttonTexts.append(buttonText(b));

    if (Answerer* a = installed()) {
        int b = a->answer(q).button;
        // An answer that was not offered counts as the default button, so callers never see a
        // value outside the set they asked for.
        return offered.contains(b) ? b : q.defaultButton;
    }
    const int escape = escapeButton(q.buttons);
    // Shown, not run: the box is a window of this thread like any other, so
    // the other threads' windows go on taking input.
    auto* widget = new MessageBoxWidget(q, escape, boxParent());
    // The box answers its own close box and Esc with its escape button.
    widget->setProperty(OwnCloseProperty, true);
    Window box(widget, QStringLiteral("MessageBox"));
    box.setInternal(true);
    box.setTopLevel(true);
    int answer = 0;
    QObject::connect(widget, &QMessageBox::buttonClicked, widget,
                     [&box, &answer](QAbstractButton* b) {
                         // The number follows the six letters of "button": "button32" gives 32,
                         // Ignore.
                         answer = b->objectName().mid(6).toInt();
                         box.post(Event::Accepted, QStringLiteral("_answered"));
                     });
    box.open();
    box.setFocusTo(QStringLiteral("button%1").arg(q.defaultButton));
    for (const Event& e : box.events()) {
        if (e.is(Event::Accepted, QStringLiteral("_answered")) && offered.contains(answer))
            return answer;
        // An unrefused close would end the loop without a button; refusing keeps the box up until
        // one is pressed, even while the program is closing down.
        if (e.kind == Event::CloseRequest || e.kind == Event::CloseDown) box.refuseClose();
    }
    return escape ? escape : q.defaultButton;
}

void stopBox(const QString& text) {
    if (message(text, QStringLiteral("Stop"), Icon::Hand, Button::Abort | Button::Ignore,
                Button::Abort) == Button::Abort)
        endProgram(1);
}

void haltBox(const QString& text) {
    message(text, QStringLiteral("Halt"), Icon::Hand, Button::OK, Button::OK);
    endProgram(1);
}

void beep() {
    QApplication::beep();
}

namespace {

// Needs an installed answerer, which the callers check first. The proposal goes out in the
// question; the reply lands in answer, where accepted decides and not the button.
bool askAnswerer(Question::Kind kind, const QString& caption, Answer& answer,
                 const QString& path = {}, const QString& filter = {}, const QColor& colour = {},
                 const QFont& font = {}, const QString& printer = {}) {
    Question q;
    q.kind = kind;
    q.caption = caption;
    q.path = path;
    q.filter = filter;
    q.colour = colour;
    q.font = font;
    q.printer = printer;
    q.buttons = Button::OK | Button::Cancel;
    q.defaultButton = Button::OK;
    answer = installed()->answer(q);
    return answer.accepted;
}

// path is written only on success, so a cancelled dialog leaves the caller's proposal intact.
bool fileDialog(QString& path, const QString& caption, const QString& filter, Question::Kind kind) {
    if (installed()) {
        Answer a;
        if (!askAnswerer(kind, caption, a, path, filter)) return false;
        path = a.path;
        return true;
    }
    auto* d = new QFileDialog(boxParent(), caption, path, filter);
    switch (kind) {
        case Question::SaveFile:
            d->setAcceptMode(QFileDialog::AcceptSave);
            d->setFileMode(QFileDialog::AnyFile);
            break;
        case Question::Folder:
            d->setFileMode(QFileDialog::Directory);
            d->setOption(QFileDialog::ShowDirsOnly);
            break;
        default:
            d->setFileMode(QFileDialog::ExistingFile);
            break;
    }
    QStringList chosen;
    if (!runDialog(d, QStringLiteral("FileDialog"), [&] { chosen = d->selectedFiles(); }) ||
        chosen.isEmpty())
        return false;
    path = chosen.first();
    return true;
}

}  // namespace

bool chooseOpenFile(QString& path, const QString& caption, const QString& filter) {
    return fileDialog(path, caption, filter, Question::OpenFile);
}

bool chooseSaveFile(QString& path, const QString& caption, const QString& filter) {
    return fileDialog(path, caption, filter, Question::SaveFile);
}

bool chooseFolder(QString& path, const QString& caption) {
    return fileDialog(path, caption, {}, Question::Folder);
}

bool chooseColour(QColor& colour, const QString& caption) {
    if (installed()) {
        Answer a;
        if (!askAnswerer(Question::Colour, caption, a, {}, {}, colour)) return false;
        colour = a.colour;
        return true;
    }
    auto* d = new QColorDialog(colour, boxParent());
    d->setWindowTitle(caption);
    return runDialog(d, QStringLiteral("ColourDialog"), [&] { colour = d->selectedColor(); });
}

bool chooseFont(QFont& font, const QString& caption) {
    if (installed()) {
        Answer a;
        if (!askAnswerer(Question::Font, caption, a, {}, {}, {}, font)) return false;
        font = a.font;
        return true;
    }
    auto* d = new QFontDialog(font, boxParent());
    d->setWindowTitle(caption);
    return runDialog(d, QStringLiteral("FontDialog"), [&] { font = d->selectedFont(); });
}

bool choosePrinter(QPrinter& printer, const QString& caption) {
    const bool toFile = printer.outputFormat() == QPrinter::PdfFormat;
    if (installed()) {
        Answer a;
        if (!askAnswerer(Question::Printer, caption, a,
                         toFile ? printer.outputFileName() : QString(), {}, {}, {},
                         printer.printerName()))
            return false;
        // A path wins over a printer name. With neither, the printer keeps its settings and the
        // call still succeeds.
        if (!a.path.isEmpty()) {
            printer.setOutputFormat(QPrinter::PdfFormat);
            printer.setOutputFileName(a.path);
        } else if (!a.printer.isEmpty()) {
            // An empty file name switches file output off, which a PDF setting left from before
            // would otherwise keep.
            printer.setOutputFileName(QString());
            printer.setPrinterName(a.printer);
        }
        return true;
    }
    auto* d = new QPrintDialog(&printer, boxParent());
    // Without any printer the file is the only way out.
    d->setOption(QAbstractPrintDialog::PrintToFile, true);
    if (!caption.isEmpty()) d->setWindowTitle(caption);
    // No take step is needed: QPrintDialog writes the choice into the printer it was given when it
    // is accepted.
    return runDialog(d, QStringLiteral("PrinterDialog"));
}

// An error that escaped a thread's procedure is shown like any other
// stop: Abort ends the program, Ignore ends only that thread.
void installDialogHandlers() {
    setThreadFailureHandler([](int thread, const QString& what) {
        // Logged first, since stopBox() does not return after Abort.
        qCritical().noquote() << "thread" << thread << "ended by an error:" << what;
        stopBox(what);
    });
}

}  // namespace vesk
