// What the user does to a window's controls, as its procedure sees it.
#include <QCheckBox>
#include <QComboBox>
#include <QIntValidator>
#include <QLineEdit>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QSpinBox>
#include <QStandardItemModel>
#include <QTabWidget>
#include <QTableView>

#include "platform/values/value.h"
#include "window_fixture.h"

namespace vesk::test {
namespace {

using Events = Windows;

// A window with one control of each kind, named as below.
QWidget* everything() {
    auto* w = new QMainWindow;
    w->setObjectName("Everything");
    // The ampersands mark mnemonic letters and are not part of the text a user sees, so the tests
    // choose this item as "Выход". Events name it by its object name, "exit".
    auto* menu = w->menuBar()->addMenu("&Документы");
    auto* exit = menu->addAction("Вы&ход");
    exit->setObjectName("exit");
    auto* body = new QWidget;
    auto* l = new QVBoxLayout(body);
    // The object name is what the tests pass to the helpers and find again in Event::control. The
    // layout makes `body` the parent, so the control is freed with the window.
    auto add = [&](QWidget* c, const char* name) {
        c->setObjectName(name);
        l->addWidget(c);
    };
    add(new QPushButton("&OK"), "ok");
    add(new QLineEdit, "number");
    auto* code = new QLineEdit;
    // Takes whole numbers from 0 to 999, so a letter is refused as it is typed. The "input
    // refused" case presses A here for that reason.
    code->setValidator(new QIntValidator(0, 999, code));
    add(code, "code");
    add(new QCheckBox("Печатать"), "print");
    auto* currency = new QComboBox;
    currency->addItems({"Рубль", "Доллар США"});
    add(currency, "currency");
    auto* spin = new QSpinBox;
    spin->setRange(0, 999);
    add(spin, "priority");
    auto* tabs = new QTabWidget;
    // Rows of a tab control count from 1 in these tests: 1 is "По номеру", 2 is "По дате". Qt
    // makes the first tab added the current one, so choosing 2 is a real change.
    tabs->addTab(new QWidget, "По номеру");
    tabs->addTab(new QWidget, "По дате");
    add(tabs, "tabs");
    auto* list = new QTableView;
    // The view does not own its model, so the model is made its child to be freed with it. The
    // first column reads 1 to 5, and the second has no items.
    auto* model = new QStandardItemModel(5, 2, list);
    for (int r = 0; r < 5; ++r) model->setItem(r, 0, new QStandardItem(QString::number(r + 1)));
    list->setModel(model);
    list->setSelectionBehavior(QAbstractItemView::SelectRows);
    // Otherwise a typed character or a double click could open a cell editor, which would take the
    // keys that the alert key test sends to the list.
    list->setEditTriggers(QAbstractItemView::NoEditTriggers);
    add(list, "list");
    w->setCentralWidget(body);
    return w;
}

// Runs a window on a new thread and records its events.
struct Recorder {
    // Holds copies of the events, so a test can still read them after the window has closed.
    QList<Event> seen;
    // Points to a Window on the program thread's own stack. It is null before the window is made
    // and again after its event loop has ended, which tells the destructor whether there is
    // anything to close.
    Window* window = nullptr;
    // Runs once, after the window is made and before its first event is taken, so what it sets up
    // already holds when Opened arrives.
    std::function<void(Window&)> prepare;
    // Stands for the body of the program's event loop. It runs after the event is recorded, so
    // `seen` already ends with the event it is given.
    std::function<void(Window&, const Event&)> react;

    ~Recorder() {
        // A test that stopped early still ends its thread before `seen` goes.
        if (window) closeWindow(window);
        // The thread's function uses `this`. It has to run out of its loop here, while the members
        // it writes to still exist.
        runUntilIdle();
    }

    // Comes back when the new thread waits for input, so a test can check `seen` or act on the
    // controls straight away. The lambda copies `root` because the thread goes on after this call
    // has returned.
    void run(QWidget* root) {
        runOnNewThread([this, root] {
            // The name is the same whatever `root` is, so the form test also finds its window as
            // "Everything".
            Window w(root, "Everything");
            window = &w;
            if (prepare) prepare(w);
            for (const Event& e : w.events()) {
                seen << e;
                if (react) react(w, e);
            }
            // Cleared before `w` goes out of scope, so the destructor does not try to close a
            // window that is gone.
            window = nullptr;
        });
    }
    // What the window saw, leaving out the focus moving (opening a window
    // also activates it and focuses its first control).
    QStringList kinds() const {
        // Each entry has the form that describe() gives: the number of the kind, a space, the
        // control. An event without a control keeps the space at its end, on both sides of a
        // comparison.
        QStringList r;
        for (const Event& e : seen)
            if (!isFocus(e)) r << QStringLiteral("%1 %2").arg(int(e.kind)).arg(e.control);
        return r;
    }
    // Selected is counted with the two focus events because it also comes from moving between
    // controls. Leaving these out keeps the tests independent of which control has the focus
    // first.
    static bool isFocus(const Event& e) {
        return e.kind == Event::GainedFocus || e.kind == Event::LostFocus ||
               e.kind == Event::Selected;
    }
    // Looks backwards past focus events: for Opened, AlertKey, Selected it gives the AlertKey. If
    // there is nothing else it gives a default Event, so a test fails on its comparison and not on
    // a bad index.
    Event last() const {
        for (int i = seen.size() - 1; i >= 0; --i)
            if (!isFocus(seen[i])) return seen[i];
        return {};
    }
};

// Must build the same text as Recorder::kinds(), as the tests compare the two directly.
QString describe(const Event& e) {
    return QStringLiteral("%1 %2").arg(int(e.kind)).arg(e.control);
}

TEST_F(Events, TheFirstEventIsOpened) {
    Recorder r;
    r.run(everything());
    // Stops the test here when nothing came, before the next line reads the first element.
    ASSERT_FALSE(r.seen.isEmpty());
    EXPECT_EQ(r.seen[0].kind, Event::Opened);
    EXPECT_EQ(r.kinds(), QStringList{describe({Event::Opened})})
        << "opening raises no resize or other event";
    closeWindow();
}

// Each case gets a window and a recorder of its own, so an event left by one action cannot satisfy
// the next case.
TEST_F(Events, UserActionsBecomeEvents) {
    struct Case {
        const char* what;
        std::function<void()> act;
        Event::Kind kind;
        const char* control;
    };
    const Case cases[] = {
        {"button pressed", [] { press("ok"); }, Event::Accepted, "ok"},
        {"menu item chosen", [] { choose("Выход"); }, Event::Accepted, "exit"},
        {"entry completed", [] { type("number", "12"); }, Event::Accepted, "number"},
        {"check box clicked", [] { press("print"); }, Event::Accepted, "print"},
        {"drop list chosen", [] { type("currency", "Доллар США"); }, Event::Accepted, "currency"},
        {"spin box completed", [] { type("priority", "5"); }, Event::Accepted, "priority"},
        {"tab chosen", [] { selectRow("tabs", 2); }, Event::NewSelection, "tabs"},
        {"row clicked", [] { selectRow("list", 3); }, Event::NewSelection, "list"},
        {"window resized",
         [] {
             // This case resizes the frame through Qt and not through a helper, so it lets the
             // program run itself until the event has been handled.
             activeWindow()->frameWidget()->resize(700, 650);
             runUntilIdle();
         },
         Event::Resized, ""},
        {"input refused", [] { pressKey("code", Qt::Key_A); }, Event::Rejected, "code"},
        {"close box", [] { closeWindow(); }, Event::CloseRequest, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Recorder r;
        r.run(everything());
        c.act();
        // Opened and at least one more. Focus events count here too, so this is only a first
        // check, and the search below decides.
        ASSERT_GE(r.seen.size(), 2);
        bool found = false;
        // Searches the whole record and not just its end, because one action may also move the
        // focus or raise other events around the expected one.
        for (const Event& e : r.seen) found |= e.is(c.kind, c.control);
        EXPECT_TRUE(found) << r.kinds().join(", ").toStdString();
        closeWindow();
    }
}

// The setters below change the same controls that raise Accepted or NewSelection when the user
// works them. An echo of any of them would add an entry to the two expected ones.
TEST_F(Events, TheProgramsOwnChangesRaiseNoEvents) {
    Recorder r;
    r.react = [](Window& w, const Event& e) {
        // The reaction is called for Opened as well. Without this test the changes would be made
        // at opening and again for each later event.
        if (!e.is(Event::Accepted, "ok")) return;
        w.setText("number", "77");
        w.setSelectedRow("tabs", 2);
        w.setSelectedRow("list", 4);
        // A drop list takes the number of its item, counted from 1: 2 gives "Доллар США", as the
        // text read back below confirms.
        w.setValue("currency", 2);
        w.setChecked("print", true);
        w.setFocusTo("number");
    };
    r.run(everything());
    press("ok");
    // The focus change asked for by setFocusTo() is outside this check, since kinds() leaves focus
    // events out.
    EXPECT_EQ(r.kinds(),
              (QStringList{describe({Event::Opened}), describe({Event::Accepted, "ok"})}));
    Window* w = findWindow("Everything");
    EXPECT_EQ(w->text("number"), "77");
    EXPECT_EQ(w->selectedRow("tabs"), 2);
    EXPECT_EQ(w->selectedRow("list"), 4);
    EXPECT_EQ(w->text("currency"), "Доллар США");
    EXPECT_TRUE(w->checked("print"));
    closeWindow();
}

// Controls the procedure makes while the window is open are hooked as they
// come: a button, the items of a pop-up menu built on the spot (also a
// group of them made before it was put in the window), a list that got a
// new model, and a drop list that became editable.
TEST_F(Events, ControlsMadeAfterOpeningRaiseTheirEventsToo) {
    Recorder r;
    r.react = [](Window& w, const Event& e) {
        if (!e.is(Event::Accepted, "ok")) return;
        // Goes through the parent of "ok" so that the new button joins the same body and layout as
        // the controls made at the start.
        QWidget* body = w.control("ok")->parentWidget();
        auto* later = new QPushButton("Позже", body);
        later->setObjectName("later");
        body->layout()->addWidget(later);
        // A child made when its parent is already on screen is not visible at once, and the test
        // presses it as a user would.
        later->show();
        auto* menu = new QMenu(w.widget());
        menu->addAction("Добавить")->setObjectName("popupAdd");
        auto* group = new QMenu;
        group->addAction("Колонка")->setObjectName("popupColumn");
        // The group already has its action when it joins the menu, so watching for actions being
        // added would miss this one. The flags are passed because setParent() without them would
        // clear the popup flag and make the group a plain child widget.
        group->setParent(menu, group->windowFlags());
        auto* list = w.control<QTableView>("list");
        auto* model = new QStandardItemModel(3, 1, list);
        // Setting a model also gives the view a new selection model. Anything connected to the old
        // one hears nothing more, so selecting row 2 below works only if the list is hooked again.
        list->setModel(model);
        // This is the moment the drop list gets its line edit. A list that is not editable has
        // none, hence the null check later on.
        w.control<QComboBox>("currency")->setEditable(true);
    };
    r.run(everything());
    press("ok");
    press("later");
    choose("popupAdd");
    choose("popupColumn");
    selectRow("list", 2);
    // Typed into and left without Enter: the entry completes it.
    auto* currency = qobject_cast<QComboBox*>(findControl("currency"));
    ASSERT_NE(currency->lineEdit(), nullptr);
    // Gives the drop list the focus first, so that the click on "number" afterwards is a real
    // leaving of the field.
    click("currency");
    currency->lineEdit()->insert("Евро");
    click("number");
    // The comparison is exact, so a control hooked twice would show up as a repeated entry just as
    // a missing hook shows up as a gap.
    EXPECT_EQ(r.kinds(), (QStringList{describe({Event::Opened}), describe({Event::Accepted, "ok"}),
                                      describe({Event::Accepted, "later"}),
                                      describe({Event::Accepted, "popupAdd"}),
                                      describe({Event::Accepted, "popupColumn"}),
                                      describe({Event::NewSelection, "list"}),
                                      describe({Event::Accepted, "currency"})}));
    closeWindow();
}

// A form that keeps each field's value when it completes and then shows
// all of its values again, as the program's forms do.
TEST_F(Events, TypingComesAfterTheFieldLeftBehindHasCompleted) {
    auto* root = new QWidget;
    root->setObjectName("Form");
    auto* l = new QVBoxLayout(root);
    for (const char* name : {"first", "second"}) {
        auto* e = new QLineEdit;
        e->setObjectName(name);
        l->addWidget(e);
    }
    auto* note = new QPlainTextEdit;
    note->setObjectName("note");
    l->addWidget(note);
    auto* ok = new QPushButton("OK");
    ok->setObjectName("ok");
    l->addWidget(ok);

    // Declared before the recorder, so it is destroyed after it. The reaction holds it by
    // reference and may still run while the recorder ends its thread.
    QMap<QString, QString> kept;
    Recorder r;
    r.react = [&kept](Window& w, const Event& e) {
        // The button has no value to keep. Fields and the text box pass, each stored under its own
        // name.
        if (e.kind != Event::Accepted || e.control == "ok") return;
        kept[e.control] = w.text(e.control);
        // Rewriting both fields is what makes the order matter. If "7" reached the second field
        // before the first had completed, this line would put the still empty kept value over it.
        for (const char* name : {"first", "second"}) w.setText(name, kept.value(name));
    };
    r.run(root);
    // The user types into the first field and leaves it without Enter.
    pressKey("first", Qt::Key_5);
    type("second", "7");
    EXPECT_EQ(kept.value("first"), "5");
    EXPECT_EQ(kept.value("second"), "7");
    EXPECT_EQ(findWindow("Everything")->text("second"), "7");

    // A text box completes once the user goes on to the button.
    type("note", "За товар");
    // Unlike the entries above, the text box has not completed after type(): its event waits until
    // the focus leaves it.
    EXPECT_FALSE(kept.contains("note"));
    press("ok");
    EXPECT_EQ(kept.value("note"), "За товар");
    // Keeps the start position passed to mid() from being negative.
    ASSERT_GE(r.kinds().size(), 2);
    // The note has to complete before the button's event, or a program handling "ok" would work
    // with the old note. Only the last two entries are compared, as the earlier ones belong to the
    // fields.
    EXPECT_EQ(
        r.kinds().mid(r.kinds().size() - 2),
        (QStringList{describe({Event::Accepted, "note"}), describe({Event::Accepted, "ok"})}));
    closeWindow();
}

// In this mode the keys reach the program as requests and the list does not act on them. Top and
// bottom are asked for with Ctrl held.
TEST_F(Events, PageScrolledListsAskTheProgramToScroll) {
    struct Case {
        Qt::Key key;
        Qt::KeyboardModifiers mods;
        Event::Kind kind;
    };
    const Case cases[] = {
        {Qt::Key_Up, Qt::NoModifier, Event::ScrollUp},
        {Qt::Key_Down, Qt::NoModifier, Event::ScrollDown},
        {Qt::Key_PageUp, Qt::NoModifier, Event::PageUp},
        {Qt::Key_PageDown, Qt::NoModifier, Event::PageDown},
        {Qt::Key_Home, Qt::ControlModifier, Event::ScrollTop},
        {Qt::Key_End, Qt::ControlModifier, Event::ScrollBottom},
    };
    Recorder r;
    r.prepare = [](Window& w) {
        w.setPageScrolling("list");
        // Row 3 of 5 leaves room on both sides, so a selection moved by any one of the keys would
        // be noticed.
        w.setSelectedRow("list", 3);
    };
    r.run(everything());
    for (const Case& c : cases) {
        pressKey("list", c.key, c.mods);
        EXPECT_TRUE(r.last().is(c.kind, "list"))
            << int(c.key) << ": " << describe(r.last()).toStdString();
    }
    // Checked after all six keys, none of which may have moved the selection.
    EXPECT_EQ(findWindow("Everything")->selectedRow("list"), 3)
        << "the program moves the selection itself";
    closeWindow();
}

TEST_F(Events, AlertKeysAndMouseActions) {
    Recorder r;
    r.prepare = [](Window& w) {
        // Four of the alerts belong to the list. The last has no control, so it must answer
        // wherever the focus is.
        w.alert(Key::code(Qt::Key_Insert), "list");
        w.alert(Key::code(Qt::Key_Return, Qt::ControlModifier), "list");
        w.alert(Key::MouseLeftDouble, "list");
        w.alert(Key::Printable, "list");
        w.alert(Key::code(Qt::Key_F5));  // anywhere in the window
    };
    r.run(everything());
    pressKey("list", Qt::Key_Insert);
    EXPECT_TRUE(r.last().is(Event::AlertKey, "list"));
    EXPECT_EQ(r.last().key, Key::code(Qt::Key_Insert));
    // Qt reports the keypad key as Key_Enter with a keypad modifier, while the alert was set for
    // Key_Return. Both must come to one code, with Ctrl kept and the keypad modifier dropped.
    pressKey("list", Qt::Key_Enter, Qt::ControlModifier | Qt::KeypadModifier);
    EXPECT_EQ(r.last().key, Key::code(Qt::Key_Return, Qt::ControlModifier))
        << "keypad Enter is Enter";
    pressKey("list", Qt::Key_7);
    // An alert on a whole class of keys reports the class as its key, and the character itself
    // comes in `text`.
    EXPECT_EQ(r.last().key, Key::Printable);
    EXPECT_EQ(r.last().text, "7");
    pressKey("number", Qt::Key_F5);
    // The alert was set without a control, but the event still names the one where the key was
    // pressed.
    EXPECT_TRUE(r.last().is(Event::AlertKey, "number"));
    doubleClickRow("list", 2);
    // The alert must be the last event that is not about focus, so anything the clicks raise by
    // selecting the row has to come before it.
    EXPECT_EQ(r.last().key, Key::MouseLeftDouble);

    // Going to another control may add focus events, so the test looks through what is new for an
    // alert and does not expect an unchanged count.
    int before = r.seen.size();
    pressKey("number", Qt::Key_Insert);  // alerted on the list only
    for (int i = before; i < r.seen.size(); ++i) EXPECT_NE(r.seen[i].kind, Event::AlertKey);
    closeWindow();
}

TEST_F(Events, TheTimerFiresUntilStopped) {
    Recorder r;
    int ticks = 0;
    r.prepare = [](Window& w) { w.setTimer(10); };
    r.react = [&ticks](Window& w, const Event& e) {
        // The count goes up only for timer events, since && stops before it for others. On the
        // third tick an interval of 0 switches the timer off.
        if (e.is(Event::Timer) && ++ticks == 3) w.setTimer(0);
    };
    r.run(everything());
    // Waits with >= so that a tick too many does not look like a timeout. The exact number is
    // checked afterwards.
    EXPECT_TRUE(runUntil([&] { return ticks >= 3; }));
    // The condition never holds, so this runs for its full limit and gives a timer that was not
    // stopped the time to tick again.
    runUntil([] { return false; }, 60);
    EXPECT_EQ(ticks, 3);
    closeWindow();
}

TEST_F(Events, EventsPostedByTheProgramArriveInOrder) {
    Recorder r;
    r.react = [](Window& w, const Event& e) {
        if (!e.is(Event::Opened)) return;
        // Both are posted while Opened is still being handled. They wait until the loop asks for
        // its next event and then come in the order posted, though nobody touched the list or the
        // button.
        w.post(Event::NewSelection, "list");
        w.post(Event::Accepted, "ok");
    };
    r.run(everything());
    EXPECT_EQ(r.kinds(),
              (QStringList{describe({Event::Opened}), describe({Event::NewSelection, "list"}),
                           describe({Event::Accepted, "ok"})}));
    closeWindow();
}

TEST_F(Events, DraggingOntoAMatchingControlDrops) {
    Recorder r;
    r.prepare = [](Window& w) {
        // The two ids must be equal for a drop to be accepted. "ok" gets none, which the second
        // half of the test uses.
        w.setDragId("number", "field");
        w.setDropId("list", "field");
    };
    r.run(everything());
    Window* w = findWindow("Everything");
    QWidget* from = w->control("number");
    auto* to = w->control<QTableView>("list");
    QPoint start = from->rect().center();
    // Sends a mouse event straight to one widget. `local` is in that widget's coordinates and the
    // screen position is worked out from it; `held` is the buttons still down, so a release passes
    // none.
    auto send = [](QWidget* t, QEvent::Type type, QPoint local, Qt::MouseButtons held) {
        QMouseEvent e(type, QPointF(local), QPointF(local), QPointF(t->mapToGlobal(local)),
                      Qt::LeftButton, held, Qt::NoModifier);
        QCoreApplication::sendEvent(t, &e);
    };
    send(from, QEvent::MouseButtonPress, start, Qt::LeftButton);
    // Moves well beyond the distance Qt takes as the start of a drag, 10 pixels by default. A
    // shorter move could count as a plain click.
    send(from, QEvent::MouseMove, start + QPoint(40, 40), Qt::LeftButton);
    // The press grabbed the mouse for the entry: the release comes to it,
    // at a point over the list.
    QPoint overList =
        from->mapFromGlobal(to->viewport()->mapToGlobal(to->viewport()->rect().center()));
    // `overList` is written in the entry's coordinates, because the entry receives the event.
    // Mapped to the screen, it is the middle of the list's viewport, and the drop target has to be
    // found from there.
    send(from, QEvent::MouseButtonRelease, overList, Qt::NoButton);
    runUntilIdle();
    ASSERT_TRUE(r.last().is(Event::Drop, "list")) << describe(r.last()).toStdString();
    // The event names the target as its control, the shared id as its text and the dragged control
    // as its source.
    EXPECT_EQ(r.last().text, "field");
    EXPECT_EQ(r.last().source, "number");

    // A control with another drop id takes nothing.
    int before = r.seen.size();
    send(from, QEvent::MouseButtonPress, start, Qt::LeftButton);
    send(from, QEvent::MouseMove, start + QPoint(40, 40), Qt::LeftButton);
    QWidget* ok = w->control("ok");
    send(from, QEvent::MouseButtonRelease,
         from->mapFromGlobal(ok->mapToGlobal(ok->rect().center())), Qt::NoButton);
    runUntilIdle();
    // Looks only at events added since the first drop, which would otherwise be found again.
    for (int i = before; i < r.seen.size(); ++i) EXPECT_NE(r.seen[i].kind, Event::Drop);
    closeWindow();
}

// What value() gives depends on the control: a number for the spin box, 1 for a ticked check box,
// the item's number for the drop list, and text for the entry.
TEST_F(Events, ValuesOfControls) {
    Recorder r;
    r.run(everything());
    Window* w = findWindow("Everything");
    w->setValue("priority", 12);
    EXPECT_EQ(w->value("priority"), Value(12));
    w->setValue("print", 1);
    EXPECT_EQ(w->value("print"), Value(1));
    w->setValue("currency", 2);
    EXPECT_EQ(w->value("currency"), Value(2));
    // The leading zeros show that an entry keeps its text. Read as a number, it would come back as
    // 42.
    w->setValue("number", QStringLiteral("0042"));
    EXPECT_EQ(w->value("number"), Value(QStringLiteral("0042")));
    w->setHidden("ok", true);
    EXPECT_TRUE(w->hidden("ok"));
    // "exit" is a menu action and not a widget, but it is reached by name in the same way as the
    // controls.
    w->setEnabled("exit", false);
    EXPECT_FALSE(w->enabled("exit"));
    // For a tab control the text is the caption of the current tab, here the first, as nothing has
    // chosen another.
    EXPECT_EQ(w->text("tabs"), "По номеру");
    EXPECT_EQ(w->value("nothing"), Value()) << "an unknown control reads blank";
    closeWindow();
}

TEST_F(Events, GeometryRoundTrip) {
    Recorder r;
    r.run(everything());
    Window* w = findWindow("Everything");
    w->setGeometry(QRect(30, 40, 500, 400));
    // Read back at once, without letting the program run in between, so the new geometry must
    // already hold when setGeometry() returns.
    EXPECT_EQ(w->geometry(), QRect(30, 40, 500, 400));
    EXPECT_TRUE(w->resizable());
    w->setMaximized(true);
    EXPECT_TRUE(w->isMaximized());
    w->setMaximized(false);
    EXPECT_FALSE(w->isMaximized());
    closeWindow();
}

}  // namespace
}  // namespace vesk::test
