#include "shell/launcher.h"

#include <gtest/gtest.h>

#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QToolButton>
#include <map>
#include <set>

#include "data/globals.h"
#include "platform/fiber/procedures.h"
#include "platform/fiber/scheduler.h"
#include "platform/ini/ini.h"
#include "platform/ui/window.h"
#include "shell/splash.h"
#include "shell_fixture.h"
#include "support/driver.h"

namespace vesk {
namespace {

struct Button {
    const char* name;
    const char* tip;
    const char* procedure;
};
const Button kButtons[] = {
    {"buttonOrders", "Платежные поручения", "browse:vesk"},
    {"buttonRequests", "Платежные требования", "browse:treb"},
    {"buttonOrganizations", "Справочник организаций", "browse:org"},
    {"buttonCurrencies", "Справочник валют", "browse:val"},
    {"buttonReportManager", "Менеджер отчетов", "Report:Manager"},
    {"buttonOrderRegister", "Реестр платежных поручений", "Report:Browse:VE:Reestr"},
    {"buttonRequestRegister", "Реестр платежных требований", "Report:Browse:TR:Reestr"},
    {"buttonSettings", "Настройка программы", "Set:Blank"},
};

class LauncherTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Every button's window stands in as a window that stays open.
        for (const Button& b : kButtons) {
            const QString procedure = QString::fromUtf8(b.procedure);
            registerProcedure(procedure, [this, procedure] {
                // Runs on the thread that the press started, so the logged number and stack size
                // belong to the new window and not to the panel.
                started_[procedure].push_back({currentThread(), stackSizeOf(currentThread())});
                Window w([](QWidget*) {}, procedure);
                // The loop body has nothing to do; waiting for events is what keeps the procedure
                // from returning, and so its thread alive, until the window closes.
                for (const Event& e : w.events()) (void)e;
            });
        }
        panel_ = test::runOnNewThread(Toolbar);
    }
    void TearDown() override {
        for (int t : liveThreads()) post(Event::CloseDown, QString(), t);
        test::runUntil([] { return liveThreadCount() == 0; });
        for (const Button& b : kButtons) registerProcedure(QString::fromUtf8(b.procedure), [] {});
    }

    struct Start {
        int thread;
        int stack;
    };
    test::ShellData data_;
    // Keyed by procedure name, with one entry for each start in the order of starting, so a second
    // press shows up as a second element.
    std::map<QString, std::vector<Start>> started_;
    int panel_ = 0;
};

TEST_F(LauncherTest, EachButtonStartsItsWindowOnANewThread) {
    Window* panel = test::findWindow("_Toolbar");
    ASSERT_NE(panel, nullptr);
    // Starting with the panel's own thread makes a window opened on that thread show up as a
    // missing element in the final count.
    std::set<int> threads{panel_};
    for (const Button& b : kButtons) {
        auto* button = panel->control<QToolButton>(b.name);
        ASSERT_NE(button, nullptr) << b.name;
        EXPECT_EQ(button->toolTip(), QString::fromUtf8(b.tip));
        EXPECT_FALSE(button->icon().isNull()) << b.name;
        test::press(b.name);
        const auto& starts = started_[QString::fromUtf8(b.procedure)];
        // Looking up a name that was never started creates an empty list, so a dead button fails
        // here, before starts[0] is read.
        ASSERT_EQ(starts.size(), 1u) << b.name;
        EXPECT_EQ(starts[0].stack, 25000);
        threads.insert(starts[0].thread);
    }
    // A set drops duplicates: eight buttons and the panel give 9 only when no two share a thread.
    EXPECT_EQ(threads.size(), std::size(kButtons) + 1);  // all apart, and apart from the panel
    EXPECT_TRUE(threadAlive(panel_));
}

TEST_F(LauncherTest, PressingTwiceOpensTwoIndependentWindows) {
    test::press("buttonCurrencies");
    test::press("buttonCurrencies");
    const auto& starts = started_["browse:val"];
    ASSERT_EQ(starts.size(), 2u);
    EXPECT_NE(starts[0].thread, starts[1].thread);
    EXPECT_EQ(Window::openWindows(starts[0].thread).size(), 1);
    EXPECT_EQ(Window::openWindows(starts[1].thread).size(), 1);
}

TEST(Launcher, PanelReopensWhereItWasLeft) {
    test::ShellData data;
    QMdiArea area;
    area.resize(800, 600);
    area.show();
    setMdiArea(&area);
    const int first = test::runOnNewThread(Toolbar);
    Window* panel = test::findWindow("_Toolbar");
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(panel->geometry().topLeft(), QPoint(0, 0));
    panel->move(QPoint(120, 40));
    // Closing the panel is what stores its position, so the thread must be gone before the layout
    // file is read.
    post(Event::CloseRequest, QString(), first);
    test::runUntilIdle();
    ASSERT_FALSE(threadAlive(first));
    EXPECT_EQ(getIni(u"_Toolbar", u"XPosit", u"", LayoutIniPath), "120");

    const int second = test::runOnNewThread(Toolbar);
    panel = test::findWindow("_Toolbar");
    ASSERT_NE(panel, nullptr);
    // Only XPosit was read from the file; the 40 here shows that the vertical position was kept as
    // well.
    EXPECT_EQ(panel->geometry().topLeft(), QPoint(120, 40));
    post(Event::CloseRequest, QString(), second);
    test::runUntilIdle();
    // The area is a local variable, so the shared pointer to it is cleared before it goes out of
    // scope.
    setMdiArea(nullptr);
}

TEST(Splash, ShowsNameAndBuildAndClosesOnAClickOrItsTimer) {
    test::ShellData data;
    struct Case {
        const char* how;
    } cases[] = {{"left"}, {"right"}, {"double"}, {"timer"}};
    for (const Case& c : cases) {
        bool returned = false;
        const int thread = test::runOnNewThread([&] {
            Splash();
            returned = true;
        });
        Window* splash = test::activeWindow();
        ASSERT_NE(splash, nullptr);
        EXPECT_EQ(splash->timer(), 10000);
        EXPECT_EQ(splash->text("productName"), "«Зорвел!!!»");
        EXPECT_EQ(splash->text("version"), "3.0434");
        EXPECT_EQ(splash->text("buildWord"), "32 bit");
        EXPECT_TRUE(splash->text("buildDate").contains("2001"));
        // Its picture and, below the panel, its background are drawn.
        const auto* picture = splash->widget()->findChild<QLabel*>(QStringLiteral("picture"));
        ASSERT_NE(picture, nullptr);
        EXPECT_EQ(picture->pixmap().size(), QSize(120, 99));
        const QImage shot = splash->widget()->grab().toImage();
        // Samples the middle column three rows above the bottom edge; a colour equal to the plain
        // window colour would mean that no background was painted there.
        EXPECT_NE(shot.pixelColor(shot.width() / 2, shot.height() - 3),
                  splash->widget()->palette().color(QPalette::Window));
        const QString how = c.how;
        if (how == "left")
            test::click("picture");
        else if (how == "right")
            test::click("picture", Qt::RightButton);
        else if (how == "double")
            test::click("productName", Qt::LeftButton, true);
        else {
            // Posting the event directly tests the timer's effect without waiting for the interval
            // to pass.
            splash->post(Event::Timer);
            test::runUntilIdle();
        }
        // The flag shows that Splash() itself came back, and the next check that its thread ended
        // too.
        EXPECT_TRUE(returned) << c.how;
        EXPECT_FALSE(threadAlive(thread)) << c.how;
    }
}

}  // namespace
}  // namespace vesk
