// The keyboard in the windows: keys by their place on non-Latin layouts,
// mnemonics of the window with the focus, the keys of forms, and the status
// zone following the focus.
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QSpinBox>
#include <QStatusBar>
#include <QToolButton>
#include <QtTest/QTest>

#include "window_fixture.h"

namespace vesk::test {
namespace {

using Keys = Windows;

// A form: three entries with status texts (the last has none of its own),
// a spin box, a read-only entry and the buttons "&OK" and "&Отменить".
QWidget* form() {
    // Children are added in the order the tests walk: name, inn, note, priority, bank, ok, cancel.
    // Both the Enter and the Tab tests count on it, so a control inserted in between changes their
    // expected steps.
    auto* w = new QWidget;
    w->setObjectName("Form");
    w->setStatusTip("Редактирование организации");
    auto* l = new QVBoxLayout(w);
    auto entry = [&](const char* name, const char* tip) {
        auto* e = new QLineEdit(w);
        e->setObjectName(name);
        e->setStatusTip(QString::fromUtf8(tip));
        l->addWidget(e);
        return e;
    };
    entry("name", "Наименование организации");
    entry("inn", "ИНН");
    entry("note", "");
    auto* spin = new QSpinBox(w);
    spin->setObjectName("priority");
    l->addWidget(spin);
    auto* bank = entry("bank", "Наименование банка");
    bank->setReadOnly(true);
    // Too narrow for the long name used in the last test, so where the cursor stands decides which
    // part of the text is visible. Being read-only does not take the entry out of the Tab order.
    bank->setFixedWidth(80);
    for (const char* b : {"&OK", "&Отменить"}) {
        auto* button = new QPushButton(QString::fromUtf8(b), w);
        // The object name is plain ASCII and separate from the caption, so a test can change the
        // caption and still find the button as "cancel".
        button->setObjectName(QString::fromUtf8(b).startsWith("&OK") ? "ok" : "cancel");
        l->addWidget(button);
    }
    return w;
}

// The frame: a menu "&Окна" and a status bar, with the windows opened
// inside it; and one form on a thread of its own, its events recorded.
struct FramedForm {
    QMainWindow frame;
    QMenu* windows = nullptr;
    QToolButton* launcher = nullptr;
    // One entry for each recorded event, as the event kind's number, a space and the control's
    // name. It is filled from the window's thread; tests clear it between steps to look at one
    // step alone.
    QStringList seen;
    // Runs on the new thread once the window exists but before it opens, so it has to be set
    // before open() is called. Left empty, it is skipped.
    std::function<void(Window&)> prepare;

    FramedForm() {
        windows = frame.menuBar()->addMenu("&Окна");
        windows->addAction("&Каскадом");
        auto* area = new QMdiArea;
        // The frame takes ownership of the area here, which is why neither is deleted by hand.
        frame.setCentralWidget(area);
        // A launcher button: it never takes the focus.
        launcher = new QToolButton;
        launcher->setFocusPolicy(Qt::NoFocus);
        launcher->setStatusTip("Платежные поручения");
        frame.statusBar()->addPermanentWidget(launcher);
        frame.resize(800, 600);
        frame.show();
        // From here on new windows go into this area, so this has to come before the first open().
        setMdiArea(area);
    }
    ~FramedForm() {
        // The window's thread writes to seen through this object. It is therefore shut down and
        // run to its end while the members still exist, and the area is unregistered only after
        // that.
        requestShutdown();
        runUntilIdle();
        setMdiArea(nullptr);
    }
    // The default argument is evaluated at each call, so every open() without an argument gets a
    // fresh form.
    void open(QWidget* root = form()) {
        runOnNewThread([this, root] {
            // The window is a local of the thread's function and lives as long as the event loop
            // below keeps that function running.
            Window w(root, "UPDATE:ORG");
            if (prepare) prepare(w);
            w.open();
            w.setFocusTo("name");
            for (const Event& e : w.events())
                if (e.kind == Event::Accepted || e.kind == Event::AlertKey)
                    seen << QStringLiteral("%1 %2").arg(int(e.kind)).arg(e.control);
        });
        // Focus and shortcuts in Qt depend on the active window, so the frame is made active
        // before the tests send any keys.
        QApplication::setActiveWindow(&frame);
        runUntilIdle();
    }
    // Every window opened by this struct has the same name. A test that opens two has to make sure
    // which one it gets, as the one for Ctrl+Tab does by comparing it with the active sub-window.
    Window* window() const { return findWindow("UPDATE:ORG"); }
    template <class T = QWidget>
    T* control(const char* name) const {
        // Usable only while the window is open, since the result of window() is used without a
        // check.
        return window()->control<T>(name);
    }
    QString status() const { return frame.statusBar()->currentMessage(); }
};

QString accepted(const char* control) {
    // Has to match the format that open() writes into seen, or the comparisons fail although the
    // events are right.
    return QStringLiteral("%1 %2").arg(int(Event::Accepted)).arg(control);
}

// --- Keys by their place ---------------------------------------------------

// A key event as X11 delivers it: the XKB key code of the key's place and
// the layout's key symbol.
void sendPlacedKey(QWidget* to, int key, Qt::KeyboardModifiers mods, quint32 place, quint32 symbol,
                   const QString& text) {
    // The events go straight to the widget, so the place and symbol reach it exactly as given.
    // Tests of mnemonics use altKey() instead, because they need Qt's shortcut handling.
    for (QEvent::Type t : {QEvent::KeyPress, QEvent::KeyRelease}) {
        QKeyEvent e(t, key, mods, place, symbol, 0, text);
        QCoreApplication::sendEvent(to, &e);
    }
    runUntilIdle();
}

TEST_F(Keys, CtrlQuoteIsTheKeyBesideEnterOnEveryLayout) {
    constexpr quint32 kQuotePlace = 48, kSemicolonPlace = 47;
    const int ctrlQuote = Key::code(Qt::Key_Apostrophe, Qt::ControlModifier);
    struct Case {
        const char* layout;
        int key;
        Qt::KeyboardModifiers mods;
        quint32 place, symbol;
        const char* text;
        bool alerts;
        const char* typed;  // what the entry holds afterwards
    };
    // Only the first case carries the key the alert is set for. The second arrives as 0x42d and
    // can be matched only by its place, 48. The third has place 47 and must not match, and the
    // last has the right place but an extra Shift.
    const Case cases[] = {
        {"US: Ctrl+'", Qt::Key_Apostrophe, Qt::ControlModifier, kQuotePlace, 0x27, "'", true, ""},
        {"Russian: Ctrl+Э", 0x42d, Qt::ControlModifier, kQuotePlace, 0x6dc, "э", true, ""},
        {"Russian: Ctrl+Ж beside it", 0x416, Qt::ControlModifier, kSemicolonPlace, 0x6d6, "ж",
         false, ""},
        {"Russian: Э typed", 0x42d, Qt::NoModifier, kQuotePlace, 0x6dc, "э", false, "э"},
        {"Russian: Ctrl+Shift+Э", 0x42d, Qt::ControlModifier | Qt::ShiftModifier, kQuotePlace,
         0x6dc, "Э", false, ""},
    };
    FramedForm f;
    f.prepare = [ctrlQuote](Window& w) { w.alert(ctrlQuote, "name"); };
    f.open();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.layout);
        // Both the events and the text are reset, or the "э" typed in the fourth case would still
        // be in the entry for the fifth.
        f.seen.clear();
        f.control<QLineEdit>("name")->clear();
        sendPlacedKey(f.control("name"), c.key, c.mods, c.place, c.symbol,
                      QString::fromUtf8(c.text));
        // The whole list is compared, so a case without an alert also shows that no field was
        // completed by the key.
        EXPECT_EQ(f.seen, c.alerts
                              ? QStringList{QStringLiteral("%1 name").arg(int(Event::AlertKey))}
                              : QStringList{});
        EXPECT_EQ(f.control<QLineEdit>("name")->text(), QString::fromUtf8(c.typed));
    }
}

// --- Mnemonics ---------------------------------------------------------------

// Alt with a Cyrillic letter, through the shortcut machinery as a real key.
void altKey(QWidget* to, char16_t letter) {
    const QChar c(letter);
    // Qt numbers letter keys by their capital, while the text keeps the typed letter: for "о"
    // (U+043E) the key is U+041E and the text stays "о".
    QTest::sendKeyEvent(QTest::Click, to, Qt::Key(c.toUpper().unicode()), QString(c),
                        Qt::AltModifier);
    runUntilIdle();
}

TEST_F(Keys, TheFormTakesItsOwnMnemonicBeforeTheFramesMenu) {
    FramedForm f;
    f.open();
    // Both the frame's "&Окна" and the form's "&Отменить" answer to Alt+О. The form's button has
    // to win, and is pressed as well as focused.
    altKey(f.control("name"), u'о');
    EXPECT_FALSE(f.windows->isVisible()) << "the frame's menu opened";
    EXPECT_EQ(f.seen, QStringList{accepted("cancel")});
    EXPECT_EQ(f.window()->focusedControl(), "cancel");
}

TEST_F(Keys, AMnemonicTheFormLacksStillOpensTheFramesMenu) {
    FramedForm f;
    auto* root = form();
    // The new caption has no mnemonic, which leaves the frame's menu as the one taker of Alt+О.
    root->findChild<QPushButton*>("cancel")->setText("Закрыть");
    f.open(root);
    altKey(f.control("name"), u'о');
    EXPECT_TRUE(f.windows->isVisible());
    EXPECT_TRUE(f.seen.isEmpty());
    // The menu is still open as a popup; it is closed before the frame and its window are taken
    // down.
    f.windows->hide();
}

TEST_F(Keys, MnemonicsOfLabelsAndSharedOnes) {
    FramedForm f;
    auto* root = form();
    auto* prompt = new QLabel("&ИНН:", root);
    // A label cannot be pressed: its mnemonic passes the focus to its buddy, here the entry "inn".
    prompt->setBuddy(root->findChild<QLineEdit*>("inn"));
    root->layout()->addWidget(prompt);
    // Two buttons with one mnemonic: each press moves to the next, none is pressed.
    for (const char* name : {"print", "preview"}) {
        auto* b = new QPushButton(QStringLiteral("&Печать %1").arg(name), root);
        b->setObjectName(name);
        root->layout()->addWidget(b);
    }
    f.open(root);
    altKey(f.control("name"), u'и');
    EXPECT_EQ(f.window()->focusedControl(), "inn");
    altKey(f.control("inn"), u'п');
    EXPECT_EQ(f.window()->focusedControl(), "print");
    altKey(f.control("print"), u'п');
    EXPECT_EQ(f.window()->focusedControl(), "preview");
    // Covers all three steps: moving by mnemonic neither completed an entry nor pressed a button.
    EXPECT_TRUE(f.seen.isEmpty()) << f.seen.join(", ").toStdString();
}

// --- The keys of forms ---------------------------------------------------------

TEST_F(Keys, EscCancelsAFormAndEnterMovesOnAsTab) {
    FramedForm f;
    // Names the button that Esc presses, and also makes Enter move on. Without this call both keys
    // are left alone, as the next test shows.
    f.prepare = [](Window& w) { w.setFormKeys("cancel"); };
    f.open();
    auto* name = f.control<QLineEdit>("name");
    name->setText("ООО Ромашка");
    QTest::keyClick(name, Qt::Key_Return);
    runUntilIdle();
    EXPECT_EQ(f.seen, QStringList{accepted("name")}) << "Enter completes the field";
    EXPECT_EQ(f.window()->focusedControl(), "inn");
    // The keypad's Enter is a different key in Qt (Key_Enter, not Key_Return), so it is tried
    // separately. This step goes from inn to note and the next one from note to priority.
    QTest::keyClick(f.control("inn"), Qt::Key_Enter, Qt::KeypadModifier);
    QTest::keyClick(f.control("note"), Qt::Key_Return);
    runUntilIdle();
    EXPECT_EQ(f.window()->focusedControl(), "priority");
    QTest::keyClick(f.control("priority"), Qt::Key_Return);
    runUntilIdle();
    EXPECT_EQ(f.window()->focusedControl(), "bank") << "a spin box is one line too";

    f.seen.clear();
    QTest::keyClick(f.control("bank"), Qt::Key_Escape);
    runUntilIdle();
    EXPECT_EQ(f.seen, QStringList{accepted("cancel")});
}

TEST_F(Keys, OtherWindowsLeaveEscAndEnterAlone) {
    FramedForm f;
    // No prepare is set, so setFormKeys() is never called for this window.
    f.open();
    QTest::keyClick(f.control("name"), Qt::Key_Escape);
    QTest::keyClick(f.control("name"), Qt::Key_Return);
    runUntilIdle();
    EXPECT_EQ(f.window()->focusedControl(), "name");
    // Looks only for a press of "cancel", since Enter may still complete the entry and leave
    // another event in the list.
    EXPECT_FALSE(f.seen.contains(accepted("cancel")));
}

// A window's alerted keys reach it, even those the frame's MDI area and
// its sub-windows take for themselves (Ctrl+Tab, Ctrl+F4).
TEST_F(Keys, AlertedKeysComeBeforeTheWindowKeysOfTheFrame) {
    { Window before(new QWidget); }  // the area below is made after the windows' input filter
    // Qt asks the event filter installed last first. An area made after the windows' filter
    // therefore sees the keys earlier, which is the harder order for the alerts.
    FramedForm f;
    f.open(new QWidget);  // another child window for Ctrl+Tab to go to
    // Set between the two calls of open(), so only the second window has the alerts.
    f.prepare = [](Window& w) {
        w.alert(Key::code(Qt::Key_Tab, Qt::ControlModifier));
        w.alert(Key::code(Qt::Key_F4, Qt::ControlModifier));
    };
    f.open();
    auto* area = qobject_cast<QMdiArea*>(f.frame.centralWidget());
    QWidget* sub = f.window()->frameWidget();
    // Fixes the starting point: the comparison at the end would prove nothing about Ctrl+Tab if
    // another window were active now.
    ASSERT_EQ(static_cast<QWidget*>(area->activeSubWindow()), sub);
    f.seen.clear();
    QTest::keyClick(f.control("name"), Qt::Key_Tab, Qt::ControlModifier);
    QTest::keyClick(f.control("name"), Qt::Key_F4, Qt::ControlModifier);
    runUntilIdle();
    const QString alert = QStringLiteral("%1 name").arg(int(Event::AlertKey));
    // The entries hold no key, so the two alerts look the same and the test relies on there being
    // exactly two.
    EXPECT_EQ(f.seen, (QStringList{alert, alert}));
    // Ctrl+F4 did not close the window, and the check below shows that Ctrl+Tab did not leave it.
    ASSERT_NE(f.window(), nullptr);
    EXPECT_EQ(static_cast<QWidget*>(area->activeSubWindow()), sub);
}

// --- The status zone -----------------------------------------------------------

void hover(QWidget* w, bool in) {
    if (in) {
        // The event is sent by hand, so the result does not depend on where the mouse pointer is.
        QEnterEvent e(QPointF(1, 1), QPointF(1, 1), w->mapToGlobal(QPointF(1, 1)));
        QCoreApplication::sendEvent(w, &e);
    } else {
        QEvent e(QEvent::Leave);
        QCoreApplication::sendEvent(w, &e);
    }
}

TEST_F(Keys, TheStatusZoneFollowsTheFocusNotTheMouse) {
    FramedForm f;
    f.open();
    EXPECT_EQ(f.status(), "Наименование организации");
    QStringList walked;
    // Four steps from "name": inn, note, priority, bank. The middle two have no status text, so
    // the form's own is expected twice.
    for (int i = 0; i < 4; ++i) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        runUntilIdle();
        walked << f.status();
    }
    EXPECT_EQ(walked, (QStringList{"ИНН", "Редактирование организации",
                                   "Редактирование организации", "Наименование банка"}))
        << "a control without a text of its own shows its window's";

    hover(f.control("name"), true);
    EXPECT_EQ(f.status(), "Наименование банка") << "hovering over another field";
    hover(f.control("name"), false);
    EXPECT_EQ(f.status(), "Наименование банка");
    // The launcher cannot get the focus, so hovering is the one way its text can be shown. Leaving
    // it has to bring back the text of "bank", which kept the focus throughout.
    hover(f.launcher, true);
    EXPECT_EQ(f.status(), "Платежные поручения") << "a button that never takes the focus";
    hover(f.launcher, false);
    EXPECT_EQ(f.status(), "Наименование банка") << "the focused control's text comes back";
}

// --- Long texts ------------------------------------------------------------------

TEST_F(Keys, ALongTextShowsItsBeginningUnlessTheUserIsInTheField) {
    FramedForm f;
    f.open();
    const QString longName = "Научно-исследовательский институт экспериментальной физики";
    f.window()->setText("bank", longName);
    EXPECT_EQ(f.control<QLineEdit>("bank")->cursorPosition(), 0) << "read-only";
    f.window()->setText("inn", longName);
    EXPECT_EQ(f.control<QLineEdit>("inn")->cursorPosition(), 0) << "without the focus";
    // open() put the focus here, so unlike the other two entries the cursor is expected after the
    // last character.
    f.window()->setText("name", longName);
    EXPECT_EQ(f.control<QLineEdit>("name")->cursorPosition(), longName.size())
        << "the focused field goes on where typing goes on";
}

}  // namespace
}  // namespace vesk::test
