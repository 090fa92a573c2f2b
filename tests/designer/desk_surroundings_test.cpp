#include <gtest/gtest.h>

#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenuBar>
#include <QPushButton>
#include <QTest>
#include <QVBoxLayout>
#include <stdexcept>

#include "designer/designer_frame.h"
#include "designer/designer_overlay.h"
#include "designer/desk_top.h"
#include "designer_fixture.h"
#include "platform/fiber/scheduler.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/window.h"
#include "reports/model/report_formatter.h"
#include "support/answers.h"
#include "support/driver.h"

namespace vesk {
namespace {

using test::Answers;

// A child window of the program: a list with a button, counting what
// reaches it.
struct Other {
    int thread = 0;
    int clicks = 0;
    int closeRequests = 0;
    bool ended = false;
    Window* window() const {
        const QList<Window*> open = Window::openWindows(thread);
        return open.isEmpty() ? nullptr : open.first();
    }
    QMdiSubWindow* sub() const {
        return window() ? qobject_cast<QMdiSubWindow*>(window()->frameWidget()) : nullptr;
    }
    QPushButton* button() const {
        return window() ? window()->control<QPushButton>(QStringLiteral("list")) : nullptr;
    }
};

class DeskSurroundingsTest : public test::DeskTopTestBase<> {
protected:
    void TearDown() override {
        if (desk()) {
            f.MODIFIEDFLAG = 0;
            test::closeWindow(desk());
        }
        for (Other* o : {&a, &b, &d})
            if (o->thread && threadAlive(o->thread))
                post(Event::CloseRequest, QString(), o->thread);
        test::runUntilIdle();
        setMdiArea(nullptr);
        DesignerTest::TearDown();
    }

    // The program's frame with its MDI area, as the main frame sets it up.
    void makeFrame() {
        frame = std::make_unique<QMainWindow>();
        area = new QMdiArea;
        area->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
        area->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
        frame->setCentralWidget(area);
        frame->setWindowTitle(QStringLiteral("Зорвел!!!"));
        frame->resize(900, 700);
        frame->show();
        setMdiArea(area);
    }
    // A list on a thread of its own at `where`; its "design" button opens
    // the designer on the list's own thread, as a document list's print does.
    void openOther(Other& o, const QString& name, QRect where, bool maximized = false) {
        o.thread = test::runOnNewThread([this, &o, name, where, maximized] {
            Window w(
                [](QWidget* root) {
                    auto* layout = new QVBoxLayout(root);
                    auto* list = new QPushButton(QStringLiteral("Список"), root);
                    list->setObjectName(QStringLiteral("list"));
                    layout->addWidget(list);
                },
                name);
            w.setCaption(name);
            w.open();
            w.setGeometry(where);
            if (maximized) w.setMaximized(true);
            for (const Event& e : w.events()) {
                if (e.is(Event::Accepted, QStringLiteral("list"))) ++o.clicks;
                if (e.is(Event::Accepted, QStringLiteral("design"))) DeskTop(f);
                if (e.is(Event::CloseRequest)) ++o.closeRequests;
            }
            o.ended = true;
        });
    }
    void openDesignerOn(const Other& o) {
        post(Event(Event::Accepted, QStringLiteral("design")), o.thread);
        ASSERT_TRUE(test::runUntil([] { return desk() != nullptr; }));
    }
    void openDesigner() { open(); }
    static QMdiSubWindow* deskSub() {
        return desk() ? qobject_cast<QMdiSubWindow*>(desk()->frameWidget()) : nullptr;
    }
    static bool waitShown() {
        for (Window* w : Window::allOpenWindows())
            if (w->name() == u"Wait...") return true;
        return false;
    }
    // Nothing of the designer is left running or remembered.
    static void expectAllCleared() {
        EXPECT_EQ(desk(), nullptr);
        EXPECT_EQ(DeskTopThread(), 0);
        EXPECT_EQ(FrameThread(), 0);
        EXPECT_EQ(OwnFrameThread(), 0);
        EXPECT_EQ(OverlayThread(), 0);
        EXPECT_EQ(CoveredArea(), QRect());
        EXPECT_EQ(designerOverlayWindow(), nullptr);
        EXPECT_EQ(designerFrameWindow(), nullptr);
        EXPECT_FALSE(waitShown());
    }

    std::unique_ptr<QMainWindow> frame;
    QMdiArea* area = nullptr;
    Other a, b, d;  // two lists of other threads, and the one the designer is opened from
};

TEST_F(DeskSurroundingsTest, TheFramesOtherWindowsAreCoveredWhileTheDeskIsOpenAndComeBackAfter) {
    makeFrame();
    openOther(a, QStringLiteral("browse:a"), QRect(-30, -20, 300, 200));
    openOther(b, QStringLiteral("browse:b"), QRect(50, 60, 320, 220));
    // The user works maximized: the list the designer is opened from is
    // the active one, so the maximized one.
    openOther(d, QStringLiteral("browse:d"), QRect(400, 300, 250, 150), true);
    ASSERT_TRUE(d.sub()->isMaximized());
    const QString caption = frame->windowTitle();
    openDesignerOn(d);

    // The overlay's first close request went to the wait window, not to the
    // desk nor to the list the designer was opened from.
    EXPECT_FALSE(waitShown());
    ASSERT_NE(deskSub(), nullptr);
    EXPECT_EQ(deskSub()->mdiArea(), area);
    EXPECT_EQ(DeskTopThread(), d.thread);

    // Moved into view and restored to normal size.
    EXPECT_FALSE(d.sub()->isMaximized());
    EXPECT_EQ(d.sub()->pos(), QPoint(400, 300));
    EXPECT_EQ(a.sub()->pos(), QPoint(0, 0));
    EXPECT_EQ(b.sub()->pos(), QPoint(50, 60));
    ASSERT_NE(OverlayThread(), 0);
    QWidget* overlay = designerOverlayWindow();
    ASSERT_NE(overlay, nullptr);
    EXPECT_EQ(CoveredArea().topLeft(), QPoint(0, 0));
    EXPECT_EQ(overlay->geometry(), CoveredArea());
    for (const Other* o : {&a, &b, &d})
        EXPECT_TRUE(overlay->geometry().contains(o->sub()->geometry()));

    // Out of reach: mouse, keyboard, Ctrl+Tab and the frame's window list.
    for (const Other* o : {&a, &b, &d}) {
        QTest::mouseClick(o->button(), Qt::LeftButton);
        QTest::keyClick(o->button(), Qt::Key_Space);
        area->setActiveSubWindow(o->sub());
        EXPECT_EQ(area->activeSubWindow(), deskSub());
    }
    area->activateNextSubWindow();
    area->activateNextSubWindow();
    EXPECT_EQ(area->activeSubWindow(), deskSub());
    QTest::mouseClick(overlay, Qt::LeftButton);
    EXPECT_EQ(area->activeSubWindow(), deskSub());
    test::runUntilIdle();
    look(frame.get(), "desk_in_program_frame");
    EXPECT_EQ(a.clicks + b.clicks + d.clicks, 0);

    // Under the overlay, the desk over it, and only the desk's property box over the desk.
    QList<QMdiSubWindow*> stack = area->subWindowList(QMdiArea::StackingOrder);
    if (Window* box = test::findWindow(QStringLiteral("PropertyBox"))) {
        EXPECT_EQ(stack.takeLast(), box->frameWidget());
    }
    const qsizetype overlayAt = stack.indexOf(overlay);
    EXPECT_EQ(stack.last(), deskSub());
    for (const Other* o : {&a, &b, &d})
        EXPECT_LT(stack.indexOf(o->sub()), overlayAt) << o->window()->name().toStdString();

    // The frame shows the designer's caption.
    EXPECT_TRUE(
        frame->windowTitle().startsWith(QStringLiteral("Редактор отчетов \"Платежное поручение\"")))
        << frame->windowTitle().toStdString();
    EXPECT_EQ(frame->windowTitle(), desk()->caption());

    test::closeWindow(desk());
    test::runUntilIdle();
    expectAllCleared();
    EXPECT_EQ(a.sub()->pos(), QPoint(-30, -20));
    EXPECT_EQ(b.sub()->pos(), QPoint(50, 60));
    EXPECT_TRUE(d.sub()->isMaximized());
    EXPECT_FALSE(b.sub()->isMaximized());
    EXPECT_EQ(frame->windowTitle(), caption);
    // The list the designer ran on goes on, never asked to close.
    EXPECT_FALSE(d.ended);
    EXPECT_EQ(d.closeRequests, 0);
    QTest::mouseClick(a.button(), Qt::LeftButton);
    test::runUntilIdle();
    EXPECT_EQ(a.clicks, 1);
}

TEST_F(DeskSurroundingsTest, WithoutOtherWindowsThereIsNoOverlayNorWaitWindow) {
    makeFrame();
    frame->setWindowTitle(QStringLiteral("Зорвел!!! - [Список]"));  // a child was maximized
    openDesigner();
    EXPECT_EQ(OverlayThread(), 0);
    EXPECT_EQ(designerOverlayWindow(), nullptr);
    EXPECT_FALSE(waitShown());
    EXPECT_EQ(frame->windowTitle(), desk()->caption());
    test::closeWindow(desk());
    expectAllCleared();
    EXPECT_EQ(frame->windowTitle(), QStringLiteral("Зорвел!!!"));
}

// Maximized in a frame with a menu bar, a child's caption is usually
// joined to the frame's: the frame keeps the designer's caption, and gets
// its own back at the end.
TEST_F(DeskSurroundingsTest, AMaximizedDeskKeepsTheDesignersCaptionInTheFrame) {
    makeFrame();
    frame->menuBar()->addMenu(QStringLiteral("&Окна"));
    openDesigner();
    deskSub()->showMaximized();
    test::runUntilIdle();
    EXPECT_EQ(frame->windowTitle(), desk()->caption());
    test::closeWindow(desk());
    test::runUntilIdle();
    expectAllCleared();
    EXPECT_EQ(frame->windowTitle(), QStringLiteral("Зорвел!!!"));
}

// The overlay has no caption: the program closes it with the close-down,
// and that closes the designer after its save question. While the
// designer stays, so does the overlay: the windows under it stay covered.
TEST_F(DeskSurroundingsTest, ClosingTheOverlayClosesTheDesignerAfterTheSaveQuestion) {
    makeFrame();
    openOther(a, QStringLiteral("browse:a"), QRect(20, 20, 300, 200));
    openDesigner();
    f.MODIFIEDFLAG = 1;
    Answers answers;
    answers.push(Button::Cancel);
    post(Event::CloseDown, QString(), OverlayThread());
    test::runUntilIdle();
    ASSERT_EQ(answers.shown().size(), 1);
    EXPECT_EQ(answers.lastShown().caption, QStringLiteral("Выход из редактора"));
    EXPECT_NE(desk(), nullptr);
    EXPECT_NE(designerOverlayWindow(), nullptr);
    QTest::mouseClick(a.button(), Qt::LeftButton);
    test::runUntilIdle();
    EXPECT_EQ(a.clicks, 0);

    answers.push(Button::No);
    post(Event::CloseDown, QString(), OverlayThread());
    test::runUntilIdle();
    EXPECT_EQ(answers.shown().size(), 2);
    expectAllCleared();
    EXPECT_EQ(a.sub()->pos(), QPoint(20, 20));
    EXPECT_EQ(a.closeRequests, 0);
}

// The box's close ends the designer alone: the list whose thread it runs
// on stays open.
TEST_F(DeskSurroundingsTest, ClosingThePropertyBoxEndsOnlyTheDesignerNotTheListItRunsOn) {
    makeFrame();
    openOther(d, QStringLiteral("browse:d"), QRect(20, 20, 300, 200));
    openDesignerOn(d);
    auto box = [] { return test::findWindow(QStringLiteral("PropertyBox")); };
    ASSERT_TRUE(test::runUntil([&] { return box() != nullptr; }));
    f.MODIFIEDFLAG = 0;
    post(Event::CloseRequest, QString(), box()->thread());
    EXPECT_TRUE(test::runUntil([&] { return desk() == nullptr && box() == nullptr; }));
    test::runUntilIdle();
    EXPECT_NE(d.window(), nullptr);
    EXPECT_FALSE(d.ended);
    EXPECT_EQ(d.closeRequests, 0);
}

TEST_F(DeskSurroundingsTest, AFrameThatCannotScrollIsStoppedAt) {
    makeFrame();
    area->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    Answers answers;
    answers.push(Button::Ignore);
    openDesigner();
    ASSERT_EQ(answers.shown().size(), 1);
    EXPECT_EQ(answers.lastShown().caption, QStringLiteral("Stop"));
    EXPECT_EQ(answers.lastShown().text,
              QStringLiteral("Application Frame window must have HVSCROLL attribute."));
    EXPECT_NE(desk(), nullptr);  // Ignore goes on
}

TEST_F(DeskSurroundingsTest, WithoutAFrameTheDeskOpensInAFrameOfItsOwn) {
    openDesigner();
    EXPECT_FALSE(waitShown());
    QWidget* own = designerFrameWindow();
    ASSERT_NE(own, nullptr);
    EXPECT_NE(OwnFrameThread(), 0);
    EXPECT_NE(OwnFrameThread(), DeskTopThread());
    EXPECT_TRUE(own->isWindow());
    ASSERT_NE(deskSub(), nullptr);
    EXPECT_EQ(deskSub()->mdiArea(), mdiArea());
    EXPECT_EQ(mdiArea()->window(), own);
    EXPECT_EQ(own->windowTitle(), desk()->caption());
    EXPECT_TRUE(own->windowTitle().startsWith(QStringLiteral("Редактор отчетов")))
        << own->windowTitle().toStdString();
    look(own, "desk_in_own_frame");

    // One designer at a time: a second one does nothing.
    const int ownThread = OwnFrameThread();
    const int second = test::runOnNewThread([this] { DeskTop(f); });
    EXPECT_FALSE(threadAlive(second));
    EXPECT_EQ(OwnFrameThread(), ownThread);
    EXPECT_EQ(designerFrameWindow(), own);
    int desks = 0;
    for (Window* w : Window::allOpenWindows())
        desks += w->name() == u"DeskTop" || w->name() == u"DesignerFrame";
    EXPECT_EQ(desks, 2);

    // Closing the own frame asks the save question; Cancel keeps everything.
    f.MODIFIEDFLAG = 1;
    Answers answers;
    answers.push(Button::Cancel);
    test::closeWindow(test::findWindow(QStringLiteral("DesignerFrame")));
    EXPECT_EQ(answers.shown().size(), 1);
    EXPECT_NE(desk(), nullptr);
    EXPECT_EQ(designerFrameWindow(), own);

    answers.push(Button::No);
    test::closeWindow(test::findWindow(QStringLiteral("DesignerFrame")));
    test::runUntilIdle();
    expectAllCleared();
    EXPECT_FALSE(threadAlive(ownThread));
    EXPECT_EQ(mdiArea(), nullptr);
}

// However the designer ends, nothing of it stays behind.
TEST_F(DeskSurroundingsTest, EveryWayOutClearsTheDesignersState) {
    enum Way { DeskClosed, FileExit, OwnFrameClosed, OverlayClosedDown };
    const struct {
        Way way;
        bool programFrame;
    } cases[] = {
        {DeskClosed, false}, {FileExit, false}, {OwnFrameClosed, false},
        {DeskClosed, true},  {FileExit, true},  {OverlayClosedDown, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message()
                     << "way " << c.way << (c.programFrame ? " in the program's frame" : ""));
        if (c.programFrame) {
            makeFrame();
            openOther(a, QStringLiteral("browse:a"), QRect(10, 10, 200, 150));
        }
        openDesigner();
        switch (c.way) {
            case DeskClosed:
                test::closeWindow(desk());
                break;
            case FileExit:
                test::choose(QStringLiteral("fileExit"));
                break;
            case OwnFrameClosed:
                test::closeWindow(test::findWindow(QStringLiteral("DesignerFrame")));
                break;
            case OverlayClosedDown:
                post(Event::CloseDown, QString(), OverlayThread());
                break;
        }
        test::runUntilIdle();
        expectAllCleared();
        EXPECT_EQ(mdiArea(), c.programFrame ? area : nullptr);
        if (c.programFrame) {
            post(Event::CloseRequest, QString(), a.thread);
            test::runUntilIdle();
            a = Other();
            setMdiArea(nullptr);
            frame.reset();
        }
    }
}

// A designer whose thread fails (here: inside its save question) leaves
// nothing behind either: the next one opens.
TEST_F(DeskSurroundingsTest, AFailureInsideTheDesignerStillPutsEverythingBack) {
    // The save question fails; the stop box that tells of it ends only that thread.
    struct Failing : Answerer {
        QStringList asked;
        Answer answer(const Question& q) override {
            asked << q.caption;
            if (asked.size() == 1) throw std::runtime_error("failed");
            return Answer{Button::Ignore};
        }
    } failing;
    makeFrame();
    openOther(a, QStringLiteral("browse:a"), QRect(-5, 10, 200, 150));
    openDesigner();
    Answerer* before = answerer();
    setAnswerer(&failing);
    f.MODIFIEDFLAG = 1;
    test::closeWindow(desk());
    test::runUntilIdle();
    setAnswerer(before);
    ASSERT_FALSE(failing.asked.isEmpty());
    EXPECT_EQ(failing.asked.first(), QStringLiteral("Выход из редактора"));
    expectAllCleared();
    EXPECT_EQ(test::findWindow(QStringLiteral("PropertyBox")), nullptr);
    EXPECT_EQ(a.sub()->pos(), QPoint(-5, 10));
    EXPECT_EQ(frame->windowTitle(), QStringLiteral("Зорвел!!!"));
    f.MODIFIEDFLAG = 0;
    openDesigner();
    EXPECT_NE(OverlayThread(), 0);
}

}  // namespace
}  // namespace vesk
