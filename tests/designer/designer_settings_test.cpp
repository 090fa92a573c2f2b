/*
 * Checks the designer's settings, its language-dependent texts and the overlay that blocks the
 * other windows of the frame. The settings tests go through the user profile file and the global
 * ReportLanguage, which must be set before ReadMetricsSetting or SetDeskTexts runs. The overlay
 * tests build an MDI area with two other windows and a desk, first with OverlayGuard alone and
 * then with DesignerOverlay running on its own thread and sending close requests to a designer's
 * thread.
 */
#include "designer/designer_settings.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QPushButton>
#include <QTest>

#include "designer/designer_overlay.h"
#include "designer_fixture.h"
#include "platform/ini/ini.h"
#include "platform/ui/window.h"
#include "support/driver.h"

namespace vesk {
namespace {

using test::DesignerTest;

class DesignerSettingsTest : public DesignerTest {};

TEST_F(DesignerSettingsTest, MetricsIsYesOrNoInAnyCaseElseTheLanguagesDefault) {
    struct Case {
        const char* language;
        const char* stored;  // null: no key
        bool metric;
        // Text in the file after the read: a valid value keeps its spelling, such as NO, while a
        // missing or unknown one is replaced by the default, so 1 becomes Yes in Russian and No in
        // English.
        const char* after;
    } cases[] = {
        {"Russian", nullptr, true, "Yes"},   {"Russian", "yes", true, "yes"},
        {"Russian", "NO", false, "NO"},      {"Russian", "1", true, "Yes"},
        {"English", "1", false, "No"},       {"English", nullptr, false, "No"},
        {"English", " Yes ", true, " Yes "}, {"Russian", "", true, "Yes"},
    };
    for (const Case& c : cases) {
        const QString file = userProfileFile();
        // Without this the null cases would read the value left by the case before.
        deleteIniKey(u"KeladReportBuilder", u"Metrics", file);
        if (c.stored)
            putIni(u"KeladReportBuilder", u"Metrics", QString::fromLatin1(c.stored), file);
        ReportLanguage = QString::fromLatin1(c.language);
        EXPECT_EQ(ReadMetricsSetting(), c.metric)
            << c.language << " " << (c.stored ? c.stored : "-");
        EXPECT_EQ(getIni(u"KeladReportBuilder", u"Metrics", u"?", file).trimmed(),
                  QString::fromLatin1(c.after).trimmed())
            << c.language << " " << (c.stored ? c.stored : "-");
    }
}

TEST_F(DesignerSettingsTest, SettingsDefaultToShownAndAreWrittenBack) {
    DesignerSettings s;
    // Start from false so that true afterwards can come only from read().
    s.ShowPropertyBox = s.ShowMask = false;
    s.read();
    EXPECT_TRUE(s.ShowPropertyBox);
    EXPECT_TRUE(s.ShowMask);
    s.ShowMask = false;
    s.MetricUnits = false;
    s.write();
    DesignerSettings again;
    again.read();
    EXPECT_TRUE(again.ShowPropertyBox);
    EXPECT_FALSE(again.ShowMask);
    EXPECT_FALSE(again.MetricUnits);
}

TEST_F(DesignerSettingsTest, DeskTextsFollowTheLanguage) {
    ReportLanguage = QStringLiteral("English");
    // The captions start in Russian, so the English ones can come only from SetDeskTexts; the
    // object names are what the checks below look the items up by.
    Window desk(
        [](QWidget* root) {
            auto* menu = new QMenu(QStringLiteral("Файл"), root);
            menu->setObjectName(QStringLiteral("menuFile"));
            auto* open = menu->addAction(QStringLiteral("Открыть"));
            open->setObjectName(QStringLiteral("fileOpen"));
            auto* tool = new QPushButton(root);
            tool->setObjectName(QStringLiteral("toolCut"));
        },
        QStringLiteral("DeskTop"));
    SetDeskTexts(desk);
    EXPECT_EQ(desk.control<QMenu>("menuFile")->title(), "&File");
    EXPECT_EQ(desk.action("fileOpen")->text(), "&Open");
    EXPECT_EQ(desk.control("toolCut")->toolTip(), "Cut frame");
    EXPECT_FALSE(Designer.MetricUnits);
}

// Other child windows of the frame stay out of reach while the overlay is up.
class DesignerOverlayTest : public DesignerTest {
protected:
    void SetUp() override {
        DesignerTest::SetUp();
        frame.resize(800, 600);
        setMdiArea(&frame);
        // A reference to the pointer, so that the loop fills others itself.
        for (QMdiSubWindow*& sub : others) {
            auto* w = new QWidget;
            auto* button = new QPushButton(QStringLiteral("Список"), w);
            QObject::connect(button, &QPushButton::clicked, [this] { ++clicks; });
            sub = frame.addSubWindow(w);
            sub->setGeometry(10, 10, 300, 200);
            sub->show();
        }
        desk = frame.addSubWindow(new QWidget);
        desk->setGeometry(100, 100, 400, 300);
        desk->show();
        frame.show();
        frame.setActiveSubWindow(desk);
    }
    void TearDown() override {
        // Cleared before frame is destroyed along with the fixture.
        setMdiArea(nullptr);
        DesignerTest::TearDown();
    }
    QMdiArea frame;
    QMdiSubWindow* others[2] = {};
    QMdiSubWindow* desk = nullptr;
    int clicks = 0;
};

TEST_F(DesignerOverlayTest, KeyboardWindowListAndMouseDoNotReachCoveredWindows) {
    OverlayGuard guard(&frame, {others[0], others[1]});
    frame.activateNextSubWindow();  // what Ctrl+Tab does
    EXPECT_EQ(frame.activeSubWindow(), desk);
    QTest::keyClick(desk->widget(), Qt::Key_Tab, Qt::ControlModifier);
    EXPECT_EQ(frame.activeSubWindow(), desk);
    frame.setActiveSubWindow(others[0]);  // chosen in the frame's window list
    EXPECT_EQ(frame.activeSubWindow(), desk);
    auto* button = others[1]->widget()->findChild<QPushButton*>();
    // QTest delivers events straight to the button, whatever lies over it, so only the guard can
    // keep clicks at 0.
    QTest::mouseClick(button, Qt::LeftButton);
    QTest::keyClick(button, Qt::Key_Space);
    EXPECT_EQ(clicks, 0);
    EXPECT_TRUE(guard.covered(button));
    EXPECT_FALSE(guard.covered(desk->widget()));
}

// The guard dies at the end of its block, and the blocking ends with it.
TEST_F(DesignerOverlayTest, WithoutTheGuardTheyAreReachable) {
    { OverlayGuard guard(&frame, {others[0], others[1]}); }
    frame.setActiveSubWindow(others[0]);
    EXPECT_EQ(frame.activeSubWindow(), others[0]);
    QTest::mouseClick(others[0]->widget()->findChild<QPushButton*>(), Qt::LeftButton);
    EXPECT_EQ(clicks, 1);
}

TEST_F(DesignerOverlayTest, TheOverlayTellsTheDesignerAndClosesOnRequest) {
    int closeRequests = 0;
    bool finished = false;
    // Plays the designer: it refuses and counts close requests until finished is set. The lambda
    // refers to locals of the test, so the thread must end before the test returns.
    const int designer = test::runOnNewThread([&] {
        Window w([](QWidget*) {}, QStringLiteral("Wait"));
        for (const Event& e : w.events())
            if (e.is(Event::CloseRequest)) {
                if (finished) break;
                ++closeRequests;
                w.refuseClose();
            }
    });
    const int overlay =
        test::runOnNewThread([&] { DesignerOverlay(QRect(10, 10, 300, 200), designer); });
    test::runUntilIdle();
    EXPECT_EQ(closeRequests, 1);
    ASSERT_NE(designerOverlayWindow(), nullptr);
    EXPECT_EQ(designerOverlayWindow()->geometry(), QRect(10, 10, 300, 200));
    look(&frame, "designer_overlay");
    // CloseDown only passes a close request on, so the count rises to 2 and the overlay stays
    // because the designer refused; the CloseRequest after it ends the overlay itself.
    post(Event::CloseDown, QString(), overlay);
    test::runUntilIdle();
    EXPECT_EQ(closeRequests, 2);
    EXPECT_NE(designerOverlayWindow(), nullptr);
    post(Event::CloseRequest, QString(), overlay);
    test::runUntilIdle();
    EXPECT_EQ(designerOverlayWindow(), nullptr);
    // The stand-in designer ends, so its thread leaves nothing behind.
    finished = true;
    // finished is already true here; otherwise the loop would refuse this request as well.
    post(Event::CloseRequest, QString(), designer);
    test::runUntilIdle();
    EXPECT_TRUE(Window::openWindows(designer).isEmpty());
}

}  // namespace
}  // namespace vesk
