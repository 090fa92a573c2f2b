#pragma once
// The window side of a page-loaded list: a list control (a ListView, or
// any QTableView) showing exactly the page's rows through a ListModel, the
// tabs, the search entries, the record buttons, the row pop-up, typing to
// locate, and the layout and position kept under the window's name.
//
// The list control's visible row count sets the page size; row and page
// keys and the wheel become scroll events (no scroll-bar thumb).
//
//   Window w(Ui::BrowseVal{}, "browse:val");
//   ListWindow lw(w, list, {.list = "list", .insert = "insert", ...});
//   lw.open();
//   for (const Event& e : w.events()) {
//       if (e.is(Event::Accepted, "remove") && isMainCurrency()) { ...; continue; }
//       lw.handle(e);
//   }
//   lw.close();

#include <QMetaObject>
#include <QPoint>
#include <QPointer>
#include <QString>
#include <QStringList>

#include "browse/browse_list.h"
#include "browse/list_model.h"
#include "platform/ui/event.h"
#include "platform/ui/window.h"

namespace vesk {

// Object names of the controls a list window is made of. Empty names:
// the window has no such control.
struct ListControls {
    QString list = QStringLiteral("list");  // ListView (a QTableView)
    QString tabs{};                         // QTabWidget or QTabBar: the sort orders
    QString insert = QStringLiteral("insert");
    QString change = QStringLiteral("change");
    QString remove = QStringLiteral("remove");  // "delete" cannot name a control
    QString restore{};    // hidden "&Восстановить формат просмотра"
    QString direction{};  // hidden "&Направление [>•"
    // Other buttons that need a current record (disabled with an empty list).
    QStringList recordButtons{};
    // Buttons the pop-up offers after the column submenu, in order.
    QStringList popupButtons{};
    // Double click presses this button (empty: change).
    QString doubleClick{};
    // The button that chooses the row for the caller (a selector's
    // "&Выбрать"): the pop-up offers it after the record buttons, enabled
    // only while the list selects (request 4) and has rows.
    QString select{};
};

// True while the entry (a line edit or an editable drop list) holds text
// the user typed and has not yet accepted: redisplays leave it as it is.
bool entryPending(const Window& window, const QString& control);
// The entry's text was taken (or put there by the program's own hand
// for the user to go on typing, when `pending`).
void setEntryPending(Window& window, const QString& control, bool pending);

inline const QString kDirectionUp = QStringLiteral("&Направление [>•");
inline const QString kDirectionDown = QStringLiteral("&Направление •>]");

class ListWindow {
public:
    ListWindow(Window& window, BrowseList& list, ListControls controls);
    ~ListWindow();

    // Opens the window (minimum size = opened size, position from
    // LayoutIniPath under its name), restores the column layout, alerts
    // the list's keys and mouse actions, turns on page scrolling.
    void open();
    // Handles an event of the shared list machinery; false when it is none
    // of them (the concrete list handles it).
    bool handle(const Event& e);
    // Writes the layout, saves the position, closes the window.
    void close();

    // Shows the page and the enabled states of the controls.
    void display();
    // The right-click menu at `point` of the list control.
    void RowPopup(const QPoint& point);
    // Rows the list control shows at its present height.
    int visibleRows() const;
    // The row the user selected in the list control becomes the list's
    // current row (its record in the buffers).
    void syncSelection();
    // Rows of two lines where the list format breaks them (after open()).
    void setTwoLineRows(bool on);
    // What the list control shows: colours and icons of columns go here.
    ListModel& model() const { return *model_; }

    Window& window() const { return *window_; }
    BrowseList& list() const { return *list_; }
    const ListControls& controls() const { return controls_; }

private:
    struct KindCommand;
    struct ButtonCommand;
    bool opened(const Event& e);
    bool focused(const Event& e);
    bool resized(const Event& e);
    bool selected(const Event& e);
    bool scrolled(const Event& e);
    bool alerted(const Event& e);
    bool accepted(const Event& e);
    void insertPressed();
    void changePressed();
    void removePressed();
    void directionPressed();
    void restorePressed();
    void pressIfEnabled(const QString& button);
    void typed(const QString& text);
    void searchAccepted(int tab);
    void applyColumns();
    void readColumnWidths();
    void followPageSize();
    void setUpView();
    int toPixels(int units) const;
    int toUnits(int pixels) const;

    Window* window_;
    BrowseList* list_;
    ListControls controls_;
    QPointer<ListModel> model_;
    bool opened_ = false;
    bool showing_ = false;
    QMetaObject::Connection resized_;
};

}  // namespace vesk
