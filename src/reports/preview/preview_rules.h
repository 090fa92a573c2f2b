#pragma once
// The rules of the report preview, apart from its window: which pages show,
// where navigation goes, the marks, the zoom steps, the grid of whole pages,
// and how the page list is rewritten for printing.

#include <QSize>
#include <QString>
#include <QStringList>
#include <QVector>

namespace vesk {

// The zoom steps, in the order of the zoom list and the menu.
enum class Zoom : int {
    WholePages = 1,  // "Без масштабирования": whole pages in the grid
    PageWidth,       // one page as wide as the window
    Percent50,
    Percent75,
    Percent100,
    Percent150,
    Percent200,
    Percent300,
};
constexpr int kZoomSteps = 8;

// The text of a step in the zoom list and in the menu.
QString zoomListText(Zoom zoom);
QString zoomMenuText(Zoom zoom);
// The fixed factor of steps 3 to 8; 0 for the two others.
double zoomFactor(Zoom zoom);

class PreviewState {
public:
    explicit PreviewState(int pageCount = 0);

    int pageCount() const { return pageCount_; }
    int current() const { return current_; }
    Zoom zoom() const { return zoom_; }
    int columns() const { return columns_; }
    int rows() const { return rows_; }
    bool wholePages() const { return zoom_ == Zoom::WholePages; }

    // Tiles of the grid (1 while one page is zoomed).
    int tiles() const { return wholePages() ? columns_ * rows_ : 1; }
    // The last page shown (the current one while zoomed).
    int lastVisible() const;
    int visibleCount() const { return pageCount_ > 0 ? lastVisible() - current_ + 1 : 0; }

    void setZoom(Zoom zoom);
    void zoomIn();   // one step down the table, stays at 300 %
    void zoomOut();  // one step up, stays at whole pages
    // Rows and columns are at least 1.
    void setGrid(int columns, int rows);

    // Navigation moves by the number of tiles while whole pages show.
    void next();
    void previous();
    void first();
    void last();
    // A page typed or spun: outside 1..count it becomes the nearest bound.
    void go(int page);
    // Tile k (0 first) of the grid was clicked: its page is current and
    // shown as wide as the window; a click on the zoomed page returns to
    // whole pages.
    void clickTile(int k);
    bool canGoBack() const { return current_ > 1; }
    bool canGoOn() const { return current_ + tiles() <= pageCount_; }

    bool marked(int page) const { return page >= 1 && page <= pageCount_ && marks_[page - 1]; }
    void markAll(bool on);
    void toggleMark();  // the current page
    int markedCount() const;
    // The mark box: one page visible, at least two pages.
    bool markBoxEnabled() const { return visibleCount() == 1 && pageCount_ >= 2; }

    // Status bar: the pages shown, the marks.
    QString pagesShownText() const;
    QString marksText() const;

private:
    int pageCount_ = 0;
    int current_ = 1;
    int columns_ = 1;
    int rows_ = 1;
    Zoom zoom_ = Zoom::WholePages;
    QVector<bool> marks_;
};

// The size of one tile of a grid of `columns` x `rows` whole pages in an
// area of `area` (gaps of `gap` between tiles and around them), shaped like
// a page whose height is `ratio` times its width.
QSize tileSize(QSize area, int columns, int rows, double ratio, int gap);

// The page choice of the preview's print dialog.
enum class PreviewPages : int { All = 1, Current, Marked, Unmarked, Range, Even, Odd };

struct PreviewPrint {
    PreviewPages pages = PreviewPages::All;
    int from = 1;
    int to = 1;
    int copies = 1;
    bool collate = true;
};

// The page numbers that the choice keeps, in order, before copies.
QList<int> previewPagesChosen(const PreviewState& state, const PreviewPrint& choice);

// The page list rewritten for printing: the pages chosen, then the copies
// (collated 1, 2, 3, 1, 2, 3; otherwise 1, 1, 2, 2, 3, 3). Page files are
// not touched: they belong to the engine.
QStringList rewritePageQueue(const QStringList& queue, const PreviewState& state,
                             const PreviewPrint& choice);

}  // namespace vesk
