/*
 * Shows a table whose first columns stay put while the rest scroll sideways, under a header that
 * can carry a second line of group bands. A second table laid over the first draws the fixed
 * columns, and signals pass column widths and vertical scrolling between the two. syncFixed()
 * copies looks and column states to the overlay and ends in placeOverlay(), which also runs after
 * a resize or geometry update. The key handling notes whether the cursor moves sideways, and
 * scrollTo() reads that note to decide if the columns may shift.
 */
#include "browse/list_view.h"

#include <QKeyEvent>
#include <QPainter>
#include <QScrollBar>
#include <QStyleOptionHeader>

#include "browse/list_model.h"

namespace vesk {

// --- The group header ------------------------------------------------------

GroupHeaderView::GroupHeaderView(QWidget* parent) : QHeaderView(Qt::Horizontal, parent) {
    setSectionsClickable(false);
    setHighlightSections(false);
}

// Group numbers count from 0, and an invalid QVariant also converts to 0, so the number alone
// cannot tell group 0 from no group; isValid() settles it.
bool GroupHeaderView::hasGroups() const {
    if (!model()) return false;
    for (int s = 0; s < count(); ++s)
        if (model()->headerData(s, Qt::Horizontal, ListModel::GroupRole).toInt() >= 0 &&
            model()->headerData(s, Qt::Horizontal, ListModel::GroupRole).isValid())
            return true;
    return false;
}

QSize GroupHeaderView::sizeHint() const {
    QSize size = QHeaderView::sizeHint();
    if (hasGroups()) size.setHeight(size.height() * 2);
    return size;
}

QRect GroupHeaderView::groupRect(int section) const {
    if (!model()) return {};
    const QVariant g = model()->headerData(section, Qt::Horizontal, ListModel::GroupRole);
    if (!g.isValid() || g.toInt() < 0) return {};
    // The bounds start inverted, so when every section of the group is hidden or has no width,
    // left ends at or beyond right and the result is empty.
    int left = INT_MAX, right = INT_MIN;
    for (int s = 0; s < count(); ++s) {
        if (isSectionHidden(s) ||
            model()->headerData(s, Qt::Horizontal, ListModel::GroupRole).toInt() != g.toInt())
            continue;
        const int x = sectionViewportPosition(s);
        left = std::min(left, x);
        right = std::max(right, x + sectionSize(s));
    }
    if (left >= right) return {};
    return QRect(left, 0, right - left, height() / 2);
}

void GroupHeaderView::paintSection(QPainter* painter, const QRect& rect, int logicalIndex) const {
    if (!hasGroups()) {
        QHeaderView::paintSection(painter, rect, logicalIndex);
        return;
    }
    const QRect band = groupRect(logicalIndex);
    if (band.isEmpty()) {
        // A column of no group takes both lines of the header.
        QHeaderView::paintSection(painter, rect, logicalIndex);
        return;
    }
    const QRect top(rect.left(), rect.top(), rect.width(), band.height());
    // The lower part takes the odd pixel: a header 41 pixels high gives a band of 20 and leaves 21
    // for the section itself.
    const QRect bottom(rect.left(), top.bottom() + 1, rect.width(), rect.height() - top.height());
    // The band is drawn across the part of the group in sight, each section
    // showing its share, so that its header stays readable however wide
    // the group is and however far it is scrolled.
    const QRect inSight =
        QRect(band.left(), rect.top(), band.width(), band.height())
            .intersected(QRect(0, rect.top(), viewport()->width(), band.height()));
    QStyleOptionHeader opt;
    initStyleOption(&opt);
    opt.rect = inSight;
    opt.section = logicalIndex;
    opt.position = QStyleOptionHeader::Middle;
    opt.textAlignment = Qt::AlignCenter;
    opt.text =
        model()->headerData(logicalIndex, Qt::Horizontal, ListModel::GroupHeaderRole).toString();
    painter->save();
    // Each section of a group paints the same band with its text centred, and the clip lets
    // through just that section's slice, so the slices join into one label.
    painter->setClipRect(top);
    style()->drawControl(QStyle::CE_Header, &opt, painter, this);
    painter->restore();
    QHeaderView::paintSection(painter, bottom, logicalIndex);
}

// --- The list control ----------------------------------------------------

ListView::ListView(QWidget* parent) : QTableView(parent) {
    setHorizontalHeader(new GroupHeaderView(this));
    // Pixels, not columns: the columns pass smoothly under the fixed ones.
    setHorizontalScrollMode(ScrollPerPixel);
    // A list row is one line of its font; a value too long for its column
    // is cut, never wrapped onto a line the row does not have.
    setWordWrap(false);
    followFont();

    auto* overlay = new QTableView(this);
    overlay_ = overlay;
    // Named for the platform, not the program: its input is the list's own.
    overlay->setObjectName(QStringLiteral("qt_fixedColumns"));
    overlay->setHorizontalHeader(new GroupHeaderView(overlay));
    overlay->setFocusPolicy(Qt::NoFocus);
    overlay->verticalHeader()->hide();
    overlay->setFrameShape(QFrame::NoFrame);
    overlay->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    overlay->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    overlay->setEditTriggers(NoEditTriggers);
    overlay->setContextMenuPolicy(Qt::NoContextMenu);
    overlay->hide();
    overlay->viewport()->installEventFilter(this);
    // The overlay is a sibling of the viewport and has to stay above it in the stack, or the
    // scrolling cells would cover the fixed ones.
    viewport()->stackUnder(overlay);

    // Widths travel both ways between the two headers. The comparison with the present width stops
    // the echo: a column set to 80 here sets 80 there, and the answering signal finds 80 already
    // in place.
    connect(horizontalHeader(), &QHeaderView::sectionResized, this, [this](int s, int, int now) {
        if (overlay_ && s < fixed_ && overlay_->columnWidth(s) != now) {
            overlay_->setColumnWidth(s, now);
            overlay_->setColumnHidden(s, isColumnHidden(s));
        }
        placeOverlay();
    });
    connect(overlay->horizontalHeader(), &QHeaderView::sectionResized, this,
            [this](int s, int, int now) {
                // Hiding a column in the overlay reports a size of 0, which must not overwrite the
                // width the list keeps for that column.
                if (s < fixed_ && now > 0 && columnWidth(s) != now) setColumnWidth(s, now);
            });
    // QAbstractSlider::setValue() emits nothing when the value is unchanged, so this pair of links
    // settles after one pass.
    connect(overlay->verticalScrollBar(), &QAbstractSlider::valueChanged, verticalScrollBar(),
            &QAbstractSlider::setValue);
    connect(verticalScrollBar(), &QAbstractSlider::valueChanged, overlay->verticalScrollBar(),
            &QAbstractSlider::setValue);
}

void ListView::setModel(QAbstractItemModel* model) {
    QTableView::setModel(model);
    if (!overlay_) return;
    // The model goes first: setting it gives the overlay a new selection model of its own, which
    // the next line replaces with the list's.
    overlay_->setModel(model);
    overlay_->setSelectionModel(selectionModel());
    syncFixed();
}

void ListView::setSelectionModel(QItemSelectionModel* selectionModel) {
    QTableView::setSelectionModel(selectionModel);
    // During setModel() the base class calls this with a fresh selection model while the overlay
    // still has the former model. A view refuses a selection model made for another model, so the
    // overlay is left for setModel() to finish.
    if (overlay_ && overlay_->model() == model()) overlay_->setSelectionModel(selectionModel);
}

void ListView::setFixedColumns(int count) {
    fixed_ = std::max(0, count);
    syncFixed();
}

void ListView::setTwoLineRows(bool on) {
    twoLines_ = on;
    verticalHeader()->setDefaultSectionSize(on ? 2 * lineHeight_ : lineHeight_);
    rowHeightChanged();
}

// A font 15 pixels high gives max(15, 16) + 6 = 22 for a line, so two-line rows are 44. Passing
// the present setting to setTwoLineRows() resizes the rows of either kind after a font change.
void ListView::followFont() {
    // Room for the text or a small icon, whichever is higher.
    lineHeight_ = std::max(fontMetrics().height(), 16) + 6;
    verticalHeader()->setMinimumSectionSize(lineHeight_);
    setTwoLineRows(twoLines_);
}

void ListView::changeEvent(QEvent* event) {
    QTableView::changeEvent(event);
    if (event->type() == QEvent::FontChange) followFont();
}

void ListView::rowHeightChanged() {
    if (overlay_)
        overlay_->verticalHeader()->setDefaultSectionSize(verticalHeader()->defaultSectionSize());
}

int ListView::rowsShown() const {
    const int rowHeight = std::max(1, verticalHeader()->defaultSectionSize());
    // The division drops a row cut off at the bottom: 230 pixels with rows of 22 give 10. The
    // result is at least 1, even while the viewport has no height.
    return std::max(1, viewport()->height() / rowHeight);
}

void ListView::syncFixed() {
    if (!overlay_ || !model()) return;
    overlay_->setSelectionBehavior(selectionBehavior());
    overlay_->setSelectionMode(selectionMode());
    overlay_->setShowGrid(showGrid());
    overlay_->setWordWrap(wordWrap());
    overlay_->setTextElideMode(textElideMode());
    overlay_->horizontalHeader()->setDefaultAlignment(horizontalHeader()->defaultAlignment());
    rowHeightChanged();
    for (int c = 0; c < model()->columnCount(); ++c) {
        const bool in = c < fixed_ && !isColumnHidden(c);
        // The overlay has the whole model, so the columns past the fixed ones must be hidden
        // there.
        overlay_->setColumnHidden(c, !in);
        if (!in) continue;
        overlay_->setColumnWidth(c, columnWidth(c));
        overlay_->horizontalHeader()->setSectionResizeMode(
            c, horizontalHeader()->sectionResizeMode(c));
    }
    placeOverlay();
}

int ListView::fixedWidth() const {
    int width = 0;
    for (int c = 0; c < fixed_ && model() && c < model()->columnCount(); ++c)
        if (!isColumnHidden(c)) width += columnWidth(c);
    return width;
}

void ListView::placeOverlay() {
    if (!overlay_) return;
    const int width = fixedWidth();
    overlay_->setVisible(width > 0);
    if (width <= 0) return;
    // The overlay is a child of the list, not of its viewport, so its origin has to skip the frame
    // and the row header. Its height includes the column header, since it shows one of its own.
    const int left = frameWidth() + (verticalHeader()->isVisible() ? verticalHeader()->width() : 0);
    overlay_->horizontalHeader()->setFixedHeight(horizontalHeader()->height());
    overlay_->setGeometry(left, frameWidth(), std::min(width, viewport()->width()),
                          viewport()->height() + horizontalHeader()->height());
}

bool ListView::eventFilter(QObject* watched, QEvent* event) {
    // A click on a fixed column is a click on the list: it takes the focus.
    if (overlay_ && watched == overlay_->viewport() &&
        (event->type() == QEvent::MouseButtonPress || event->type() == QEvent::MouseButtonDblClick))
        setFocus(Qt::MouseFocusReason);
    return QTableView::eventFilter(watched, event);
}

void ListView::resizeEvent(QResizeEvent* event) {
    QTableView::resizeEvent(event);
    placeOverlay();
}

void ListView::updateGeometries() {
    QTableView::updateGeometries();
    placeOverlay();
}

QModelIndex ListView::moveCursor(CursorAction action, Qt::KeyboardModifiers modifiers) {
    // The base class asks for the new cursor cell here before it makes that cell current and
    // scrolls to it, so scrollTo() finds the flag already set. keyPressEvent() clears it
    // afterwards, and later calls leave the columns still.
    sideways_ = action == MoveLeft || action == MoveRight;
    return QTableView::moveCursor(action, modifiers);
}

void ListView::keyPressEvent(QKeyEvent* event) {
    QTableView::keyPressEvent(event);
    sideways_ = false;
}

void ListView::scrollTo(const QModelIndex& index, ScrollHint hint) {
    QScrollBar* bar = horizontalScrollBar();
    const int x = bar->value();
    QTableView::scrollTo(index, hint);
    if (!sideways_) {
        // Choosing a row keeps the columns where the user scrolled them.
        bar->setValue(x);
        return;
    }
    // A column reached with the cursor comes out from under the fixed ones.
    if (index.isValid() && index.column() >= fixed_) {
        // Measured after the base class has scrolled: with 120 pixels of fixed columns and a
        // column now starting at 80, 40 are covered and the bar goes back by 40.
        const int covered = fixedWidth() - columnViewportPosition(index.column());
        if (covered > 0) bar->setValue(bar->value() - covered);
    }
}

}  // namespace vesk
