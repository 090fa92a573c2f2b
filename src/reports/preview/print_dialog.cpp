/*
 * Runs the print dialog as one event loop: the form is filled from the PrintChoices passed in,
 * events keep the controls in step with each other, and OK reads them back through takeChoices
 * before pages go to PrintPageImages. A choice that fails a check leaves the loop running; a
 * confirmed print, a failed one or a cancel ends it. The texts must be localized before the first
 * choices are filled in, because the Russian wording is read from the form itself.
 */
#include "reports/preview/print_dialog.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QGroupBox>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPrinter>
#include <QSpinBox>
#include <climits>

#include "platform/ui/dialogs.h"
#include "platform/ui/window.h"
#include "reports/model/local_text.h"
#include "reports/preview/print_pages.h"
#include "ui_ReportPrintDialog.h"

namespace vesk {

namespace {

const QString kSection = QStringLiteral("PrintDialog");
constexpr int kTimerMs = 500;

// The controls whose Russian text the form holds, with the English text and key.
struct ControlText {
    // The name of the control in the form. localize turns all three strings into QString with
    // fromLatin1, so they must stay plain Latin text.
    const char* control;
    const char* english;
    const char* key;
};
constexpr ControlText kTexts[] = {
    {"reportNameString", "Document:", "PDWReportNameString"},
    {"printerString", "Printer:", "PDWPrinterString"},
    {"copiesPrompt", "&Copies:", "PDWCopiesPrompt"},
    {"collate", "Collate copies", "PDWCollateCopies"},
    {"allPages", "All", "PDWPagesOption:Radio1"},
    {"somePages", "Pages:", "PDWPagesOption:Radio2"},
    {"help1", "Type page numbers and/or page ranges,", "PDWHelpString1"},
    {"help2", "comma delimited. For example, 1,3,5-12", "PDWHelpString2"},
    {"parityPrompt", "&To print:", "PDWParityPrompt"},
    {"ok", "&OK", "PDWOkButton"},
    {"cancel", "&Cancel", "PDWCancelButton"},
    {"printToFile", "Print to &file", "PDWPrintToFile"},
    {"totalPagesString", "pages", "PDWTotalPagesString"},
};

// The text standing in each control is handed on as the Russian one, so this has to run while the
// form still shows its own wording.
void localize(Window& w) {
    w.setCaption(
        printDialogText(QStringLiteral("Print Dialog"), w.caption(), QStringLiteral("Caption")));
    for (const ControlText& t : kTexts) {
        const QString name = QString::fromLatin1(t.control);
        w.setText(name, printDialogText(QString::fromLatin1(t.english), w.text(name),
                                        QString::fromLatin1(t.key)));
    }
    auto* group = w.control<QGroupBox>(QStringLiteral("pagesOption"));
    group->setTitle(printDialogText(QStringLiteral("&Pages"), group->title(),
                                    QStringLiteral("PDWPagesOption")));
    auto* parity = w.control<QComboBox>(QStringLiteral("parity"));
    // Rows already in the list would stay ahead of the three added here and shift their numbers.
    parity->clear();
    // The three options travel as one string cut at "|". A translation must keep three parts in
    // the order all, odd, even, because takeChoices turns the row number straight into a Parity.
    parity->addItems(printDialogText(QStringLiteral("All selected pages|Odd page numbers|Even page "
                                                    "numbers"),
                                     QStringLiteral("Все страницы диапазона|Нечетные "
                                                    "страницы|Четные страницы"),
                                     QStringLiteral("PDWParityOption"))
                         .split(QLatin1Char('|')));
}

QString printerText(const QPrinter& printer, const QString& buttonText) {
    const QString name = printerShownName(printer);
    return name.isEmpty() ? buttonText : name;
}

// The typed list refused: the user is told by a beep and finds the cursor
// where the fault is.
void refuseList(Window& w, int at) {
    beep();
    w.setFocusTo(QStringLiteral("pagesString"));
    auto* entry = w.control<QLineEdit>(QStringLiteral("pagesString"));
    // A position of -1 means there is no single faulty character, as with an empty list, and the
    // cursor is left where it is.
    if (at >= 0) entry->setCursorPosition(at);
}

// Reads and checks the choices; false (the dialog stays) when they do not hold.
bool takeChoices(Window& w, PrintChoices& c, int pageCount) {
    // The results are gathered in locals and written to `c` in one block at the end, so a refused
    // list or a cancelled file choice changes nothing here.
    auto* entry = w.control<QLineEdit>(QStringLiteral("pagesString"));
    const bool some = w.checked(QStringLiteral("somePages"));
    const QString typed = entry->text();
    QList<PageRange> ranges;
    if (some) {
        if (typed.trimmed().isEmpty()) {
            refuseList(w, -1);
            return false;
        }
        const int fault = pageListFault(typed);
        if (fault >= 0) {
            refuseList(w, fault);
            return false;
        }
        // Parsed only once pageListFault has found no fault, since a negative result there is what
        // lets the text through.
        ranges = parsePageRanges(typed);
    } else {
        // Before printing there are no pages yet: every page to come.
        ranges = {{1, pageCount > 0 ? pageCount : INT_MAX}};
    }
    // PrintPageImages answers 0 for an empty range list, which the dialog would take for a
    // successful print.
    if (ranges.isEmpty()) {
        refuseList(w, -1);
        return false;
    }
    // The row counts from 1 like Parity does; a row of 0 is raised to 1, all pages.
    const Parity parity = Parity(qBound(1, w.selectedRow(QStringLiteral("parity")), 3));
    // Can be tested only when pages exist. With a report of one page, "even" selects nothing and
    // the dialog stays; with no pages yet the same choice is accepted and recorded.
    if (pageCount > 0 && pagesToPrint(ranges, parity, pageCount).isEmpty()) {
        // Pages beyond the report, or none of the parity asked for: printing
        // nothing would look like a print.
        message(printDialogText(QStringLiteral("No page was chosen"), noPageChosenText(),
                                QStringLiteral("PDWNoPageChosen")),
                w.caption(), Icon::Exclamation, Button::OK);
        // With every page chosen only the parity can have emptied the selection, so the focus goes
        // there instead of to the disabled list.
        w.setFocusTo(some ? QStringLiteral("pagesString") : QStringLiteral("parity"));
        return false;
    }
    const bool toFile = w.checked(QStringLiteral("printToFile"));
    QString fileName = c.printToFileName;
    if (toFile) {
        const QString caption = LocalText(
            QStringLiteral("Define output file name"), QStringLiteral("Укажите выходной файл"),
            QStringLiteral("Caption"), QStringLiteral("PrintToFileDialog"));
        const QString filter =
            LocalText(QStringLiteral("All files"), QStringLiteral("Все файлы"),
                      QStringLiteral("AllFiles"), QStringLiteral("PrintToFileDialog")) +
            QStringLiteral(" (*)");
        // The last step that can refuse; everything below it succeeds, so the choices are stored
        // whole.
        if (!chooseSaveFile(fileName, caption, filter)) return false;
    }
    c.copies = quint16(w.control<QSpinBox>(QStringLiteral("copies"))->value());
    c.collateCopies = w.checked(QStringLiteral("collate"));
    // What is stored is the label of the radio button as shown, so it depends on the language in
    // use.
    c.pagesOption = w.text(some ? QStringLiteral("somePages") : QStringLiteral("allPages"));
    // Kept even when all pages are chosen, so the list is there again when the dialog next opens
    // over the same choices.
    c.pagesString = typed;
    c.pageRanges = ranges;
    c.printToFile = toFile;
    c.printToFileName = fileName;
    c.parity = parity;
    return true;
}

}  // namespace

void openAsDialog(Window& w) {
    w.setTopLevel(true);
    QWidget* root = w.widget();
    // setWindowFlags replaces the whole set, so the title and the close button have to be named
    // along with the dialog type.
    root->setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    root->setWindowModality(Qt::NonModal);
    w.alert(Key::code(Qt::Key_Escape));
}

QString printDialogText(const QString& english, const QString& russian, const QString& key) {
    return LocalText(english, russian, key, kSection);
}

int ReportPrintDialog(PrintChoices& c, const QStringList& pages, QPrinter& printer) {
    Window w(Ui::ReportPrintDialog{}, QStringLiteral("ReportPrintDialog"));
    openAsDialog(w);
    localize(w);
    // Read before the printer's name overwrites it below; printerText falls back to it whenever
    // the printer has no name to show.
    const QString ownButtonText = w.text(QStringLiteral("printerButton"));
    // The cut to 64 characters is for display only, and the job keeps the full name.
    w.setText(QStringLiteral("reportName"), c.reportName.left(64));
    w.setText(QStringLiteral("printerButton"), printerText(printer, ownButtonText));
    auto* copies = w.control<QSpinBox>(QStringLiteral("copies"));
    // A stored count of 0 shows as 1. The collate box is then set from the spin box and not from
    // `c`, so it follows the value actually shown.
    copies->setValue(qMax<int>(c.copies, 1));
    w.setChecked(QStringLiteral("collate"), c.collateCopies);
    w.setEnabled(QStringLiteral("collate"), copies->value() > 1);
    // The dialog opens on all pages whatever was chosen before. An earlier list is filled in but
    // stays disabled until "somePages" is picked.
    w.setChecked(QStringLiteral("allPages"), true);
    c.pagesOption = w.text(QStringLiteral("allPages"));
    w.setText(QStringLiteral("pagesString"), c.pagesString.left(50));
    w.setEnabled(QStringLiteral("pagesString"), false);
    w.setSelectedRow(QStringLiteral("parity"), 1);
    w.setChecked(QStringLiteral("printToFile"), c.printToFile);
    w.setText(QStringLiteral("pageCount"), QString::number(pages.size()));
    // Spinning the copies is a change of its own, not only a completed entry.
    QObject::connect(copies, &QSpinBox::valueChanged, copies,
                     [&w] { w.post(Event::NewSelection, QStringLiteral("copies")); });
    w.setTimer(kTimerMs);

    // Stays 0 on every way out except a confirmed OK, including a window closed from outside,
    // which simply ends the loop.
    int result = 0;
    for (const Event& e : w.events()) {
        if (e.is(Event::Opened)) {
            w.setFocusTo(QStringLiteral("copies"));
        } else if (e.is(Event::Timer)) {
            // The printer may have been changed elsewhere: show the one in use.
            const QString now = printerText(printer, ownButtonText);
            // Compared first, so the button is rewritten only when the name has changed and not at
            // every tick.
            if (w.text(QStringLiteral("printerButton")) != now)
                w.setText(QStringLiteral("printerButton"), now);
        } else if (e.is(Event::Accepted, QStringLiteral("printerButton"))) {
            choosePrinter(printer, w.text(QStringLiteral("printerString")));
            w.setText(QStringLiteral("printerButton"), printerText(printer, ownButtonText));
        } else if (e.is(Event::NewSelection, QStringLiteral("copies")) ||
                   e.is(Event::Accepted, QStringLiteral("copies"))) {
            w.setEnabled(QStringLiteral("collate"), copies->value() > 1);
        } else if (e.is(Event::Accepted, QStringLiteral("allPages")) ||
                   e.is(Event::Accepted, QStringLiteral("somePages"))) {
            const bool some = w.checked(QStringLiteral("somePages"));
            w.setEnabled(QStringLiteral("pagesString"), some);
            c.pagesOption = w.text(some ? QStringLiteral("somePages") : QStringLiteral("allPages"));
            if (some) w.setFocusTo(QStringLiteral("pagesString"));
        } else if (e.is(Event::Accepted, QStringLiteral("ok"))) {
            // takeChoices has already told the user what is wrong; the loop goes on with the form
            // as it was.
            if (!takeChoices(w, c, int(pages.size()))) continue;
            if (!pages.isEmpty()) {
                QString error;
                // Only a negative result is a failure. The dialog then ends with 0, although `c`
                // already holds the new choices.
                if (PrintPageImages(c, pages, printer, &error) < 0) {
                    message(printDialogText(QStringLiteral("The report was not printed: "),
                                            QStringLiteral("Отчет не напечатан: "),
                                            QStringLiteral("PDWPrintFailed")) +
                                error,
                            w.caption(), Icon::Exclamation, Button::OK);
                    break;
                }
            }
            result = 1;
            break;
        } else if (e.is(Event::Accepted, QStringLiteral("cancel")) ||
                   (e.is(Event::AlertKey) && e.key == Key::code(Qt::Key_Escape))) {
            break;
        }
    }
    w.close();
    return result;
}

int ReportPrintDialog(PrintChoices& choices, const QStringList& pages) {
    // Uses the program's shared printer, so a printer set up from this dialog also holds for later
    // prints.
    return ReportPrintDialog(choices, pages, reportPrinter());
}

}  // namespace vesk
