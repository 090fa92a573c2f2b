#pragma once
// The print engine: one loaded template and the records of a print run
// become page images. It decides which bands print for each record and in
// which order, where each lands on the page, when a page is full, what the
// page header and footer show, when groups start and end, and when the
// calculated variables are evaluated and reset.
//
// A plain class without windows: the print procedure (print_report.h) drives
// it a portion of records at a time between the events of its progress
// window; tests and benchmarks drive it directly.
//
//   PrintEngine engine(run, scale);
//   engine.Prepare();                    // before the progress window opens
//   engine.Start();                      // the window opened: first record, layout
//   while (engine.state() == PrintEngine::State::Running) engine.Step(25);
//   if (engine.state() == PrintEngine::State::Finished) engine.WritePageCount();
//
// Pages are written as page files into a folder the engine owns; their names
// are in the run's PRINTPREVIEWQUEUE, page n at position n - 1. The engine
// deletes them once: when the print is abandoned, by DiscardPages, or when it
// is destroyed.

#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <vector>

#include "platform/pages/page_image.h"
#include "reports/engine/totals_runtime.h"
#include "reports/model/report_frame.h"

namespace vesk {

class ReportDataSource;
class ReportBand;
class ReportFormatter;

// The per-printer factors (20 = 100 %) for the printer `printerName`: its
// keys "<name>:Xpercent" and "<name>:Ypercent" of the section
// "KeladReportBuilder" in `profile` (blank: the user profile), written with
// their defaults when missing: 100, and 110 for ":Ypercent" while template
// units are not metric. In landscape the keys swap roles. A percentage
// outside 50..250, and any printer without a name, gives 20.
PageScale PrinterScales(const QString& printerName, bool landscape, bool metric,
                        const QString& profile = QString());

// An empty page of the template's paper, landscape when it asks for it.
pages::PageImage TemplatePage(const ReportFormatter& f);

// Draws `frame` onto `page` with its band at `origin` (report units) as a
// print starts it: `contents` laid out as its text, or, for a picture
// frame, the picture file of that name looked up from the template folder.
void ShowFrameOnPage(const ReportFormatter& f, ReportFrame& frame, const QString& contents,
                     pages::PageImage& page, QPoint origin, const PageScale& scale);

// Tells the user that the page file `path` could not be written.
void PageWriteFailed(const QString& path, const QString& error);

class PrintEngine {
public:
    enum class State {
        Prepared,   // Prepare done, no record read yet
        Running,    // records left to print
        Finished,   // the last page is closed; RESPONSE 1
        NoRecords,  // the first fetch found no record; no page exists
        Abandoned,  // stopped, aborted or failed; no page is kept; RESPONSE 2
    };
    enum class Reason {
        None,
        Stopped,
        ExpressionAborted,
        OverflowAborted,
        FetchFailed,
        PageFailed
    };

    PrintEngine(ReportDataSource& run, PageScale scale);
    ~PrintEngine();
    PrintEngine(const PrintEngine&) = delete;
    PrintEngine& operator=(const PrintEngine&) = delete;

    // ORDER from the group breaks, the detail level, the evaluation queue,
    // RESPONSE 2, the counters, and the variables due at the start of the report.
    void Prepare();
    // The view, the first record, the layout of every band.
    void Start();
    // Runs the record cycle for up to `records` records (or to the end).
    void Step(int records);
    // Ends the print early (the user pressed "Стоп"): RESPONSE 2, no page kept.
    void Stop();
    // Writes the page count over "#??#" in every page file.
    void WritePageCount();
    // Deletes the page files and empties PRINTPREVIEWQUEUE. Once: a second
    // call does nothing.
    void DiscardPages();

    State state() const { return state_; }
    Reason reason() const { return reason_; }
    bool ended() const { return state_ != State::Prepared && state_ != State::Running; }
    int detailLevel() const { return D_; }
    // The percentage of MAXPROCESSEDRECORDS read (0 when it is 0, at most 100).
    int percentage() const { return percentage_; }
    // "Лист: 2  Записей: 130   65% Готово".
    QString ProgressLine() const;
    // The folder of the page files (removed with the engine).
    QString pageFolder() const;
    // Called whenever the progress line changes.
    std::function<void()> onProgress;

    // Cursor and printable area in report units (for tests and the layout).
    struct Cursor {
        double x = 0, y = 0, w = 0, h = 0;
    };
    const Cursor& cursor() const { return cur_; }
    int printableWidth() const { return printableWidth_; }
    int printableHeight() const { return printableHeight_; }

private:
    struct Abandon {
        Reason reason;
    };
    struct BandPage;

    // The record cycle and its routines.
    void RecordCycle();
    void ReadNextRecord();
    void DetectBreaks();
    void PrintBand(int b);
    void FillFrames(BandPage& band);
    void PrintGroupFooters();
    void EndPage();
    void PrintTrailingText(BandPage& band);
    bool Condition(const ReportBand& band);
    void Totals(int level);
    void PageTotals(int level);
    void CheckOverflow();
    void ShowProgress();
    void Fail(Reason reason);

    // The page layout.
    void BuildLayout();
    void Emit(const BandPage& band, QPoint origin);
    void PlaceInFlow(const BandPage& band);
    void PlaceText(const pages::TextRun& run);
    void FinishLayoutPage();
    double BandHeight(const ReportBand& band) const;
    int hs(int v) const { return scale_.hs(v); }
    int vs(int v) const { return scale_.vs(v); }

    ReportDataSource& f_;
    PageScale scale_;
    State state_ = State::Prepared;
    Reason reason_ = Reason::None;

    PrintTotals totals_;
    int D_ = 1;
    int breakLevel_ = 0;
    int headerLevel_ = 0;
    bool endOfData_ = false;
    bool footerAtBottom_ = false;
    bool firstRecord_ = true;
    bool inStep_ = false;
    int percentage_ = 0;
    int shownPercentage_ = -1;

    Cursor cur_;
    int printableWidth_ = 0;
    int printableHeight_ = 0;
    int pageHeader_ = -1;  // index in BANDS, -1 none
    int pageFooter_ = -1;
    QPoint detailOrigin_;
    int areaHeight_ = 0;

    std::vector<std::unique_ptr<BandPage>> bands_;  // one per entry of BANDS

    // The page being filled.
    pages::PageImage page_;
    bool pageHasFlow_ = false;  // something was placed in the flow
    // The layout ended the page after a band taller than a page, and
    // nothing has been placed since.
    bool layoutEndedPage_ = false;
    int pagesWritten_ = 0;

    struct Folder;
    std::unique_ptr<Folder> folder_;
};

}  // namespace vesk
