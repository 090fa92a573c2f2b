#include "designer/property_box.h"

#include <gtest/gtest.h>

#include <QPlainTextEdit>
#include <QTest>

#include "designer_fixture.h"
#include "platform/ini/ini.h"
#include "platform/ui/window.h"
#include "support/answers.h"
#include "support/driver.h"

namespace vesk {
namespace {

using test::DesignerTest;

class PropertyBoxTest : public DesignerTest {
protected:
    void SetUp() override {
        DesignerTest::SetUp();
        buildTemplate(f);
        // Band 2 must hold at least two frames, as neither index is checked. The window test shows
        // what they start with: a holds "=VES:SUMMA" with the picture "@n-15.2", b the plain text
        // "Платеж".
        const auto frames = f.FramesOf(*f.BANDS[2]);
        a = frames[0];
        b = frames[1];
        DesignedFormatter = &f;
    }
    void TearDown() override {
        // f is a member and dies with the fixture object, so the global pointer is cleared before
        // it would dangle.
        DesignedFormatter = nullptr;
        DesignerTest::TearDown();
    }
    ReportFormatter f;
    ReportFrame* a = nullptr;
    ReportFrame* b = nullptr;
};

TEST_F(PropertyBoxTest, TypingStaysWithTheFrameTheBoxWasLoadedWith) {
    PropertyBoxRules rules(&f);
    f.SELOBJECTS = {a};
    ASSERT_EQ(rules.load(), a);
    rules.contentsTyped(QStringLiteral("=VES:NOM"));
    // The designer selects another frame; the box has not been told yet.
    f.SELOBJECTS = {b};
    // The target is set by load() alone, so this text still goes to a although b is selected by
    // now.
    rules.contentsTyped(QStringLiteral("=VES:NOM + 1"));
    EXPECT_EQ(a->CONTENTS, "=VES:NOM + 1");
    EXPECT_EQ(b->CONTENTS, "Платеж");
    EXPECT_EQ(rules.load(), b);
    f.SELOBJECTS = {a, b};
    EXPECT_EQ(rules.load(), nullptr);
    // With two frames selected load() gave null, and typing then lands nowhere. b is checked
    // because it was the last frame loaded.
    rules.contentsTyped(QStringLiteral("x"));
    EXPECT_EQ(b->CONTENTS, "Платеж");
    // What was typed into the first frame is still redrawn and marks the template.
    EXPECT_TRUE(rules.tick());
    EXPECT_EQ(f.MODIFIEDFLAG, 1);
}

TEST_F(PropertyBoxTest, TheDesignerRedrawsAtMostOncePerPause) {
    PropertyBoxRules rules(&f);
    f.SELOBJECTS = {a};
    rules.load();
    EXPECT_FALSE(rules.tick());
    rules.contentsTyped(QStringLiteral("=1"));
    EXPECT_TRUE(rules.tick());
    EXPECT_EQ(f.MODIFIEDFLAG, 1);
    int redraws = 0, ticks = 0;
    // The redraw just above began a pause. Text is typed before every one of these ticks, yet
    // together they give a single redraw.
    for (; ticks < PropertyBoxRules::Pause; ++ticks) {
        rules.contentsTyped(QStringLiteral("=1") + QString::number(ticks));
        redraws += rules.tick();
    }
    EXPECT_EQ(redraws, 1);
    EXPECT_FALSE(rules.tick());
}

TEST(PropertyBoxPosition, ABoxBeyondTheScreenIsPulledBack) {
    const QRect screen(0, 0, 1000, 800);
    EXPECT_EQ(keepOnScreen(QRect(100, 100, 300, 80), screen), QRect(100, 100, 300, 80));
    // QRect::right() is left + width - 1: a box 300 wide, flush with the edge of a screen 1000
    // wide, has left 700 and right 999.
    EXPECT_EQ(keepOnScreen(QRect(1500, 100, 300, 80), screen).right(), 999 - 0);
    const QRect low = keepOnScreen(QRect(100, 900, 300, 80), screen);
    // Unmoved, the box would end at 900 + 80 - 1 = 979.
    EXPECT_LE(low.bottom(), 800);
    EXPECT_GE(low.top(), 0);
}

TEST_F(PropertyBoxTest, TheWindowEditsTheLoadedFrameAndHandsKeysOn) {
    test::Answers answers;
    int designerEvents = 0, refreshes = 0, keys = 0, closeDowns = 0;
    // The counters are captured by reference, so this thread has to end before the test returns;
    // the CloseRequest in the last steps brings that about.
    const int designer = test::runOnNewThread([&] {
        Window w([](QWidget*) {}, QStringLiteral("DeskTop"));
        for (const Event& e : w.events()) {
            ++designerEvents;
            if (e.is(Event::Accepted, PropertyBoxEvent::Refresh)) ++refreshes;
            if (e.is(Event::Accepted, PropertyBoxEvent::DeskKey)) ++keys;
            if (e.is(Event::CloseDown)) {
                ++closeDowns;
                // Refusing keeps this window and its loop running past the user's close, which the
                // later steps rely on.
                w.refuseClose();
            }
        }
    });
    f.SELOBJECTS = {a};
    const int box = test::runOnNewThread([&] { PropertyBox(designer); });
    test::runUntilIdle();
    Window* w = test::findWindow("PropertyBox");
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->text("contents"), "=VES:SUMMA");
    EXPECT_EQ(w->text("picture"), "@n-15.2");
    EXPECT_TRUE(w->enabled("contents"));
    auto* contents = w->control<QPlainTextEdit>("contents");
    contents->moveCursor(QTextCursor::End);
    QTest::keyClicks(contents, " * 2");
    // The designer selects the other frame before the box redraws.
    f.SELOBJECTS = {b};
    // Load makes the box take up the present selection. What was typed before has to be in a
    // already, because the box shows b from here on.
    post(Event(Event::Accepted, PropertyBoxEvent::Load), box);
    test::runUntilIdle();
    EXPECT_EQ(a->CONTENTS, "=VES:SUMMA * 2");
    EXPECT_EQ(b->CONTENTS, "Платеж");
    EXPECT_EQ(w->text("contents"), "Платеж");
    // Waits for the counter instead of an idle loop, so the check does not depend on when the box
    // sends its refresh.
    EXPECT_TRUE(test::runUntil([&] { return refreshes > 0; }));
    EXPECT_EQ(f.MODIFIEDFLAG, 1);
    EXPECT_EQ(b->CONTENTS, "Платеж");
    look(w->frameWidget(), "property_box");

    test::pressKey("contents", Qt::Key_S, Qt::ControlModifier);
    // The key combination travels in two parts: the DeskKey event tells the designer that there is
    // one, and ForwardedKey holds its code.
    EXPECT_EQ(keys, 1);
    EXPECT_EQ(ForwardedKey, Key::code(Qt::Key_S, Qt::ControlModifier));
    test::pressKey("contents", Qt::Key_Escape);
    EXPECT_TRUE(w->isOpen());

    // Nothing selected, or several frames: blank and disabled.
    f.SELOBJECTS = {a, b};
    post(Event(Event::Accepted, PropertyBoxEvent::Load), box);
    test::runUntilIdle();
    EXPECT_EQ(w->text("contents"), "");
    EXPECT_FALSE(w->enabled("contents"));

    // The user's close ends the designer, not the box.
    test::closeWindow(w);
    EXPECT_EQ(closeDowns, 1);
    EXPECT_TRUE(w->isOpen());
    // Moved first, so that the position stored at closing is one the test chose: 140, and not the
    // "0" passed with the lookup.
    w->move(QPoint(140, 120));
    post(Event(Event::Accepted, PropertyBoxEvent::Close), box);
    test::runUntilIdle();
    EXPECT_EQ(test::findWindow("PropertyBox"), nullptr);
    EXPECT_EQ(getIni(u"KeladReportBuilder", u"PropertyBoxXpos", u"0", userProfileFile()), "140");
    // The stand-in designer ends, so its thread leaves nothing behind.
    post(Event::CloseRequest, QString(), designer);
    test::runUntilIdle();
    EXPECT_TRUE(Window::openWindows(designer).isEmpty());
    EXPECT_GT(designerEvents, 0);
}

}  // namespace
}  // namespace vesk
