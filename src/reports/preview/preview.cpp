/*
 * Runs the preview window as one event loop over a single PreviewState. Each event from the
 * controls, the registered keys or a click changes that state, and redisplay() then copies the
 * state back into the controls and the page view. PreviewWindow and PreviewPagesView hold
 * references or pointers to the same state and queue, so both must outlive the window's use of
 * them. Confirming the print dialog ends the loop with result 1 and a rewritten queue; the other
 * ways out leave the queue alone and give 2.
 */
#include "reports/preview/preview.h"

#include <QActionGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QMainWindow>
#include <QMenu>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QStatusBar>
#include <QStyle>
#include <QToolBar>

#include "platform/ui/window.h"
#include "reports/preview/preview_dialogs.h"
#include "reports/preview/preview_pages.h"
#include "reports/preview/preview_rules.h"
#include "reports/preview/print_pages.h"
#include "ui_PreviewReport.h"

namespace vesk {

namespace {

// Object name of the page view. The arrow key and mouse alerts are registered under it, so the two
// uses must keep the same value.
const QString kPages = QStringLiteral("pages");

// The window's controls and the state they show.
class PreviewWindow {
public:
    PreviewWindow(Window& w, const QStringList& queue, PreviewState& state)
        : w_(w), ui_(w.ui<Ui::PreviewReport>()), state_(state) {
        auto* main = static_cast<QMainWindow*>(w.widget());
        view_ = new PreviewPagesView(main);
        view_->setObjectName(kPages);
        ui_.centralLayout->addWidget(view_, 1);
        placeToolWidgets();
        QStyle* style = main->style();
        ui_.actionFirst->setIcon(style->standardIcon(QStyle::SP_MediaSkipBackward));
        ui_.actionPrevious->setIcon(style->standardIcon(QStyle::SP_MediaSeekBackward));
        ui_.actionNext->setIcon(style->standardIcon(QStyle::SP_MediaSeekForward));
        ui_.actionLast->setIcon(style->standardIcon(QStyle::SP_MediaSkipForward));
        auto* steps = new QActionGroup(main);
        // Step i is both the action "zoom" + i and row i - 1 of the list, so the rows must be
        // added in step order.
        for (int i = 1; i <= kZoomSteps; ++i) {
            steps->addAction(zoomAction(i));
            ui_.zoomList->addItem(zoomListText(Zoom(i)));
        }
        pageZone_ = new QLabel(main);
        pageZone_->setObjectName(QStringLiteral("pageZone"));
        markZone_ = new QLabel(main);
        markZone_->setObjectName(QStringLiteral("markZone"));
        ui_.statusbar->addWidget(pageZone_, 1);
        ui_.statusbar->addWidget(markZone_, 1);
        // The archive is not offered by any print run.
        ui_.menuArchive->setEnabled(false);
        ui_.actionArchive->setEnabled(false);

        // An empty report still gets the range 1 to 1, because page numbers start at 1 and the box
        // needs a valid value.
        const int count = state_.pageCount();
        ui_.pageSpin->setRange(1, std::max(count, 1));
        if (count > 1)
            ui_.pageSpin->setStatusTip(QStringLiteral("Ввод номера страницы с 1 по %1").arg(count));
        // The view keeps these two pointers and copies nothing, so later changes of the state show
        // after a refresh without another call here.
        view_->setPages(&queue, &state_);

        // setValue() in redisplay() emits valueChanged as well. The flag lets only the user's
        // changes post an event; without it each page turn would queue a further selection of the
        // same page. The lambda holds `this` while the connection hangs on the spin box, so this
        // object must outlast the box's value changes.
        QObject::connect(ui_.pageSpin, &QSpinBox::valueChanged, ui_.pageSpin, [this] {
            if (!redisplaying_) w_.post(Event::NewSelection, QStringLiteral("pageSpin"));
        });
        for (Qt::Key key : {Qt::Key_Escape, Qt::Key_PageUp, Qt::Key_PageDown, Qt::Key_Insert,
                            Qt::Key_Plus, Qt::Key_Minus})
            w.alert(Key::code(key));
        w.alert(Key::code(Qt::Key_Home, Qt::ControlModifier));
        w.alert(Key::code(Qt::Key_End, Qt::ControlModifier));
        // The arrows and the left button are registered for the page view alone: the loop turns
        // arrows into scroll steps and gives the click's point to tileAt(), which expects that
        // view's viewport coordinates.
        for (Qt::Key key : {Qt::Key_Up, Qt::Key_Down, Qt::Key_Left, Qt::Key_Right})
            w.alert(Key::code(key), kPages);
        w.alert(Key::MouseLeft, kPages);
    }

    PreviewPagesView* view() const { return view_; }
    // The event loop recognises these names by "zoom" plus one digit, so the steps must stay below
    // 10. "zoomList" is longer and has its own branch.
    QAction* zoomAction(int step) const { return w_.action(QStringLiteral("zoom%1").arg(step)); }

    // Shows the state: enabling, texts, the pages.
    void redisplay() {
        // Raised for the whole update, so that no control set below is mistaken for a choice by
        // the user.
        redisplaying_ = true;
        const int count = state_.pageCount();
        // Two thresholds: one page is enough to print and zoom, while moving, layout, jumping and
        // marking all need at least two.
        const bool any = count > 0, several = count > 1;
        ui_.actionPrint->setEnabled(any);
        ui_.zoomList->setEnabled(any);
        ui_.menuZoom->setEnabled(any);
        ui_.menuView->setEnabled(several);
        ui_.actionLayout->setEnabled(several);
        ui_.actionJump->setEnabled(several);
        // The state decides whether there is anywhere to go; `several` is tested too, so a single
        // page or none keeps all four moves off.
        ui_.actionFirst->setEnabled(several && state_.canGoBack());
        ui_.actionPrevious->setEnabled(several && state_.canGoBack());
        ui_.actionNext->setEnabled(several && state_.canGoOn());
        ui_.actionLast->setEnabled(several && state_.canGoOn());
        ui_.pageSpin->setEnabled(several);
        ui_.sheetPrompt->setEnabled(several);
        ui_.markAll->setEnabled(several);
        ui_.unmarkAll->setEnabled(several);
        for (int i = 1; i <= kZoomSteps; ++i) {
            zoomAction(i)->setEnabled(any);
            zoomAction(i)->setChecked(int(state_.zoom()) == i);
        }
        // The list and the spin box are set only when the state moved: a
        // choice the user made there whose event is still queued stays.
        if (state_.zoom() != shownZoom_) ui_.zoomList->setCurrentIndex(int(state_.zoom()) - 1);
        if (state_.current() != shownPage_) ui_.pageSpin->setValue(state_.current());
        shownZoom_ = state_.zoom();
        shownPage_ = state_.current();
        const bool marked = state_.marked(state_.current());
        ui_.mark->setEnabled(state_.markBoxEnabled());
        ui_.mark->setChecked(marked);
        ui_.mark->setToolTip(marked ? QStringLiteral("Страница отобрана для печати")
                                    : QStringLiteral("Страница исключена из печати"));
        ui_.mark->setIcon(QIcon(marked ? QStringLiteral(":/icons/mark.svg")
                                       : QStringLiteral(":/icons/delete.svg")));
        pageZone_->setText(state_.pagesShownText());
        markZone_->setText(any ? state_.marksText() : QString());
        // Comes after the state is settled, since the view works out its scroll ranges and its
        // painting from the state alone.
        view_->refresh();
        redisplaying_ = false;
    }

private:
    // The zoom list, the page spin and the mark box stand in the tool bar,
    // in their places among its buttons.
    void placeToolWidgets() {
        // insertWidget() puts a widget before the given action, so the two calls with markAll give
        // the order prompt, spin box, markAll. The tool bar becomes the parent of what it takes
        // in, and hiding toolWidgets afterwards leaves those controls visible.
        ui_.toolbar->insertWidget(ui_.actionArchive, ui_.zoomList);
        ui_.toolbar->insertWidget(ui_.markAll, ui_.sheetPrompt);
        ui_.toolbar->insertWidget(ui_.markAll, ui_.pageSpin);
        ui_.toolbar->addWidget(ui_.mark);
        ui_.toolWidgets->hide();
    }

    Window& w_;
    Ui::PreviewReport& ui_;
    PreviewState& state_;
    PreviewPagesView* view_ = nullptr;
    QLabel* pageZone_ = nullptr;
    QLabel* markZone_ = nullptr;
    bool redisplaying_ = false;
    // Neither a zoom step nor a page is ever 0, so the first redisplay() finds both different and
    // fills the list and the spin box.
    Zoom shownZoom_ = Zoom(0);
    int shownPage_ = 0;
};

}  // namespace

int PreviewReport(QStringList& queue, quint8 flagA, quint8 landscape, quint8 flagB,
                  quint8 startWholePages, quint8 startZoom, quint8 flagC, quint8 archiveMode,
                  const QString& archiveName, QPrinter& printer) {
    Q_UNUSED(flagA);
    Q_UNUSED(landscape);
    Q_UNUSED(flagB);
    Q_UNUSED(flagC);
    Q_UNUSED(archiveMode);
    Q_UNUSED(archiveName);
    PreviewState state(int(queue.size()));
    // setZoom() clamps to the known steps: a startZoom of 5 opens at 100%, and 12 would open at
    // the last step, 300%.
    state.setZoom(startWholePages || startZoom == 0 ? Zoom::WholePages : Zoom(startZoom));
    // Kept while the window is open, offered each time the print dialog opens.
    PreviewPrint kept;
    kept.from = 1;
    kept.to = std::max(state.pageCount(), 1);

    Window w(Ui::PreviewReport{}, QStringLiteral("PreviewReport"));
    // Declared after `state` and `w`, so it is destroyed before the two objects it refers to.
    PreviewWindow pw(w, queue, state);
    pw.redisplay();

    int outcome = 2;
    for (const Event& e : w.events()) {
        const QString& c = e.control;
        if (e.is(Event::Accepted)) {
            if (c == QLatin1String("actionPrint")) {
                // The page count is tested first, so the dialog does not open for an empty report.
                if (state.pageCount() > 0 && PreviewPrintDialog(kept, state, printer)) {
                    // The view reads this same list. Leaving the loop at once means no redisplay()
                    // runs with the old state against the new list.
                    queue = rewritePageQueue(queue, state, kept);
                    outcome = 1;
                    break;
                }
            } else if (c == QLatin1String("actionExit")) {
                break;
            } else if (c == QLatin1String("actionNext")) {
                state.next();
            } else if (c == QLatin1String("actionPrevious")) {
                state.previous();
            } else if (c == QLatin1String("actionFirst")) {
                state.first();
            } else if (c == QLatin1String("actionLast")) {
                state.last();
            } else if (c == QLatin1String("actionJump")) {
                // A cancelled jump returns the current page, which go() leaves as it is.
                state.go(JumpToPage(state.current(), state.pageCount()));
            } else if (c == QLatin1String("actionLayout")) {
                PreviewLayout(state);
            } else if (c.startsWith(QLatin1String("zoom")) && c.size() == 5) {
                // The fifth character is the step: "zoom3" gives 3, which is 50%.
                state.setZoom(Zoom(c.mid(4).toInt()));
            } else if (c == QLatin1String("zoomList")) {
                state.setZoom(Zoom(w.selectedRow(c)));
            } else if (c == QLatin1String("pageSpin")) {
                state.go(w.control<QSpinBox>(c)->value());
            } else if (c == QLatin1String("markAll") || c == QLatin1String("unmarkAll")) {
                state.markAll(c == QLatin1String("markAll"));
            } else if (c == QLatin1String("mark")) {
                if (state.markBoxEnabled()) state.toggleMark();
            }
        } else if (e.is(Event::NewSelection, QStringLiteral("pageSpin"))) {
            // The box is read when the event is handled, not when it was posted, so several queued
            // changes all lead to the last value. Handling the same value again in the Accepted
            // branch does no harm, as go() sets an absolute page.
            state.go(w.control<QSpinBox>(e.control)->value());
        } else if (e.is(Event::Selected, QStringLiteral("zoomList"))) {
            state.setZoom(Zoom(w.selectedRow(e.control)));
        } else if (e.is(Event::AlertKey)) {
            if (e.key == Key::code(Qt::Key_Escape)) break;
            // The page moves keep within the report by themselves, even with no pages. The zoom
            // steps know nothing of the page count, so plus and minus test it here.
            if (e.key == Key::code(Qt::Key_PageUp)) state.previous();
            if (e.key == Key::code(Qt::Key_PageDown)) state.next();
            if (e.key == Key::code(Qt::Key_Home, Qt::ControlModifier)) state.first();
            if (e.key == Key::code(Qt::Key_End, Qt::ControlModifier)) state.last();
            // The key is not tied to the mark box, so the box's enabling rule has to be asked
            // again.
            if (e.key == Key::code(Qt::Key_Insert) && state.markBoxEnabled()) state.toggleMark();
            if (e.key == Key::code(Qt::Key_Plus) && state.pageCount() > 0) state.zoomIn();
            if (e.key == Key::code(Qt::Key_Minus) && state.pageCount() > 0) state.zoomOut();
            if (e.key == Key::code(Qt::Key_Up)) pw.view()->scrollStep(0, -1);
            if (e.key == Key::code(Qt::Key_Down)) pw.view()->scrollStep(0, 1);
            if (e.key == Key::code(Qt::Key_Left)) pw.view()->scrollStep(-1, 0);
            if (e.key == Key::code(Qt::Key_Right)) pw.view()->scrollStep(1, 0);
            if (e.key == Key::MouseLeft && state.pageCount() > 0) {
                const int tile = pw.view()->tileAt(e.point);
                // A click on the zoomed page gives tile -1, because tileRects() is empty then, and
                // must still pass: clickTile() goes back to whole pages whatever the tile. In the
                // grid, -1 means a gap and is dropped.
                if (!state.wholePages() || tile >= 0) state.clickTile(tile);
            }
        } else if (e.is(Event::CloseRequest) || e.is(Event::CloseDown)) {
            break;
        }
        // redisplay() writes to the window's controls, so it must not run once the window has
        // closed.
        if (w.isOpen()) pw.redisplay();
    }
    w.close();
    return outcome;
}

int PreviewReport(QStringList& queue, quint8 flagA, quint8 landscape, quint8 flagB,
                  quint8 startWholePages, quint8 startZoom, quint8 flagC, quint8 archiveMode,
                  const QString& archiveName) {
    return PreviewReport(queue, flagA, landscape, flagB, startWholePages, startZoom, flagC,
                         archiveMode, archiveName, reportPrinter());
}

}  // namespace vesk
