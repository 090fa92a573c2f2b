/*
 * Paints the report either as a grid of whole pages or as one zoomed page with scroll bars. It
 * stores no layout: tile places, zoom factor and page position are worked out from PreviewState,
 * the viewport size and the scroll bars whenever needed. setPages() must come first, and refresh()
 * after each change of the state. Page files are read when a page is first painted and held in a
 * small cache.
 */
#include "reports/preview/preview_pages.h"

#include <QPaintEvent>
#include <QPainter>
#include <QScrollBar>

#include "platform/pages/page_file.h"
#include "platform/pages/page_render.h"

namespace vesk {

namespace {
constexpr int kGap = 6;     // between tiles and around them, pixels
constexpr int kMargin = 8;  // around the zoomed page
constexpr int kCachedPages = 16;
const QColor kDesk(0x80, 0x80, 0x80);
}  // namespace

PreviewPagesView::PreviewPagesView(QWidget* parent) : QAbstractScrollArea(parent) {
    setFocusPolicy(Qt::StrongFocus);
    // Tells Qt not to erase the viewport before painting, so paintEvent() has to cover the whole
    // exposed area itself; it does so by filling it with the desk colour first.
    viewport()->setAttribute(Qt::WA_OpaquePaintEvent);
    viewport()->setAutoFillBackground(false);
}

PreviewPagesView::~PreviewPagesView() = default;

void PreviewPagesView::setPages(const QStringList* files, const PreviewState* state) {
    files_ = files;
    state_ = state;
    // The cache is keyed by page number alone, so pages of a former list would otherwise appear
    // under the new one. The natural size is read after this, since it loads page 1 through the
    // same cache.
    cache_.clear();
    cacheOrder_.clear();
    readNaturalSize();
    refresh();
}

void PreviewPagesView::readNaturalSize() {
    // Page 1 sets the size for all pages. If it cannot be read or has no extent, the previous size
    // stays, at first 794 by 1123.
    const pages::PageImage* first = page(1);
    if (!first || first->width <= 0 || first->height <= 0) return;
    // The page size is in thousandths of an inch: a width of 8268 at 96 dpi gives about 794
    // pixels.
    natural_ =
        QSizeF(first->width * logicalDpiX() / 1000.0, first->height * logicalDpiY() / 1000.0);
}

// Returns page n, counted from 1, from the cache or its file; null when n is out of range or the
// file cannot be read. A failed read is not cached and is tried again at the next paint. The cache
// owns the image, and a later call may drop it, so the pointer must not be kept.
const pages::PageImage* PreviewPagesView::page(int n) {
    if (!files_ || n < 1 || n > files_->size()) return nullptr;
    auto it = cache_.find(n);
    if (it != cache_.end()) return it->get();
    std::optional<pages::PageImage> read = pages::readPageFile(files_->at(n - 1));
    if (!read) return nullptr;
    // The page read longest ago goes, however often it was used since. `cacheOrder_` and `cache_`
    // must hold the same page numbers, or the limit no longer works.
    if (cacheOrder_.size() >= kCachedPages) cache_.remove(cacheOrder_.takeFirst());
    cacheOrder_.append(n);
    return cache_.insert(n, std::make_shared<pages::PageImage>(std::move(*read)))->get();
}

double PreviewPagesView::factor() const {
    if (!state_ || state_->wholePages()) return 0;
    // Page width has no fixed factor in the step table, so it comes from the viewport: 810 pixels
    // less two margins of 8 leave 794, a factor of 1.0 for a page 794 wide. The lower limits of 1
    // prevent a zero or negative width and a division by zero.
    if (state_->zoom() == Zoom::PageWidth)
        return std::max(1.0, viewport()->width() - 2.0 * kMargin) / std::max(natural_.width(), 1.0);
    return zoomFactor(state_->zoom());
}

QSize PreviewPagesView::singleSize() const {
    const double f = factor();
    return QSize(int(natural_.width() * f), int(natural_.height() * f));
}

void PreviewPagesView::refresh() {
    const bool single = state_ && !state_->wholePages() && state_->pageCount() > 0;
    // At page width the page fits across by construction, so the horizontal bar stays off.
    // Policies are set before the viewport is measured, because a bar takes room from it.
    setHorizontalScrollBarPolicy(single && state_->zoom() != Zoom::PageWidth
                                     ? Qt::ScrollBarAsNeeded
                                     : Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(single ? Qt::ScrollBarAsNeeded : Qt::ScrollBarAlwaysOff);
    if (single) {
        const QSize content = singleSize() + QSize(2 * kMargin, 2 * kMargin);
        const QSize view = viewport()->size();
        // The range is what does not fit. At 200% a page 794 wide needs 1588 + 16 = 1604 pixels,
        // so a viewport of 800 scrolls from 0 to 804.
        horizontalScrollBar()->setRange(0, std::max(0, content.width() - view.width()));
        verticalScrollBar()->setRange(0, std::max(0, content.height() - view.height()));
        horizontalScrollBar()->setPageStep(view.width());
        verticalScrollBar()->setPageStep(view.height());
        horizontalScrollBar()->setSingleStep(50);
        verticalScrollBar()->setSingleStep(16);
    } else {
        // An empty range also puts the position back to 0, so the grid takes over no scroll
        // offset, and scrollStep() has no effect while it shows.
        horizontalScrollBar()->setRange(0, 0);
        verticalScrollBar()->setRange(0, 0);
    }
    viewport()->update();
}

void PreviewPagesView::scrollStep(int dx, int dy) {
    if (dx)
        horizontalScrollBar()->setValue(horizontalScrollBar()->value() +
                                        dx * horizontalScrollBar()->singleStep());
    if (dy)
        verticalScrollBar()->setValue(verticalScrollBar()->value() +
                                      dy * verticalScrollBar()->singleStep());
}

// Tiles run row by row, so tile k stands for page current + k. Painting and tileAt() both use this
// list, which keeps clicks in line with what is drawn. Empty while a single page shows.
QList<QRect> PreviewPagesView::tileRects() const {
    QList<QRect> rects;
    if (!state_ || !state_->wholePages()) return rects;
    const int columns = state_->columns(), rows = state_->rows();
    const double ratio = natural_.height() / std::max(natural_.width(), 1.0);
    const QSize tile = tileSize(viewport()->size(), columns, rows, ratio, kGap);
    // The grid is centred in the area.
    const int gridWidth = columns * tile.width() + (columns - 1) * kGap;
    const int gridHeight = rows * tile.height() + (rows - 1) * kGap;
    // The gap is the least offset, so a grid larger than the viewport still starts inside it.
    const int left = std::max(kGap, (viewport()->width() - gridWidth) / 2);
    const int top = std::max(kGap, (viewport()->height() - gridHeight) / 2);
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < columns; ++c)
            rects.append(QRect(left + c * (tile.width() + kGap), top + r * (tile.height() + kGap),
                               tile.width(), tile.height()));
    return rects;
}

// Tiles after the last page count too, although nothing is painted there;
// PreviewState::clickTile() turns them down.
int PreviewPagesView::tileAt(QPoint pos) const {
    const QList<QRect> rects = tileRects();
    for (int k = 0; k < rects.size(); ++k)
        if (rects.at(k).contains(pos)) return k;
    return -1;
}

void PreviewPagesView::paintEvent(QPaintEvent* event) {
    QPainter painter(viewport());
    painter.fillRect(event->rect(), kDesk);
    if (!state_ || state_->pageCount() == 0) return;
    auto drawPage = [&](int n, const QRect& where) {
        // White goes down before the page is fetched, so a page that cannot be read still shows as
        // a blank framed sheet.
        painter.fillRect(where, Qt::white);
        // Skips pages outside the exposed area before page() is called, which saves reading their
        // files.
        if (!where.intersects(event->rect())) return;
        if (const pages::PageImage* p = page(n)) {
            painter.save();
            painter.setClipRect(where);
            pages::renderPage(*p, painter, QRectF(where));
            painter.restore();
        }
        painter.setPen(QColor(0x40, 0x40, 0x40));
        // A one-pixel outline reaches one pixel past the rectangle's right and bottom, hence the
        // smaller rectangle.
        painter.drawRect(where.adjusted(0, 0, -1, -1));
    };
    if (state_->wholePages()) {
        const QList<QRect> rects = tileRects();
        for (int k = 0; k < rects.size(); ++k) {
            const int n = state_->current() + k;
            if (n > state_->pageCount()) break;  // tiles past the last page stay hidden
            drawPage(n, rects.at(k));
        }
        return;
    }
    const QSize size = singleSize();
    int x = kMargin - horizontalScrollBar()->value();
    // A page narrower than the viewport is centred: 397 pixels in 800 start at 201. Vertically it
    // starts at the margin instead.
    if (size.width() + 2 * kMargin < viewport()->width())
        x = (viewport()->width() - size.width()) / 2;
    const int y = kMargin - verticalScrollBar()->value();
    drawPage(state_->current(), QRect(QPoint(x, y), size));
}

void PreviewPagesView::resizeEvent(QResizeEvent* event) {
    QAbstractScrollArea::resizeEvent(event);
    // The viewport also changes size when a scroll bar comes or goes, so ranges and the page width
    // factor are worked out again here.
    refresh();
}

// The offset is taken from the scroll bars while painting, so a scroll needs only a repaint.
void PreviewPagesView::scrollContentsBy(int, int) {
    viewport()->update();
}

}  // namespace vesk
