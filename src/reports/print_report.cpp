/*
 * Carries one report from its data source to the preview or the printer. PrintReport binds the
 * variables, sets up the printer and prepares a PrintEngine, which runWindow then drives in small
 * steps from a progress window's timer so that "stop" can be handled between them. Only a finished
 * run is previewed or printed; any other ending sets RESPONSE to 2. The clean-up at the end is
 * shared by every ending.
 */
#include "reports/print_report.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

#include "platform/expr/binding.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/wait.h"
#include "platform/ui/window.h"
#include "platform/values/value.h"
#include "reports/built_in.h"
#include "reports/data_source.h"
#include "reports/engine.h"
#include "reports/local_text.h"
#include "reports/print_report_output.h"
#include "ui_ProgressWindow.h"

namespace vesk {

namespace {

const QString kSection = QStringLiteral("ProgressWindow");
// Steps follow each other as fast as the event loop turns.
constexpr int kTimerMs = 1;

// The flags count as on only at exactly 1; any other value is off.
PrintJob jobOf(const ReportFormatter& f) {
    PrintJob job;
    job.title = f.REPORTNAME;
    job.copies = f.COPIES;
    job.collate = f.COLLATECOPIES == 1;
    job.toFile = f.PRINTTOFILE == 1;
    job.fileName = f.PRINTTOFILENAME;
    job.pagesOption = f.PAGESOPTION;
    job.pagesString = f.PAGESSTRING;
    job.parity = f.PARITYOPTION;
    for (const PageRange& r : f.PAGERANGES) job.ranges.emplace_back(r.LOWERRANGE, r.UPPERRANGE);
    job.landscape = f.LANDSCAPEFLAG == 1;
    return job;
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
        // The window has not been laid out by a show yet, so its size comes from the hint, raised
        // to the minimum where that is larger.
        QRect r(QPoint(), root->sizeHint().expandedTo(root->minimumSize()));
        r.moveCenter(screen->availableGeometry().center());
        root->setGeometry(r);
    }
}

// Feeds the engine from the window's events until the print has ended.
void runWindow(PrintEngine& engine, const ReportFormatter& f) {
    Window w(Ui::ProgressWindow{}, QStringLiteral("ProgressWindow"));
    prepareWindow(w, f);
    // The callback holds references to the local window, so it must be cleared before this
    // function returns; the engine outlives the window.
    engine.onProgress = [&w, &engine] {
        w.setValue(QStringLiteral("progress"), Value(qint64(engine.percentage())));
        w.setText(QStringLiteral("progressLine"), engine.ProgressLine());
    };
    for (const Event& e : w.events()) {
        if (e.is(Event::Opened)) {
            // Started only once the window is open. The engine may end right here, and then no
            // timer is set.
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

    const PageScale scale = PrinterScales(ReportPrinterName(), f.LANDSCAPEFLAG == 1, f.MetricUnits);
    // Copied before the run: the direct print below uses these settings even if the formatter's
    // fields change meanwhile.
    const PrintJob job = jobOf(f);
    SetUpReportPrinter(job);

    PrintEngine engine(f, scale);
    engine.Prepare();
    // Preparing can already end the print, in which case no progress window appears.
    if (!engine.ended()) runWindow(engine, f);

    // One way out for every ending.
    if (engine.state() == PrintEngine::State::Finished) {
        // Done before the pages are shown or printed, as both use them afterwards.
        engine.WritePageCount();
        if (f.PRINTPREVIEWFLAG != 0) {
            f.Preview();
        } else {
            QString error;
            if (PrintChosenPages(job, f.PRINTPREVIEWQUEUE, &error) < 0) {
                message(NotPrintedText() + error, f.REPORTNAME.trimmed(), Icon::Exclamation,
                        Button::OK);
                f.RESPONSE = 2;
            }
        }
    } else {
        f.RESPONSE = 2;
    }
    // The pages must last until the preview or the print above has returned. An early return added
    // before this point would skip the clean-up and leave the printer set up for this job.
    engine.DiscardPages();
    f.CloseView();
    ResetReportPrinter();
}

}  // namespace vesk
