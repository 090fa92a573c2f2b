#include "reports/engine/print_report.h"

#include <QGuiApplication>
#include <QPrinter>
#include <QScreen>
#include <QWidget>
#include <algorithm>
#include <climits>

#include "platform/expr/binding.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/wait.h"
#include "platform/ui/window.h"
#include "platform/values/value.h"
#include "reports/engine/built_in.h"
#include "reports/engine/data_source.h"
#include "reports/engine/engine.h"
#include "reports/model/local_text.h"
#include "reports/preview/print_dialog.h"
#include "reports/preview/print_pages.h"
#include "ui_ProgressWindow.h"

namespace vesk {

namespace {

const QString kSection = QStringLiteral("ProgressWindow");
// Steps follow each other as fast as the event loop turns.
constexpr int kTimerMs = 1;

// The user's print choices the formatter keeps; no range chosen prints every page.
PrintChoices choicesOf(const ReportFormatter& f) {
    PrintChoices c;
    c.reportName = f.REPORTNAME;
    c.copies = std::max<quint16>(1, f.COPIES);
    c.collateCopies = f.COLLATECOPIES == 1;
    c.pagesOption = f.PAGESOPTION;
    c.pagesString = f.PAGESSTRING;
    c.printToFile = f.PRINTTOFILE == 1;
    c.printToFileName = f.PRINTTOFILENAME;
    c.parity = Parity(std::clamp(int(f.PARITYOPTION), 1, 3));
    c.pageRanges = QList<PageRange>(f.PAGERANGES.begin(), f.PAGERANGES.end());
    if (c.pageRanges.isEmpty()) c.pageRanges.append(PageRange{1, INT_MAX});
    c.landscape = f.LANDSCAPEFLAG == 1;
    return c;
}

// The progress window: caption, report title, progress bar and line, "Стоп".
void prepareWindow(Window& w, const ReportFormatter& f) {
    w.setTopLevel(true);
    QWidget* root = w.widget();
    root->setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::CustomizeWindowHint);
    w.setCaption(LocalText(QStringLiteral("Sorting Data"), QStringLiteral("Сортировка данных"),
                           QStringLiteral("SortingData"), kSection));
    w.setText(QStringLiteral("stop"),
              LocalText(QStringLiteral("Stop"), w.text(QStringLiteral("stop")),
                        QStringLiteral("CancelButton"), kSection));
    w.setText(QStringLiteral("title"), f.REPORTNAME.trimmed());
    w.setText(QStringLiteral("progressLine"), QString());
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        QRect r(QPoint(), root->sizeHint().expandedTo(root->minimumSize()));
        r.moveCenter(screen->availableGeometry().center());
        root->setGeometry(r);
    }
}

// Feeds the engine from the window's events until the print has ended.
void runWindow(PrintEngine& engine, const ReportFormatter& f) {
    Window w(Ui::ProgressWindow{}, QStringLiteral("ProgressWindow"));
    prepareWindow(w, f);
    engine.onProgress = [&w, &engine] {
        w.setValue(QStringLiteral("progress"), Value(qint64(engine.percentage())));
        w.setText(QStringLiteral("progressLine"), engine.ProgressLine());
    };
    for (const Event& e : w.events()) {
        if (e.is(Event::Opened)) {
            engine.Start();
            if (engine.ended()) break;
            w.setCaption(LocalText(QStringLiteral("Process Data"),
                                   QStringLiteral("Обработка данных"),
                                   QStringLiteral("ProcessData"), kSection));
            w.setTimer(kTimerMs);
        } else if (e.is(Event::Timer)) {
            // Each step is one portion; the next waits for the next event.
            engine.Step(kRecordsPerStep);
            if (engine.ended()) break;
        } else if (e.is(Event::Accepted, QStringLiteral("stop")) || e.is(Event::CloseRequest) ||
                   e.is(Event::CloseDown)) {
            engine.Stop();
            break;
        }
    }
    engine.onProgress = nullptr;
    w.close();
}

}  // namespace

void PrintReport(ReportDataSource& f) {
    // The names the template's formulas see for this print: the built-in
    // variables and the template's own; they go when the print ends.
    BindScope scope;
    BindBuiltInVariables(f);
    f.BindVariables();

    const PageScale scale =
        PrinterScales(reportPrinter().printerName(), f.LANDSCAPEFLAG == 1, f.MetricUnits);
    // The copies, collation and output file go to the print's own printer
    // when the pages are sent.
    const PrintChoices choices = choicesOf(f);

    PrintEngine engine(f, scale);
    engine.Prepare();
    if (!engine.ended()) runWindow(engine, f);

    // One way out for every ending.
    if (engine.state() == PrintEngine::State::Finished) {
        engine.WritePageCount();
        if (f.PRINTPREVIEWFLAG != 0) {
            f.Preview();
        } else {
            QString error;
            if (PrintPageImages(choices, f.PRINTPREVIEWQUEUE, reportPrinter(), &error) < 0) {
                message(printDialogText(QStringLiteral("The report was not printed: "),
                                        QStringLiteral("Отчет не напечатан: "),
                                        QStringLiteral("PDWPrintFailed")) +
                            error,
                        f.REPORTNAME.trimmed(), Icon::Exclamation, Button::OK);
                f.RESPONSE = 2;
            }
        }
    } else {
        f.RESPONSE = 2;
    }
    engine.DiscardPages();
    f.CloseView();
}

}  // namespace vesk
