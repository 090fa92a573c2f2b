/*
 * Turns the records of a print run into page files, one band at a time. The layout step draws each
 * band's frames once, relative to the band; the record cycle then redraws only the formula frames,
 * moves a cursor over the page and copies the shifted items into the page being filled. Reading
 * runs one record ahead of printing, because only the next record tells whether a group ends.
 * Closing a page adds the page header and footer, writes the file and appends its path to the
 * run's queue, whose size plus one should equal PAGECOUNTER while a page is open. An aborted
 * expression, failed fetch, failed page write or refused overflow is thrown as Abandon and caught
 * in Prepare, Start or Step, which end the print.
 */
#include "reports/engine/engine.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <algorithm>
#include <cmath>

#include "platform/expr/evaluate.h"
#include "platform/pages/page_file.h"
#include "platform/picture/picture.h"
#include "platform/storage/read_scope.h"
#include "platform/text/text.h"
#include "platform/ui/dialogs.h"
#include "platform/values/value.h"
#include "reports/engine/data_source.h"
#include "reports/model/engine_helpers.h"
#include "reports/model/expression_check.h"
#include "reports/model/local_text.h"

namespace vesk {

namespace {

const QString kBuilderSection = QStringLiteral("KeladReportBuilder");
const QString kProgressSection = QStringLiteral("ProgressWindow");
// Limit in characters for formula texts, their results and the group values that are compared.
constexpr int kTextWidth = 255;
constexpr int kOrderWidth = 1024;

// Turns a percentage into a factor where 20 means unscaled. 110 gives (2200 + 50) / 100 = 22, 50
// gives 10 and 250 gives 50; blank or non-numeric text falls back to 20.
int factorOf(const QString& percent) {
    bool ok = false;
    const qint64 p = percent.trimmed().toLongLong(&ok);
    // The whole number counts: 300 is out of range, not 300 - 256.
    if (!ok || p < 50 || p > 250) return 20;
    return int((p * 20 + 50) / 100);  // halves away from zero
}

// Shifts one item in place. Each kind keeps its position in other fields, so a new kind of
// PageItem needs its own branch here or it would stay at the band's origin.
void translate(pages::PageItem& item, QPoint d) {
    if (auto* t = std::get_if<pages::TextRun>(&item)) {
        t->origin += d;
        if (!t->clip.isEmpty()) t->clip.translate(d);
    } else if (auto* b = std::get_if<pages::Box>(&item)) {
        b->rect.translate(d);
    } else if (auto* l = std::get_if<pages::Line>(&item)) {
        l->from += d;
        l->to += d;
    } else if (auto* i = std::get_if<pages::Image>(&item)) {
        i->rect.translate(d);
    }
}

BandType typeOf(const ReportBand& b) {
    return BandType(b.BANDTYPE);
}

// A question waits for the user: the portion's reads let go of the files first.
int ask(const QString& text, const QString& caption, Icon icon, int buttons,
        int defaultButton = 0) {
    storage::endSharedReads();
    return message(text, caption, icon, buttons, defaultButton);
}

}  // namespace

// The swap in landscape concerns the defaults too: with non-metric units and no stored keys,
// portrait gives h = 20 and v = 22, while landscape gives h = 22 and v = 20.
PageScale PrinterScales(const QString& printerName, bool landscape, bool metric,
                        const QString& profile) {
    PageScale s;
    // Trailing blanks go first, since the name becomes the beginning of the key.
    const QString name = clipRight(printerName);
    if (name.isEmpty()) return s;  // both 20
    const QString file = profile.isEmpty() ? QString() : profile;
    const auto read = [&](const QString& suffix, const QString& def) {
        return file.isEmpty()
                   ? ReadIniValue(false, true, kBuilderSection, name + suffix, def)
                   : ReadIniValue(false, false, kBuilderSection, name + suffix, def, file);
    };
    const QString x = QStringLiteral(":Xpercent"), y = QStringLiteral(":Ypercent");
    const QString yDefault = metric ? QStringLiteral("100") : QStringLiteral("110");
    QString h, v;
    if (!landscape) {
        h = read(x, QStringLiteral("100"));
        v = read(y, yDefault);
    } else {
        v = read(x, QStringLiteral("100"));
        h = read(y, yDefault);
    }
    s.h = factorOf(h);
    s.v = factorOf(v);
    return s;
}

pages::PageImage TemplatePage(const ReportFormatter& f) {
    const double upi = f.LAYOUT.unitsPerInch();
    pages::PageImage page;
    // Page sizes are in thousandths of an inch: at 100 template units per inch, a width of 850
    // becomes 8500. Rounding keeps a fraction just below a whole number from losing a unit.
    page.width = int(std::lround(f.PAPERWIDTH * 1000.0 / upi));
    page.height = int(std::lround(f.PAPERHEIGHT * 1000.0 / upi));
    page.landscape = f.LANDSCAPEFLAG == 1;
    return page;
}

void ShowFrameOnPage(const ReportFormatter& f, ReportFrame& frame, const QString& contents,
                     pages::PageImage& page, QPoint origin, const PageScale& scale) {
    frame.TEXTLINES.clear();
    QString shown = contents;
    // Contents that begin with "=" are a formula not evaluated yet, so they are no file name to
    // look up; FillFrames does the lookup later on the result.
    if (frame.IMAGEFRAME == 1 && !contents.startsWith(u'='))
        shown = FindOnPath(false, f.SEARCHPATH, clipRight(contents));
    frame.ShowOnPage(page, origin, scale, shown);
}

void PageWriteFailed(const QString& path, const QString& error) {
    ask(LocalText(QStringLiteral("Page can not be written: "),
                  QStringLiteral("Невозможно записать страницу: "),
                  QStringLiteral("PageWriteError"), kProgressSection) +
            u'"' + path + u'"' + (error.isEmpty() ? QString() : QStringLiteral(" - ") + error),
        QStringLiteral("File Error"), Icon::Stop, Button::OK);
}

// ---- The engine's picture of one band ------------------------------------

struct PrintEngine::BandPage {
    // The vectors below run parallel: index i means the same frame in each, so BuildLayout must
    // push exactly one entry to each per frame.
    ReportBand* band = nullptr;
    std::vector<ReportFrame*> frames;
    std::vector<bool> formula;                    // CONTENTS begins with "="
    std::vector<QString> expression;              // a formula's text after the "="
    std::vector<QString> picture;                 // PICTURE without trailing blanks
    std::vector<QVector<pages::PageItem>> items;  // per frame, relative to the band
    // The trailing text: a multi-line control as wide as the band, in its font.
    bool trailing = false;
    // Not one of the template's frames: BuildLayout sets it up, and PrintTrailingText uses it only
    // to wrap text into lines.
    ReportFrame textControl;
    pages::FontSpec trailingFont;
    int lineHeight = 0;
};

struct PrintEngine::Folder {
    QTemporaryDir dir{QDir::tempPath() + QStringLiteral("/vesk-pages-XXXXXX")};
    // Set by DiscardPages. From then on FinishLayoutPage refuses to write, because the directory
    // is gone.
    bool removed = false;
};

PrintEngine::PrintEngine(ReportDataSource& run, PageScale scale)
    : f_(run), scale_(scale), folder_(std::make_unique<Folder>()) {}

// DiscardPages also clears the queue of the run, so the data source must outlive the engine.
PrintEngine::~PrintEngine() {
    DiscardPages();
}

QString PrintEngine::pageFolder() const {
    return folder_->dir.path();
}

void PrintEngine::DiscardPages() {
    // The queue is emptied even when the folder is already gone, so it can't keep paths to deleted
    // files.
    f_.PRINTPREVIEWQUEUE.clear();
    if (folder_->removed) return;
    folder_->removed = true;
    folder_->dir.remove();
}

// ---- Preparation ---------------------------------------------------------

void PrintEngine::Prepare() {
    // The guard also holds after an abort in here: the state is then Abandoned, and a following
    // Start returns at once.
    if (state_ != State::Prepared) return;
    QString order;
    int groups = 0;
    for (const auto& b : f_.BANDS) {
        // Clearing the remembered values keeps a group value of an earlier print from hiding the
        // first change of this one.
        b->BREAKVALUE.clear();
        if (typeOf(*b) != BandType::GroupBreak) continue;
        ++groups;
        // A group without an expression still counts as a level but adds nothing to the sort
        // order.
        if (!isBlank(b->BANDEXPRESSION)) order += u',' + clipRight(b->BANDEXPRESSION);
    }
    // Every expression was added with a leading comma, so ",A,B" becomes "A,B" here; with no
    // groups the order is empty.
    f_.ORDER = order.mid(1).left(kOrderWidth);
    // One level below the innermost group, whether or not a detail band exists.
    D_ = groups + 1;
    totals_ = PlanTotals(f_, D_);
    f_.RESPONSE = 2;
    f_.RECORDCOUNTER = 0;
    f_.PAGECOUNTER = 0;
    f_.PRINTPREVIEWQUEUE.clear();
    percentage_ = 0;
    // No percentage equals -1, so the first record read reports progress even at 0 percent.
    shownPercentage_ = -1;
    breakLevel_ = headerLevel_ = 0;
    endOfData_ = footerAtBottom_ = false;
    firstRecord_ = true;
    try {
        // One level below the detail: these variables are evaluated here once, before any record
        // is read.
        Totals(D_ + 1);
    } catch (const Abandon& a) {
        // No page has been written yet, so there is nothing to discard, unlike in Fail.
        state_ = State::Abandoned;
        reason_ = a.reason;
        f_.RESPONSE = 2;
    }
}

void PrintEngine::Start() {
    if (state_ != State::Prepared) return;
    storage::ReadScope reads;
    try {
        f_.OpenView();
        f_.PAGECOUNTER = 1;
        // Reads the first record ahead of the cycle. With three records, Start reads the first,
        // and three cycles read the second, the third and the end of data while printing records
        // one to three.
        ReadNextRecord();
        if (f_.RESPONSE != 1) {
            state_ = State::NoRecords;
            f_.RESPONSE = 2;
            return;
        }
        // Waits until a record is known to exist, so an empty run ends as NoRecords without any
        // layout.
        BuildLayout();
        state_ = State::Running;
        ShowProgress();
        // Stores the group values of the first record, so that the first cycle compares the second
        // record with them.
        DetectBreaks();
        f_.TakeRecord();
    } catch (const Abandon& a) {
        Fail(a.reason);
    }
}

void PrintEngine::BuildLayout() {
    const double upi = f_.LAYOUT.unitsPerInch();
    page_ = TemplatePage(f_);
    pageHasFlow_ = layoutEndedPage_ = false;
    detailOrigin_ = QPoint(hs(f_.LEFTINDENT), vs(f_.TOPINDENT));
    cur_ = Cursor{};
    printableWidth_ = hs(f_.PAPERWIDTH - f_.LEFTINDENT - f_.RIGHTINDENT);
    // Two units are held back here and two more for each page header or footer, besides the scaled
    // band height. This is the limit PrintBand tests against, well below areaHeight_.
    printableHeight_ = vs(f_.PAPERHEIGHT - f_.TOPINDENT - f_.BOTTOMINDENT) - 2;
    pageHeader_ = pageFooter_ = -1;

    bands_.clear();
    for (int i = 0; i < int(f_.BANDS.size()); ++i) {
        ReportBand& band = *f_.BANDS[i];
        const int height = band.RECTANGLE->HEIGHT;
        if (typeOf(band) == BandType::PageHeader) {
            pageHeader_ = i;
            // The flow begins below the page header. EndPage draws the header itself later, at the
            // top indent.
            detailOrigin_.setY(vs(f_.TOPINDENT + height));
            printableHeight_ -= vs(height) + 2;
        } else if (typeOf(band) == BandType::PageFooter) {
            pageFooter_ = i;
            printableHeight_ -= vs(height) + 2;
        }

        // Every band gets an entry, even a group break that never prints, because PrintBand uses
        // one index for both BANDS and bands_.
        auto bp = std::make_unique<BandPage>();
        bp->band = &band;
        bp->frames = f_.FramesOf(band);
        // Zeroed before the frames are shown, so that the value read back after the loop belongs
        // to this layout alone.
        band.EXTRAHEIGHT = 0;

        if (!isBlank(band.TRAILINGTEXT)) {
            bp->trailing = true;
            ReportFrame& t = bp->textControl;
            t.PARENTBAND = &band;
            t.LAYOUT = &f_.LAYOUT;
            t.SPLITENABLE = 1;
            t.ALIGNMENTH = 1;
            t.ALIGNMENTV = 1;
            t.WIDTH = band.RECTANGLE->WIDTH;
            t.LEFTBORDER = t.RIGHTBORDER = t.TOPBORDER = t.BOTTOMBORDER = 0;
            bp->trailingFont = t.ResolveFont().pageFont();
            const int templateLine =
                f_.LAYOUT.surface ? f_.LAYOUT.surface->lineHeight(bp->trailingFont, upi) : 1;
            // Converts a template line height to report units with a little slack, cut to a whole
            // number: 12 gives 241. Without a surface the height counts as 1 and gives 20.
            bp->lineHeight = int(templateLine * 20.1);
        }

        pages::PageImage scratch;
        int largestTop = 0, largestBottom = 0;
        for (ReportFrame* fr : bp->frames) {
            scratch.items.clear();
            // Drawn at (0, 0), so the stored items stay relative to the band and Emit can place
            // them anywhere. Frames without a formula are never drawn again.
            ShowFrameOnPage(f_, *fr, fr->CONTENTS, scratch, QPoint(0, 0), scale_);
            const bool isFormula = fr->CONTENTS.startsWith(u'=');
            bp->formula.push_back(isFormula);
            // Taken once: a formula is evaluated for every record.
            bp->expression.push_back(isFormula ? QString(fr->CONTENTS.mid(1).left(kTextWidth))
                                               : QString());
            bp->picture.push_back(clipRight(fr->PICTURE));
            bp->items.push_back(scratch.items);

            // Border lines reach beyond the frame by their thickness.
            const int lineWidth = int(Value(fr->LINEWIDTH).toInt());
            // Side borders count at both ends because they run the full height. With a line width
            // of 10, a bordered frame at the band's top edge needs 30 extra units above; one whose
            // scaled position is 40 gives -10, and the largest value stays 0.
            if (lineWidth > 0) {
                if (fr->TOPBORDER == 1 || fr->LEFTBORDER == 1 || fr->RIGHTBORDER == 1)
                    largestTop = std::max(largestTop, lineWidth * 3 - vs(fr->YPOSITION));
                if (fr->BOTTOMBORDER == 1 || fr->LEFTBORDER == 1 || fr->RIGHTBORDER == 1)
                    largestBottom = std::max(
                        largestBottom, vs(fr->YPOSITION + fr->HEIGHT - height) + lineWidth * 3);
            }
        }
        band.EXTRAHEIGHT = largestTop + std::max(band.EXTRAHEIGHT, double(largestBottom));
        bands_.push_back(std::move(bp));
    }
    // The layout never breaks a page by itself unless a band outgrows even this.
    areaHeight_ = printableHeight_ + 400 +
                  (pageFooter_ >= 0 ? vs(f_.BANDS[pageFooter_]->RECTANGLE->HEIGHT) : 0);
}

// ---- The record cycle ----------------------------------------------------

void PrintEngine::Step(int records) {
    // A message box inside the cycle waits on this very step: no second
    // step of the same print may start under it.
    if (state_ != State::Running || inStep_) return;
    inStep_ = true;
    // The records of one portion come from one read of each file; the reads
    // end with the portion, before the thread waits for its next event.
    storage::ReadScope reads;
    try {
        // The state is tested before each record, so a portion of 25 ends early once the last
        // record is printed.
        for (int i = 0; i < records && state_ == State::Running; ++i) RecordCycle();
    } catch (const Abandon& a) {
        Fail(a.reason);
    }
    inStep_ = false;
}

void PrintEngine::Stop() {
    // A finished print is left alone, so a late stop doesn't delete its pages.
    if (ended()) return;
    reason_ = Reason::Stopped;
    state_ = State::Abandoned;
    f_.RESPONSE = 2;
    DiscardPages();
}

void PrintEngine::Fail(Reason reason) {
    reason_ = reason;
    state_ = State::Abandoned;
    f_.RESPONSE = 2;
    DiscardPages();
}

void PrintEngine::RecordCycle() {
    const int bandCount = int(f_.BANDS.size());
    // Prints in the order of BANDS. The minimum level matters for group headers: a change at level
    // 1 prints the headers of level 1 and of every level inside it.
    const auto printAll = [&](BandType type, int minLevel) {
        for (int i = 0; i < bandCount; ++i)
            if (typeOf(*f_.BANDS[i]) == type && f_.BANDS[i]->BREAKLEVEL >= minLevel) PrintBand(i);
    };

    // The break found when this record was read ahead decides its headers. It must be saved first,
    // because the read below overwrites breakLevel_ with the break that decides its footers.
    headerLevel_ = breakLevel_;
    f_.UseCurrent();
    ReadNextRecord();
    if (f_.RESPONSE == 1) {
        DetectBreaks();
    } else {
        endOfData_ = true;
        // The end of the data closes every group, as a change of the outermost one would.
        breakLevel_ = 1;
        f_.UseCurrent();
    }
    f_.TakeRecord();
    f_.UsePrevious();

    if (firstRecord_) {
        printAll(BandType::ReportHeader, 0);
        // Opens all groups for the first record, whatever DetectBreaks found; even a blank group
        // value, which equals the cleared one, gets its header.
        headerLevel_ = 1;
        firstRecord_ = false;
    }
    // Evaluated before the headers and the detail, so both can show values that include this
    // record.
    Totals(D_);
    if (headerLevel_ != 0) printAll(BandType::GroupHeader, headerLevel_);
    printAll(BandType::Detail, 0);
    // Comes after the detail is placed. If that band has to open a new page, the footer of the
    // closing page is made before this record enters the page totals.
    PageTotals(D_);

    if (endOfData_) {
        // Report-level variables come before the last group footers, and the page-level ones
        // before the report footer, so each of these bands finds them ready.
        Totals(0);
        PrintGroupFooters();
        Totals(-1);
        printAll(BandType::ReportFooter, 0);
        EndPage();
        f_.CloseView();
        f_.RESPONSE = 1;
        state_ = State::Finished;
        return;
    }
    if (breakLevel_ != 0) {
        // Evaluate, print, reset: the footers need the totals of the group that ends, and the next
        // group must start afresh. breakLevel_ itself is kept, since the next cycle takes it over
        // for its headers.
        Totals(breakLevel_);
        PrintGroupFooters();
        ResetTotals(totals_, breakLevel_);
    }
    f_.RESPONSE = 2;
}

void PrintEngine::ReadNextRecord() {
    f_.NextRecord();
    if (f_.FETCHERRORCODE != kRecordRead) {
        // RESPONSE is 1 when a record was read and 2 when not; callers test it right after this
        // call.
        f_.RESPONSE = 2;
        if (f_.FETCHERRORCODE != kEndOfData) {
            // The data could not be read to their end: a report of part of
            // them would print wrong totals as if complete.
            storage::endSharedReads();
            f_.Message(kFetchFailedMessage, f_.REPORTTYPE);
            throw Abandon{Reason::FetchFailed};
        }
        return;
    }
    f_.RESPONSE = 1;
    ++f_.RECORDCOUNTER;
    const std::uint32_t base = f_.MAXPROCESSEDRECORDS;
    // The product is formed in 64 bits, so large counters don't overflow. Record 130 of 200 gives
    // 65; reading more records than announced stays at 100.
    percentage_ =
        base == 0 ? 0 : int(std::min<quint64>(100, quint64(f_.RECORDCOUNTER) * 100 / base));
    if (percentage_ != shownPercentage_) ShowProgress();
}

void PrintEngine::DetectBreaks() {
    breakLevel_ = 0;
    // Runs backwards without stopping at the first change, so every stored value is refreshed and
    // the band earliest in BANDS sets the final level. If groups 1 and 2 both change, the level
    // goes to 2 and then to 1; if only group 2 changes, it stays 2.
    for (int i = int(f_.BANDS.size()) - 1; i >= 0; --i) {
        ReportBand& b = *f_.BANDS[i];
        if (typeOf(b) != BandType::GroupBreak || isBlank(b.BANDEXPRESSION)) continue;
        const ExpressionValue evaluated = EvaluateExpression(kTextWidth, b.BANDEXPRESSION);
        if (evaluated.aborted) throw Abandon{Reason::ExpressionAborted};
        const QString value = clipRight(evaluated.value.left(kTextWidth));
        if (value != b.BREAKVALUE) {
            b.BREAKVALUE = value;
            breakLevel_ = b.BREAKLEVEL;
        }
    }
}

bool PrintEngine::Condition(const ReportBand& band) {
    // A band without an expression prints; otherwise any result that is not zero as a number lets
    // it print.
    if (isBlank(band.BANDEXPRESSION)) return true;
    const ExpressionValue evaluated = EvaluateExpression(kTextWidth, band.BANDEXPRESSION);
    if (evaluated.aborted) throw Abandon{Reason::ExpressionAborted};
    return Value(evaluated.value).toDecimal() != Decimal(0);
}

double PrintEngine::BandHeight(const ReportBand& band) const {
    // The one unit added here keeps rows apart on the cursor; PlaceInFlow measures the band
    // without it.
    return vs(band.RECTANGLE->HEIGHT) + band.EXTRAHEIGHT + 1;
}

void PrintEngine::Totals(int level) {
    // Levels as used here: D_ + 1 before the first record, D_ for each record, a group's level
    // when it ends, 0 at the end of data and -1 before a page closes. An abort becomes an
    // exception, so no caller has to test for it.
    if (!EvaluateTotals(totals_, level)) throw Abandon{Reason::ExpressionAborted};
}

void PrintEngine::PageTotals(int level) {
    if (!EvaluatePageTotals(totals_, level)) throw Abandon{Reason::ExpressionAborted};
}

void PrintEngine::PrintBand(int index) {
    BandPage& bp = *bands_[index];
    ReportBand& band = *bp.band;
    // Tested before the cursor moves: a suppressed band takes no room and starts no page.
    if (!Condition(band)) return;

    const double h = BandHeight(band);
    const int bx = hs(band.RECTANGLE->XPOSITION), bw = hs(band.RECTANGLE->WIDTH);
    // Reads the cursor when called. After EndPage has zeroed it the row starts at y = 0, otherwise
    // right below the current row.
    const auto newRow = [&] { cur_ = Cursor{double(bx), cur_.y + cur_.h, double(bw), h}; };
    if (band.PAGEBEFORE == 1) {
        // The page-level variables are evaluated before EndPage, because that call prints the page
        // footer and then resets them.
        Totals(-1);
        EndPage();
        newRow();
    } else if (cur_.x + cur_.w + bx + bw > printableWidth_) {
        // The band doesn't fit beside the previous one. With a printable width of 10000, bands
        // 4000 wide stand two in a row, and the third, reaching 12000, comes here.
        if (cur_.y + cur_.h + h > printableHeight_) {
            Totals(-1);
            EndPage();
        }
        newRow();
    } else {
        if (cur_.y + h > printableHeight_) {
            Totals(-1);
            EndPage();
        }
        // Stays in the row, to the right of the previous band. After a page end the cursor is
        // zero, so this gives the first position on the new page.
        cur_.x = cur_.x + cur_.w + bx;
        cur_.w = bw;
        // A row is as high as its tallest band, so the next row clears all of them.
        if (h > cur_.h) cur_.h = h;
    }

    // Keep together: a band that must stay with those after it moves to the
    // next page with them when they do not fit here. The first band on a
    // page never moves.
    const BandType type = typeOf(band);
    const int last = int(f_.BANDS.size()) - 1;
    if ((type == BandType::GroupHeader || type == BandType::Detail ||
         type == BandType::GroupFooter) &&
        index != last && cur_.y != 0) {
        // Walks ahead on a copy of the cursor, so nothing moves until the whole chain is known to
        // fit or not.
        Cursor trial = cur_;
        bool linked = band.WITHNEXT == 1;
        bool move = false;
        for (int k = index + 1; k <= last; ++k) {
            const ReportBand& c = *f_.BANDS[k];
            const BandType ct = typeOf(c);
            if (ct == BandType::GroupBreak || ct == BandType::PageHeader) continue;
            if (ct == BandType::PageFooter) break;
            if (ct == BandType::GroupFooter) {
                // Footers count only if they print in this cycle: not for a header, not while no
                // group ends, and not for a group outside the one that ends.
                if (type == BandType::GroupHeader) break;
                if (type == BandType::Detail && breakLevel_ == 0 && !endOfData_) break;
                if (c.BREAKLEVEL < breakLevel_) break;
            }
            if (ct == BandType::ReportFooter && (!endOfData_ || type == BandType::GroupHeader))
                break;
            // The chain holds while the earlier band wants its next one or the later band wants
            // its prior one.
            if (!linked && c.WITHPRIOR != 1) break;
            const double h2 = BandHeight(c);
            const int cx = hs(c.RECTANGLE->XPOSITION), cw = hs(c.RECTANGLE->WIDTH);
            // With a printable height of 1000, a row at y = 700 that is 200 high and a linked band
            // of 150 that needs a row of its own: 700 + 200 + 150 = 1050, so the band moves.
            if (trial.x + trial.w + cx + cw > printableWidth_ &&
                trial.y + trial.h + h2 > printableHeight_) {
                move = true;
                break;
            }
            trial = Cursor{double(cx), trial.y + trial.h, double(cw), h2};
            linked = c.WITHNEXT == 1;
        }
        if (move) {
            Totals(-1);
            // The page ends before it is full, so its footer goes to the bottom of the paper
            // instead of right under the last row.
            footerAtBottom_ = true;
            EndPage();
            newRow();
        }
    }

    FillFrames(bp);
    PlaceInFlow(bp);
    CheckOverflow();

    if (bp.trailing) PrintTrailingText(bp);

    if (band.PAGEAFTER == 1) {
        Totals(-1);
        footerAtBottom_ = true;
        EndPage();
    }
}

void PrintEngine::FillFrames(BandPage& bp) {
    pages::PageImage scratch;
    for (size_t i = 0; i < bp.frames.size(); ++i) {
        // Frames without a formula keep the items drawn by BuildLayout.
        if (!bp.formula[i]) continue;
        ReportFrame& fr = *bp.frames[i];
        const ExpressionValue evaluated = EvaluateExpression(kTextWidth, bp.expression[i]);
        if (evaluated.aborted) throw Abandon{Reason::ExpressionAborted};
        QString value = evaluated.value.left(kTextWidth);
        // A picture with S as its second character, in either case, leaves the value as evaluated;
        // any other non-empty picture formats it.
        const QString& picture = bp.picture[i];
        if (!picture.isEmpty() && (picture.size() < 2 || picture[1].toUpper() != u'S'))
            value = clipRight(format(Value(value), picture));
        if (fr.IMAGEFRAME == 1) value = FindOnPath(false, f_.SEARCHPATH, clipRight(value));
        fr.TEXTLINES.clear();
        scratch.items.clear();
        fr.ShowOnPage(scratch, QPoint(0, 0), scale_, value);
        bp.items[i] = std::move(scratch.items);
    }
}

void PrintEngine::Emit(const BandPage& bp, QPoint origin) {
    for (const QVector<pages::PageItem>& frameItems : bp.items)
        for (pages::PageItem item : frameItems) {
            translate(item, origin);
            page_.items.push_back(std::move(item));
        }
}

void PrintEngine::PlaceInFlow(const BandPage& bp) {
    const ReportBand& band = *bp.band;
    double y = cur_.y;
    // What the band takes now, with the lines its frames laid out this time.
    const double height = vs(band.RECTANGLE->HEIGHT) + band.EXTRAHEIGHT;
    // A band on an empty page never comes here, so a very tall one can't produce an empty page in
    // front of it.
    if (pageHasFlow_ && y + height > areaHeight_) {
        // Not even the layout's reserve holds it: the layout starts a page
        // by itself, which the overflow check then reports.
        FinishLayoutPage();
        y = 0;
    }
    Emit(bp, detailOrigin_ + QPoint(int(std::lround(cur_.x)), int(std::lround(y))));
    pageHasFlow_ = true;
    layoutEndedPage_ = false;
    // Taller than a whole page: printed all the same, and the layout ends
    // the page right after it, which the overflow check reports too.
    if (y + height > areaHeight_) {
        FinishLayoutPage();
        layoutEndedPage_ = true;
    }
}

void PrintEngine::PlaceText(const pages::TextRun& run) {
    page_.items.push_back(run);
    pageHasFlow_ = true;
    layoutEndedPage_ = false;
}

void PrintEngine::CheckOverflow() {
    // EndPage adds one to the queue and one to PAGECOUNTER, but FinishLayoutPage called from
    // PlaceInFlow adds only to the queue. With PAGECOUNTER 3 and two finished pages all is well; a
    // third page ended by the layout makes 3 differ from 4, and the user is asked.
    const int finished = int(f_.PRINTPREVIEWQUEUE.size());
    if (int(f_.PAGECOUNTER) == finished + 1) return;
    const int answer =
        ask(QStringLiteral("Premature Page Overflow. Do You want to cancel process?"),
            QStringLiteral("Internal Error"), Icon::Exclamation, Button::Abort | Button::Ignore,
            Button::Abort);
    if (answer != Button::Ignore) throw Abandon{Reason::OverflowAborted};
    // Going on restores the match, so the same page isn't reported again.
    f_.PAGECOUNTER = std::uint16_t(finished + 1);
}

void PrintEngine::PrintTrailingText(BandPage& bp) {
    ReportBand& band = *bp.band;
    // Without the error box: an error leaves the text blank and cannot abort.
    const QString text = evaluate(band.TRAILINGTEXT).value.toString();
    if (isBlank(text)) return;

    // The control wraps the text at the band's width; as high as the text
    // could ever need, one character a line.
    ReportFrame& t = bp.textControl;
    const int templateLine =
        f_.LAYOUT.surface ? f_.LAYOUT.surface->lineHeight(bp.trailingFont, f_.LAYOUT.unitsPerInch())
                          : 1;
    // For 40 characters and a line height of 12 this is 12 * 41 = 492.
    t.HEIGHT = std::max(1, templateLine) * (int(text.size()) + 1);
    t.LayoutText(text, &scale_);
    // Counts up to the last line with text: blank lines in between are printed, those at the end
    // are dropped.
    int lines = 0;
    for (int i = 0; i < int(t.TEXTLINES.size()); ++i)
        if (!isBlank(t.TEXTLINES[i].text)) lines = i + 1;

    const int lh = bp.lineHeight;
    const int bx = hs(band.RECTANGLE->XPOSITION), bw = hs(band.RECTANGLE->WIDTH);
    for (int i = 0; i < lines; ++i) {
        // Each line is a row of its own, so a long text may run over several pages.
        if (cur_.y + cur_.h + lh > printableHeight_) {
            Totals(-1);
            EndPage();
        }
        // The row claims the full printable width, so a following band of any width starts below
        // the text and not beside it.
        cur_ = Cursor{double(bx), cur_.y + cur_.h, double(printableWidth_), double(lh)};
        const QPoint at = detailOrigin_ + QPoint(bx, int(std::lround(cur_.y)));
        PlaceText(
            pages::TextRun{at, t.TEXTLINES[i].text, bp.trailingFont, QRect(at, QSize(bw, lh))});
    }
}

void PrintEngine::PrintGroupFooters() {
    // From the innermost group outwards to the one that changed: with three groups and a break at
    // level 2, the levels are 3 and then 2.
    for (int level = D_ - 1; level >= std::max(breakLevel_, 1); --level) {
        for (int i = int(f_.BANDS.size()) - 1; i >= 0; --i) {
            const ReportBand& b = *f_.BANDS[i];
            if (typeOf(b) == BandType::GroupFooter && b.BREAKLEVEL == level) {
                PrintBand(i);
                // One footer per level: the last matching band in BANDS.
                break;
            }
        }
        // Runs for the level even if it has no footer band, and after the footer is placed, as
        // with the detail.
        PageTotals(level);
    }
}

void PrintEngine::EndPage() {
    // Nothing was placed since the last page end, so calling this twice, or before the first band,
    // gives no empty page.
    if (cur_.x == 0 && cur_.y == 0 && cur_.w == 0 && cur_.h == 0) return;
    // The cursor is zeroed for the next page, but the footer still needs the end of the last row.
    const Cursor last = cur_;
    cur_ = Cursor{};
    if (layoutEndedPage_) {
        // The layout has ended this page by itself after a band taller than
        // the page, and nothing came after it: no empty page follows.
        layoutEndedPage_ = false;
        // The page is already in the queue and CheckOverflow has brought PAGECOUNTER into line, so
        // neither advances here; only the page totals start again.
        footerAtBottom_ = false;
        ResetTotals(totals_, -1);
        return;
    }

    // Header and footer are filled as the page closes, so their formulas see the values of this
    // moment, while PAGECOUNTER still holds this page's number.
    if (pageHeader_ >= 0) {
        BandPage& header = *bands_[pageHeader_];
        if (Condition(*header.band)) {
            FillFrames(header);
            Emit(header, QPoint(hs(f_.LEFTINDENT), vs(f_.TOPINDENT)));
        }
    }
    if (pageFooter_ >= 0) {
        BandPage& footer = *bands_[pageFooter_];
        const DeskRectangle& r = *footer.band->RECTANGLE;
        if (Condition(*footer.band)) {
            FillFrames(footer);
            if (endOfData_ || footerAtBottom_)
                Emit(footer, QPoint(hs(f_.LEFTINDENT + r.XPOSITION),
                                    vs(f_.PAPERHEIGHT - f_.BOTTOMINDENT - r.HEIGHT)));
            else
                Emit(footer,
                     detailOrigin_ + QPoint(hs(r.XPOSITION), int(std::lround(last.y + last.h))));
        }
    }
    footerAtBottom_ = false;
    FinishLayoutPage();
    // Only now, since the footer above has just shown these totals.
    ResetTotals(totals_, -1);
    ++f_.PAGECOUNTER;
}

void PrintEngine::FinishLayoutPage() {
    // Five digits with leading zeros: the first page is 00001.vpg.
    const QString path = QStringLiteral("%1/%2.vpg")
                             .arg(folder_->dir.path())
                             .arg(pagesWritten_ + 1, 5, 10, QLatin1Char('0'));
    QString error;
    if (folder_->removed || !pages::writePageFile(page_, path, &error)) {
        PageWriteFailed(path, error);
        throw Abandon{Reason::PageFailed};
    }
    ++pagesWritten_;
    // Queued only after a successful write, so every path in the queue had its file written.
    f_.PRINTPREVIEWQUEUE.push_back(path);
    // Only the items go; the paper size and orientation stay for the next page.
    page_.items.clear();
    pageHasFlow_ = false;
}

void PrintEngine::WritePageCount() {
    // The total is known only after the last page, so pages are written with the placeholder and
    // this must run once the print has finished.
    const QString count = QString::number(f_.PRINTPREVIEWQUEUE.size());
    for (const QString& page : f_.PRINTPREVIEWQUEUE)
        ReplaceInFile(page, QStringLiteral("#??#"), count);
}

void PrintEngine::ShowProgress() {
    // Stored before the callback, so ReadNextRecord reports again only when the percentage
    // changes.
    shownPercentage_ = percentage_;
    if (onProgress) onProgress();
}

QString PrintEngine::ProgressLine() const {
    return LocalText(QStringLiteral("Page:"), QStringLiteral("Лист:"), QStringLiteral("Page:"),
                     kProgressSection) +
           u' ' + QString::number(f_.PAGECOUNTER) + QStringLiteral("  ") +
           LocalText(QStringLiteral("Records:"), QStringLiteral("Записей:"),
                     QStringLiteral("Records:"), kProgressSection) +
           u' ' + QString::number(f_.RECORDCOUNTER) + QStringLiteral("  ") +
           format(Value(qint64(percentage_)), u"@N3") +
           LocalText(QStringLiteral("% Completed"), QStringLiteral("% Готово"),
                     QStringLiteral("% Completed"), kProgressSection);
}

}  // namespace vesk
