/*
 * Holds the preview's rules apart from its widgets: the current page, zoom, grid and marks in
 * PreviewState, the zoom step table, the tile size and the choice of pages to print. Pages count
 * from 1, and the moves keep the current page between 1 and the page count, or at 1 when there are
 * no pages. For printing, previewPagesChosen() turns state and choice into page numbers, and
 * rewritePageQueue() turns those into files with their copies.
 */
#include "reports/preview/preview_rules.h"

#include <algorithm>

#include "reports/preview/print_pages.h"

namespace vesk {

namespace {

struct StepTexts {
    const char* list;
    const char* menu;
    // 0 where the scale has no fixed value: whole pages, and page width, which the view computes
    // from its own size.
    double factor;
};
// Entry i belongs to zoom step i + 1, so the order must match Zoom: step 5 is the fifth entry,
// 100%.
const StepTexts kSteps[kZoomSteps] = {
    {"Без масштабирования", "Без масштабирования", 0},
    {"Ширина страницы", "На ширину страницы", 0},
    {"50%", "&50 процентов", 0.5},
    {"75%", "&75 процентов", 0.75},
    {"100%", "&100 процентов", 1.0},
    {"150%", "&150 процентов", 1.5},
    {"200%", "&200 процентов", 2.0},
    {"300%", "&300 процентов", 3.0},
};

const StepTexts& step(Zoom zoom) {
    // Values outside the table take the nearest end, so Zoom(0) reads the first entry and not the
    // memory before it.
    return kSteps[std::clamp(int(zoom), 1, kZoomSteps) - 1];
}

}  // namespace

QString zoomListText(Zoom zoom) {
    return QString::fromUtf8(step(zoom).list);
}
QString zoomMenuText(Zoom zoom) {
    return QString::fromUtf8(step(zoom).menu);
}
double zoomFactor(Zoom zoom) {
    return step(zoom).factor;
}

PreviewState::PreviewState(int pageCount)
    : pageCount_(std::max(pageCount, 0)), marks_(pageCount_, true) {}

int PreviewState::lastVisible() const {
    return std::min(current_ + tiles() - 1, pageCount_);
}

void PreviewState::setZoom(Zoom zoom) {
    // The clamp is what lets zoomIn() and zoomOut() step blindly: from step 8, 9 becomes 8 again.
    zoom_ = Zoom(std::clamp(int(zoom), 1, kZoomSteps));
}
void PreviewState::zoomIn() {
    setZoom(Zoom(int(zoom_) + 1));
}
void PreviewState::zoomOut() {
    setZoom(Zoom(int(zoom_) - 1));
}

void PreviewState::setGrid(int columns, int rows) {
    // The current page stays, so a new grid starts at the page that was first before.
    columns_ = std::max(columns, 1);
    rows_ = std::max(rows, 1);
}

void PreviewState::next() {
    // Moves by a whole grid, and only if a page lies beyond it. With 10 pages and 4 tiles, 5 goes
    // to 9, and 9 stays.
    if (current_ + tiles() <= pageCount_) current_ += tiles();
}
void PreviewState::previous() {
    current_ = std::max(current_ - tiles(), 1);
}
void PreviewState::first() {
    current_ = 1;
}
void PreviewState::last() {
    // Fills the grid with the final pages: 10 pages in 4 tiles start at 7, where repeated next()
    // from 1 stops at 9.
    current_ = std::max(pageCount_ - tiles() + 1, 1);
}
void PreviewState::go(int page) {
    current_ = std::clamp(page, 1, std::max(pageCount_, 1));
}

// A click switches between the two views. From a zoomed page it returns to the grid, ignoring k,
// with that page as the first tile; from the grid it opens the clicked page at page width. A k
// below 0 or past the last page changes nothing.
void PreviewState::clickTile(int k) {
    if (!wholePages()) {
        zoom_ = Zoom::WholePages;
        return;
    }
    const int page = current_ + k;
    if (k < 0 || page > pageCount_) return;
    current_ = page;
    zoom_ = Zoom::PageWidth;
}

void PreviewState::markAll(bool on) {
    std::fill(marks_.begin(), marks_.end(), on);
}
void PreviewState::toggleMark() {
    // With no pages the current page is still 1, so the upper test keeps an empty mark list from
    // being indexed.
    if (current_ >= 1 && current_ <= pageCount_) marks_[current_ - 1] = !marks_[current_ - 1];
}
int PreviewState::markedCount() const {
    return int(std::count(marks_.begin(), marks_.end(), true));
}

QString PreviewState::pagesShownText() const {
    if (pageCount_ == 0) return {};
    if (visibleCount() == 1)
        return QStringLiteral("Страница %1 из %2").arg(current_).arg(pageCount_);
    return QStringLiteral("Страницы %1-%2 из %3").arg(current_).arg(lastVisible()).arg(pageCount_);
}

QString PreviewState::marksText() const {
    return QStringLiteral("Отмечено страниц: %1 из %2").arg(markedCount()).arg(pageCount_);
}

QSize tileSize(QSize area, int columns, int rows, double ratio, int gap) {
    columns = std::max(columns, 1);
    rows = std::max(rows, 1);
    // There is one gap more than there are tiles, as the outer edges have one too. Two columns and
    // one row in 800 by 600 with a gap of 6 give 391 by 588.
    int w = (area.width() - gap * (columns + 1)) / columns;
    int h = (area.height() - gap * (rows + 1)) / rows;
    w = std::max(w, 1);
    h = std::max(h, 1);
    if (ratio > 0) {
        // Shrinks the side that has room to spare, so the page keeps its shape. For 391 by 588 and
        // a ratio of 1.414 the width is the limit, and the height becomes 552.
        if (ratio > double(h) / w)
            w = std::max(int(h / ratio), 1);
        else
            h = std::max(int(w * ratio), 1);
    }
    return {w, h};
}

// Tests the pages in ascending order, so the result is sorted, has no duplicates and stays within
// the report: a range of 3 to 9 over 5 pages gives 3, 4, 5. It may be empty.
QList<int> previewPagesChosen(const PreviewState& state, const PreviewPrint& choice) {
    QList<int> pages;
    for (int n = 1; n <= state.pageCount(); ++n) {
        bool keep = true;
        switch (choice.pages) {
            case PreviewPages::All:
                break;
            case PreviewPages::Current:
                keep = n == state.current();
                break;
            case PreviewPages::Marked:
                keep = state.marked(n);
                break;
            case PreviewPages::Unmarked:
                keep = !state.marked(n);
                break;
            case PreviewPages::Range:
                keep = n >= choice.from && n <= choice.to;
                break;
            case PreviewPages::Even:
                keep = n % 2 == 0;
                break;
            case PreviewPages::Odd:
                keep = n % 2 != 0;
                break;
        }
        if (keep) pages.append(n);
    }
    return pages;
}

QStringList rewritePageQueue(const QStringList& queue, const PreviewState& state,
                             const PreviewPrint& choice) {
    QStringList kept;
    for (int n : previewPagesChosen(state, choice))
        if (n <= queue.size()) kept.append(queue.at(n - 1));
    return withCopies(kept, choice.copies, choice.collate);
}

}  // namespace vesk
