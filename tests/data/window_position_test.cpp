// Window placement kept in the settings file.

#include "data/window_position.h"

#include <gtest/gtest.h>

#include <QMdiArea>
#include <QWidget>
#include <memory>

#include "platform/ini/ini.h"
#include "platform/ui/window.h"
#include "support/data_folder.h"
#include "support/driver.h"

namespace vesk {
namespace {

// Saves a window's place to an ini file, restores it on a newly opened window and compares the
// two. Both fixtures register an MDI area before a window opens and keep the settings in a file of
// their test folder. Windows carry the name of the ini section that the tests pass to
// SaveWindowPosition and RestoreWindowPosition. The tests also read and write that section
// directly, so saving and restoring can be checked apart from each other. The second fixture uses
// a smaller area to check sizes against the room in the frame.
class WindowPosition : public ::testing::Test {
protected:
    void SetUp() override {
        area.resize(1400, 1000);
        area.show();
        setMdiArea(&area);
    }
    // Runs before the members are destroyed, so the area is unregistered while it still exists.
    void TearDown() override { setMdiArea(nullptr); }

    // A freshly opened window of the designed size 320 x 240.
    std::unique_ptr<Window> openWindow(bool resizable = true) {
        auto* root = new QWidget;
        root->resize(320, 240);
        // Equal minimum and maximum sizes are what make the window one that cannot be resized.
        if (!resizable) root->setFixedSize(320, 240);
        auto w = std::make_unique<Window>(root, "browse:val");
        w->open();
        return w;
    }
    QString stored(const QString& key) { return getIni(u"browse:val", key, u"<none>", ini); }
    void store(const QString& key, const QString& value) { putIni(u"browse:val", key, value, ini); }

    test::DataFolder folder;
    // Initialised from folder, so it has to stay declared after it.
    QString ini = folder.file("vesk.ini");
    QMdiArea area;
};

TEST_F(WindowPosition, ComesBackWhereItWasClosed) {
    // The left and the top edge are positions like any other.
    for (const QRect place : {QRect(120, 80, 400, 300), QRect(0, 0, 350, 250),
                              QRect(0, 45, 360, 260), QRect(45, 0, 370, 270)}) {
        // Puts both coordinates into one number for the failure message: (120, 80) gives 120080,
        // (0, 45) gives 45 and (45, 0) gives 45000.
        SCOPED_TRACE(place.x() * 1000 + place.y());
        {
            // This window is gone at the end of the block, so the second one can get the place
            // only from the file.
            auto w = openWindow();
            w->setGeometry(place);
            SaveWindowPosition(*w, ini, "browse:val");
        }
        EXPECT_EQ(stored("Maximize"), "No");
        EXPECT_EQ(stored("XPosit"), QString::number(place.x()));
        EXPECT_EQ(stored("YPosit"), QString::number(place.y()));
        EXPECT_EQ(stored("Width"), QString::number(place.width()));
        EXPECT_EQ(stored("Height"), QString::number(place.height()));
        auto again = openWindow();
        RestoreWindowPosition(*again, ini, "browse:val");
        EXPECT_EQ(again->geometry(), place);
        EXPECT_FALSE(again->isMaximized());
    }
}

TEST_F(WindowPosition, AMaximizedWindowKeepsItsNormalPlace) {
    const QRect place(50, 60, 400, 300);
    {
        auto w = openWindow();
        w->setGeometry(place);
        // The normal geometry is set first; maximizing afterwards must not replace it in what gets
        // saved.
        w->setMaximized(true);
        ASSERT_TRUE(w->isMaximized());
        SaveWindowPosition(*w, ini, "browse:val");
    }
    EXPECT_EQ(stored("Maximize"), "Yes");
    EXPECT_EQ(stored("XPosit"), "50");
    EXPECT_EQ(stored("Width"), "400");

    auto again = openWindow();
    RestoreWindowPosition(*again, ini, "browse:val");
    EXPECT_TRUE(again->isMaximized());
    // Leaving the maximized state brings out the normal geometry that the restore put beneath it.
    again->setMaximized(false);
    EXPECT_EQ(again->geometry(), place);
}

TEST_F(WindowPosition, AMinimizedWindowWritesNothing) {
    {
        auto w = openWindow();
        w->setGeometry(QRect(30, 40, 300, 200));
        SaveWindowPosition(*w, ini, "browse:val");
    }
    auto w = openWindow();
    // Differs from the stored place in position and size, so a write by the minimized window would
    // show as 300 and 500 instead of 30 and 300.
    w->setGeometry(QRect(300, 400, 500, 350));
    w->frameWidget()->showMinimized();
    if (!w->isMinimized()) GTEST_SKIP() << "this window system does not minimize";
    SaveWindowPosition(*w, ini, "browse:val");
    EXPECT_EQ(stored("XPosit"), "30");
    EXPECT_EQ(stored("Width"), "300");
}

// A missing XPosit or YPosit or a zero height rejects the whole stored place, position included. A
// fixed size rejects only the stored size and still takes the position.
TEST_F(WindowPosition, WhatIsNotStoredLeavesTheDesignedPlace) {
    struct Case {
        const char* what;
        QStringList keys;  // key=value pairs stored
        bool resizable;
        QRect expected;  // relative to the designed place (50, 50, 320, 240)
        bool maximized;
    };
    const Case cases[] = {
        {"no XPosit: not even the maximized state",
         {"Maximize=Yes", "YPosit=70", "Width=500", "Height=400"},
         true,
         QRect(50, 50, 320, 240),
         false},
        {"no YPosit",
         {"XPosit=70", "Width=500", "Height=400"},
         true,
         QRect(50, 50, 320, 240),
         false},
        {"a height of 0",
         {"XPosit=70", "YPosit=80", "Width=500", "Height=0"},
         true,
         QRect(50, 50, 320, 240),
         false},
        {"a fixed size stays",
         {"XPosit=70", "YPosit=80", "Width=500", "Height=400"},
         false,
         QRect(70, 80, 320, 240),
         false},
        {"a resizable one takes the size",
         {"XPosit=70", "YPosit=80", "Width=500", "Height=400"},
         true,
         QRect(70, 80, 500, 400),
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The cases share one file; without this, YPosit=70 of the first case would still be there
        // in the case that needs it missing.
        deleteIniSection(u"browse:val", ini);
        // Splits at the first equals sign: "XPosit=70" gives the key XPosit and the value 70.
        for (const QString& kv : c.keys) store(kv.section('=', 0, 0), kv.section('=', 1));
        auto w = openWindow(c.resizable);
        // Fixes the starting place, so that an unchanged window can be told by exact numbers.
        w->setGeometry(QRect(50, 50, 320, 240));
        RestoreWindowPosition(*w, ini, "browse:val");
        EXPECT_EQ(w->isMaximized(), c.maximized);
        if (!w->isMaximized()) {
            EXPECT_EQ(w->geometry(), c.expected);
        }
    }
}

TEST_F(WindowPosition, WorksOnTheCurrentWindowOfTheThread) {
    store("XPosit", "0");
    store("YPosit", "0");
    store("Width", "420");
    store("Height", "310");
    QRect restored, savedBack;
    // The overloads without a window argument have to find the window opened on this same thread,
    // so opening, restoring and saving all happen inside it.
    test::runOnNewThread([&] {
        auto w = openWindow();
        RestoreWindowPosition(ini, "browse:val");
        // Copied out while the window is alive; the comparison follows outside the thread.
        restored = w->geometry();
        w->setGeometry(QRect(10, 20, 430, 320));
        SaveWindowPosition(ini, "browse:val");
        w->close();
    });
    EXPECT_EQ(restored, QRect(0, 0, 420, 310));
    EXPECT_EQ(stored("XPosit"), "10");
    EXPECT_EQ(stored("Height"), "320");
}

}  // namespace
}  // namespace vesk

namespace vesk {
namespace {

class WindowInFrame : public ::testing::Test {
protected:
    void SetUp() override {
        area.resize(800, 600);
        area.show();
        setMdiArea(&area);
    }
    void TearDown() override { setMdiArea(nullptr); }
    std::unique_ptr<Window> openWindow(QSize designed) {
        auto* root = new QWidget;
        root->resize(designed);
        auto w = std::make_unique<Window>(root, "UPDATE:VAL");
        w->open();
        return w;
    }

    test::DataFolder folder;
    QString ini = folder.file("vesk.ini");
    QMdiArea area;
};

TEST_F(WindowInFrame, AWindowOpenedOverAMaximizedOneKeepsItsOwnSize) {
    // Measures the size a window gets with no maximized one beside it; that is the reference for
    // the form below.
    auto plain = openWindow(QSize(320, 240));
    KeepOpenedSizeAsMinimum(*plain);
    const QSize designed = plain->geometry().size();
    plain->close();

    auto list = openWindow(QSize(300, 200));
    list->setMaximized(true);
    // By default QMdiArea maximizes the next window activated while the active one is maximized.
    // The form's minimum and saved size must still be the designed ones.
    auto form = openWindow(QSize(320, 240));
    KeepOpenedSizeAsMinimum(*form);
    EXPECT_EQ(form->frameWidget()->minimumSize(), designed);
    SaveWindowPosition(*form, ini, "UPDATE:VAL");
    EXPECT_EQ(getIni(u"UPDATE:VAL", u"Width", u"", ini), QString::number(designed.width()));
    EXPECT_EQ(getIni(u"UPDATE:VAL", u"Height", u"", ini), QString::number(designed.height()));
}

TEST_F(WindowInFrame, NeverLargerThanTheFramesClientArea) {
    struct Case {
        const char* what;
        QSize designed;
        QStringList stored;
    };
    const Case cases[] = {
        {"a stored size", {320, 240}, {"XPosit=10", "YPosit=10", "Width=2000", "Height=1500"}},
        {"a stored size, maximized",
         {320, 240},
         {"XPosit=10", "YPosit=10", "Width=2000", "Height=1500", "Maximize=Yes"}},
        {"a designed size", {1500, 900}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        deleteIniSection(u"UPDATE:VAL", ini);
        for (const QString& kv : c.stored)
            putIni(u"UPDATE:VAL", kv.section('=', 0, 0), kv.section('=', 1), ini);
        auto w = openWindow(c.designed);
        // Comes before the restore, so the 1500 x 900 case also shows that the minimum does not
        // hold the window above the 800 x 600 area.
        KeepOpenedSizeAsMinimum(*w);
        RestoreWindowPosition(*w, ini, "UPDATE:VAL");
        // The limit is meant for the normal size, so a maximized window is brought back to it
        // before measuring.
        w->setMaximized(false);
        EXPECT_LE(w->geometry().width(), area.viewport()->width());
        EXPECT_LE(w->geometry().height(), area.viewport()->height());
    }
}

}  // namespace
}  // namespace vesk
