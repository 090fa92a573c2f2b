#pragma once
// The page area of the preview: whole pages in a grid, or one page zoomed
// with scroll bars, all painted in this one widget from the page files.

#include <QAbstractScrollArea>
#include <QHash>
#include <QList>
#include <QStringList>
#include <memory>

#include "reports/preview/preview_rules.h"

namespace vesk {

namespace pages {
struct PageImage;
}

class PreviewPagesView : public QAbstractScrollArea {
    Q_OBJECT

public:
    explicit PreviewPagesView(QWidget* parent = nullptr);
    ~PreviewPagesView() override;

    // The pages and the state the view shows; both are the caller's and
    // must outlive the view's use of them.
    void setPages(const QStringList* files, const PreviewState* state);
    // After a change of the state: scroll bars and a repaint.
    void refresh();

    // The size of page 1 at 100 % in pixels (read once).
    QSizeF naturalSize() const { return natural_; }
    // The factor the single page is drawn at; 0 while whole pages show.
    double factor() const;
    // The grid tile under `pos` (viewport coordinates), 0 first; -1 none.
    int tileAt(QPoint pos) const;
    // Where the tiles of the grid lie now (viewport coordinates).
    QList<QRect> tileRects() const;

    // Scrolls the zoomed page by a step in a direction (arrow keys).
    void scrollStep(int dx, int dy);

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void scrollContentsBy(int dx, int dy) override;

private:
    const pages::PageImage* page(int n);
    QSize singleSize() const;
    void readNaturalSize();

    const QStringList* files_ = nullptr;
    const PreviewState* state_ = nullptr;
    QSizeF natural_{794, 1123};
    // Recently shown pages, by page number.
    QHash<int, std::shared_ptr<pages::PageImage>> cache_;
    QList<int> cacheOrder_;
};

}  // namespace vesk
