// Windows of several program threads: who takes input, who waits, and
// what the threads go on doing meanwhile.
#include <gmock/gmock.h>
#include <gtest/gtest-spi.h>

#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>

#include "platform/ui/dialogs.h"
#include "support/answers.h"
#include "support/threads_end.h"
#include "window_fixture.h"

namespace vesk::test {
namespace {

using Threads = Windows;

// A form called on its caller's thread: returns when its window closes.
void callForm(QStringList& log) {
    // The form lives on the caller's stack and its loop runs inside the caller's loop. "ok" breaks
    // out and logs "form ok" and "form closed"; a close from outside ends the loop by itself and
    // logs only the second. The logs below tell the two ways apart by this.
    Window form(buttons({"ok", "cancel"}, "Form"), "UPDATE:TEST");
    for (const Event& e : form.events()) {
        if (e.is(Event::Accepted, "ok")) {
            log << "form ok";
            break;
        }
    }
    log << "form closed";
}

TEST_F(Threads, AFormCalledOnItsCallersThreadReturnsOnlyWhenItCloses) {
    QStringList log;
    int listThread = runOnNewThread([&] {
        Window list(buttons({"change"}, "List"), "browse:test");
        for (const Event& e : list.events()) {
            if (e.is(Event::Accepted, "change")) {
                // The list's loop stands still inside this call, so its next event is not taken
                // before the form is done. "list goes on" must therefore follow "form closed" in
                // the log.
                callForm(log);
                log << "list goes on";
            }
            if (e.is(Event::CloseRequest)) break;
        }
    });
    int otherThread = runOnNewThread([&] {
        Window other(buttons({"other"}, "Other"), "browse:other");
        for (const Event& e : other.events())
            if (e.is(Event::Accepted, "other")) log << "other pressed";
    });

    press("change");
    // press() has returned although callForm() has not: the thread is waiting in the form's loop
    // and the test goes on.
    ASSERT_NE(findWindow("UPDATE:TEST"), nullptr);
    Window* list = findWindow("browse:test");
    EXPECT_FALSE(list->takesInput()) << "the list waits for its form";
    // The lookup passes over a window that takes no input, so a helper that depends on it cannot
    // reach the button either.
    EXPECT_EQ(findControl("change"), nullptr);
    // Passes only if press() itself reports a failure containing this text, which keeps the helper
    // from quietly pressing a blocked button.
    EXPECT_NONFATAL_FAILURE(press("change"), "no button change");

    // A real click on the list's button while the form is open does nothing.
    auto* change = list->control<QPushButton>("change");
    click("other");  // the other thread's window keeps working
    QMouseEvent down(QEvent::MouseButtonPress, QPointF(5, 5), QPointF(5, 5),
                     change->mapToGlobal(QPointF(5, 5)), Qt::LeftButton, Qt::LeftButton,
                     Qt::NoModifier);
    // Delivered straight to the button, past the lookup that refused it above. Press and release
    // together would make a click if the waiting window let them through.
    QCoreApplication::sendEvent(change, &down);
    QMouseEvent up(QEvent::MouseButtonRelease, QPointF(5, 5), QPointF(5, 5),
                   change->mapToGlobal(QPointF(5, 5)), Qt::LeftButton, Qt::NoButton,
                   Qt::NoModifier);
    QCoreApplication::sendEvent(change, &up);
    runUntilIdle();
    // The one entry is from the other thread's window. A click that got through would have opened
    // a second form or added to the log.
    EXPECT_EQ(log, QStringList{"other pressed"});

    press("ok");
    EXPECT_EQ(log, (QStringList{"other pressed", "form ok", "form closed", "list goes on"}));
    EXPECT_TRUE(list->takesInput());
    // The test's own code runs outside the program threads, and there the current thread is 0. A
    // switch back that went wrong would show here.
    EXPECT_EQ(currentThread(), 0);
    EXPECT_TRUE(threadAlive(listThread));
    EXPECT_TRUE(threadAlive(otherThread));
}

TEST_F(Threads, AMessageBoxWaitsWhileOtherThreadsRun) {
    int answer = 0;
    QStringList log;
    runOnNewThread([&] {
        // The call does not return until the box is answered, so `answer` stays 0 and the log
        // stays without "box answered" while the other thread works.
        answer = message("Удалить запись?", "Удаление", Icon::Question, Button::Yes | Button::No,
                         Button::No);
        log << "box answered";
    });
    runOnNewThread([&] {
        Window other(buttons({"other"}), "browse:other");
        for (const Event& e : other.events())
            if (e.is(Event::Accepted, "other")) log << "other pressed";
    });
    ASSERT_NE(shownMessageBox(), nullptr);
    press("other");
    EXPECT_EQ(log, QStringList{"other pressed"});
    // The button is named by its full text, with the ampersand of its mnemonic. It must come back
    // as Button::Yes, whatever the language of the caption.
    answerMessageBox("&Да");
    EXPECT_EQ(answer, Button::Yes);
    EXPECT_EQ(log, (QStringList{"other pressed", "box answered"}));
    EXPECT_EQ(shownMessageBox(), nullptr);
}

// One request to the thread has to end both loops, the inner one first: the form closes,
// callForm() returns into the list's loop, and that ends too. "form ok" is missing because nobody
// pressed it.
TEST_F(Threads, ACloseRequestPostedToAThreadClosesItsWindows) {
    QStringList log;
    int withWindows = runOnNewThread([&] {
        Window list(buttons({"change"}), "browse:test");
        for (const Event& e : list.events()) {
            if (e.is(Event::Accepted, "change")) callForm(log);
        }
        log << "list closed";
    });
    bool go = false;
    // This thread has no window to close. It waits for `go` alone, and the request sent to it must
    // neither end it nor count as an answer.
    int withoutWindow = runOnNewThread([&] { waitUntil([&] { return go; }); });

    press("change");  // the list's form is open on the same thread
    post(Event::CloseRequest, {}, withWindows);
    post(Event::CloseRequest, {}, withoutWindow);  // ignored
    runUntilIdle();
    EXPECT_EQ(log, (QStringList{"form closed", "list closed"}))
        << "every window on the thread closes";
    EXPECT_FALSE(threadAlive(withWindows));
    EXPECT_TRUE(threadAlive(withoutWindow));
    // Set before the wake, as the thread tests its condition again when woken and would go on
    // waiting if it were still false. The lambda holds `go` by reference, so the thread must
    // finish inside the test.
    go = true;
    wake(withoutWindow);
    runUntilIdle();
}

TEST_F(Threads, ARefusedCloseKeepsTheWindowOpen) {
    int asked = 0;
    runOnNewThread([&] {
        Window w(buttons({"x"}), "Main");
        for (const Event& e : w.events()) {
            // Only close requests are counted. The first makes `asked` 1 and is refused; the
            // second makes it 2, is let through, and the loop ends.
            if (e.is(Event::CloseRequest) && ++asked == 1) w.refuseClose();  // not yet
        }
    });
    closeWindow();
    EXPECT_EQ(asked, 1);
    // The refused window must still be found, or there would be nothing for the second close to
    // act on.
    ASSERT_NE(findWindow("Main"), nullptr);
    closeWindow();
    EXPECT_EQ(asked, 2);
    EXPECT_EQ(findWindow("Main"), nullptr);
}

TEST_F(Threads, CloseDownReachesEveryWindowAndTheProgramEnds) {
    QStringList log;
    for (const char* name : {"a", "b"})
        runOnNewThread([&log, name] {
            Window w(buttons({"x"}), name);
            for (const Event& e : w.events())
                if (e.is(Event::CloseDown)) log << QStringLiteral("%1 closes down").arg(name);
        });
    requestShutdown();
    runUntilIdle();
    EXPECT_EQ(log, (QStringList{"a closes down", "b closes down"}));
    EXPECT_EQ(liveThreadCount(), 0);
}

// What a test leaves waiting is ended at its end, as at program end: a
// list under its form, a window that opens another on its way out.
TEST_F(Threads, ThreadsLeftWaitingAreClosedDownToTheirEnd) {
    QStringList log;
    runOnNewThread([&] {
        Window list(buttons({"change"}), "browse:test");
        for (const Event& e : list.events())
            if (e.is(Event::Accepted, "change")) callForm(log);
        log << "list closed";
    });
    press("change");
    // The first window's loop ends when the threads are being ended, and only then does the second
    // window open. Closing the windows open at the start would not be enough; the one that comes
    // later has to be closed as well.
    runOnNewThread([&] {
        {
            Window w(buttons({"x"}), "first");
            for (const Event& e : w.events()) (void)e;
        }
        Window last(buttons({"y"}), "opened on the way out");
        for (const Event& e : last.events()) (void)e;
        log << "second closed";
    });

    // The result lists the threads that are still there, so an empty list means that all of them
    // ended.
    EXPECT_EQ(endProgramThreads(), QStringList());
    EXPECT_EQ(log, (QStringList{"form closed", "list closed", "second closed"}));
    EXPECT_EQ(liveThreadCount(), 0);
    EXPECT_TRUE(Window::allOpenWindows().isEmpty());
}

TEST_F(Threads, AThreadThatWillNotEndIsNamedWithItsWindows) {
    bool mayEnd = false;
    const int stubborn = runOnNewThread([&] {
        Window w(buttons({"x"}), "stubborn");
        // Refuses on every event and not just on a close request, so the window stays however it
        // is asked while `mayEnd` is false.
        for ([[maybe_unused]] const Event& e : w.events())
            if (!mayEnd) w.refuseClose();
    });

    const QStringList left = endProgramThreads(3);
    ASSERT_EQ(left.size(), 1);
    // The space after the number keeps thread 1 from matching a text about thread 12. The window's
    // name is expected in quotes.
    EXPECT_THAT(
        left[0].toStdString(),
        ::testing::AllOf(
            ::testing::HasSubstr(QStringLiteral("program thread %1 ").arg(stubborn).toStdString()),
            ::testing::HasSubstr("\"stubborn\"")));
    // Lets the thread go before the test returns, since its lambda reads this variable by
    // reference.
    mayEnd = true;
    EXPECT_EQ(endProgramThreads(), QStringList());
    EXPECT_FALSE(threadAlive(stubborn));
}

TEST_F(Threads, ChildWindowsOpenInTheFramesArea) {
    QMainWindow frame;
    auto* area = new QMdiArea;
    frame.setCentralWidget(area);
    frame.show();
    // From here on new windows open inside this area. It belongs to a frame on the test's stack,
    // so the setting is taken back at the end, before the frame is destroyed.
    setMdiArea(area);
    runOnNewThread([&] {
        Window list(buttons({"x"}), "browse:test");
        for (const Event& e : list.events()) (void)e;
    });
    Window* list = findWindow("browse:test");
    ASSERT_NE(list, nullptr);
    // In the area a window's outer frame is a QMdiSubWindow; the cast gives null for any other
    // kind of widget.
    EXPECT_NE(qobject_cast<QMdiSubWindow*>(list->frameWidget()), nullptr);
    EXPECT_EQ(area->subWindowList().size(), 1);

    // A box of that thread is a separate window over the frame.
    runOnNewThread([] { message("Текст", "Заголовок"); });
    QWidget* box = shownMessageBox();
    ASSERT_NE(box, nullptr);
    // Top level, so the box is not one of the area's sub windows and the area cannot clip it.
    EXPECT_TRUE(box->isWindow());
    answerMessageBox("OK");

    closeWindow(list);
    runUntilIdle();
    EXPECT_TRUE(area->subWindowList().isEmpty()) << "a closed window leaves the area";
    setMdiArea(nullptr);
}

// A window opened over a maximized one and closed again leaves it maximized,
// as the user left it.
TEST_F(Threads, AMaximizedWindowStaysMaximizedAfterAWindowOverItCloses) {
    QMainWindow frame;
    auto* area = new QMdiArea;
    frame.setCentralWidget(area);
    frame.resize(800, 600);
    frame.show();
    setMdiArea(area);
    runOnNewThread([&] {
        Window desk(buttons({"show"}), "desk");
        for (const Event& e : desk.events())
            if (e.is(Event::Accepted, QStringLiteral("show"))) {
                // Opened inside the loop of `desk`, which therefore waits until the preview has
                // closed and then goes on with its next event.
                Window preview(buttons({"x"}), "preview");
                for (const Event& p : preview.events()) (void)p;
            }
    });
    Window* desk = findWindow("desk");
    ASSERT_NE(desk, nullptr);
    auto* sub = qobject_cast<QMdiSubWindow*>(desk->frameWidget());
    // Done on the sub window itself, as a user would do it, and not through
    // Window::setMaximized().
    sub->showMaximized();
    post(Event(Event::Accepted, QStringLiteral("show")), desk->thread());
    // post() only queues the event, so the test runs the program until the preview is really there
    // before closing it.
    ASSERT_TRUE(runUntil([] { return findWindow("preview") != nullptr; }));
    closeWindow(findWindow("preview"));
    runUntilIdle();
    EXPECT_TRUE(sub->isMaximized());
    // The activation must return to `desk` as well, not just its size.
    EXPECT_EQ(area->activeSubWindow(), sub);

    // One that was not maximized stays as it was.
    sub->showNormal();
    // The same steps again with a normal window. They would fail if closing the preview maximized
    // the window beneath in every case.
    post(Event(Event::Accepted, QStringLiteral("show")), desk->thread());
    ASSERT_TRUE(runUntil([] { return findWindow("preview") != nullptr; }));
    closeWindow(findWindow("preview"));
    runUntilIdle();
    EXPECT_FALSE(sub->isMaximized());
    // The windows are closed while the area is still set and the frame still exists.
    requestShutdown();
    runUntilIdle();
    setMdiArea(nullptr);
}

TEST_F(Threads, AWindowLearnsWhenItGainsAndLosesTheFocus) {
    QMainWindow frame;
    auto* area = new QMdiArea;
    frame.setCentralWidget(area);
    frame.show();
    setMdiArea(area);
    QStringList log;
    for (const char* name : {"a", "b"})
        runOnNewThread([&log, name] {
            Window w(buttons({"x"}), name);
            for (const Event& e : w.events()) {
                if (e.is(Event::GainedFocus)) log << QStringLiteral("%1 gained").arg(name);
                if (e.is(Event::LostFocus)) log << QStringLiteral("%1 lost").arg(name);
            }
        });
    // Drops what opening the two windows logged. "b" was opened last and so has the focus now.
    log.clear();
    activate(findWindow("a"));
    // The window that loses the focus hears of it first. Both events have already been handled
    // when activate() returns, as nothing is run in between.
    EXPECT_EQ(log, (QStringList{"b lost", "a gained"}));
    log.clear();
    activate(findWindow("b"));
    EXPECT_EQ(log, (QStringList{"a lost", "b gained"}));
    requestShutdown();
    runUntilIdle();
    setMdiArea(nullptr);
}

TEST_F(Threads, ChildWindowsOutliveTheFrameUntilTheyClose) {
    runOnNewThread([] {
        auto* main = new QMainWindow;
        auto* area = new QMdiArea;
        main->setCentralWidget(area);
        Window frame(main, "Main");
        // The frame is opened before its area is handed over, so that it is on screen when child
        // windows begin to use the area.
        frame.open();
        setMdiArea(area);
        for (const Event& e : frame.events()) (void)e;
    });
    QRect seen;
    QString caption;
    runOnNewThread([&] {
        Window list(buttons({"x"}), "browse:test");
        list.setCaption("Платежные поручения");
        for (const Event& e : list.events()) {
            if (e.is(Event::CloseDown)) {
                // Read while handling CloseDown, after the frame has gone. The child must still
                // have its own geometry and caption then, not an empty rectangle.
                seen = list.geometry();  // what the window saves as it closes
                caption = list.caption();
            }
        }
    });
    closeWindow(findWindow("Main"));
    // The frame's thread has ended with its window, and the one left is the child's.
    EXPECT_EQ(liveThreadCount(), 1);
    requestShutdown();
    runUntilIdle();
    EXPECT_FALSE(seen.isEmpty());
    EXPECT_EQ(caption, "Платежные поручения");
    EXPECT_EQ(mdiArea(), nullptr) << "the frame's area went with the frame";
    setMdiArea(nullptr);
}

TEST_F(Threads, AThreadThatEndsLeavesNoWindowOpen) {
    runOnNewThread([] {
        auto* leaked = new Window(buttons({"x"}), "leaked");
        // Opened but never given an event loop or deleted, so the thread's function returns with
        // the window still open. The end of the thread has to take it out of the open windows.
        leaked->open();
    });
    EXPECT_TRUE(Window::allOpenWindows().isEmpty());
}

TEST_F(Threads, AnErrorInAThreadIsShownInTheStopBoxAndEndsThatThread) {
    Answers answers;
    // Queued before the error happens, because the box is shown and answered while press("go") is
    // still running.
    answers.push(Button::Ignore);
    bool after = false;
    int t = runOnNewThread([&] {
        Window w(buttons({"go"}), "failing");
        for (const Event& e : w.events())
            if (e.is(Event::Accepted, "go")) throw std::runtime_error("Файл занят");
        // Not reached: the exception leaves the loop and the lambda, destroying `w` on its way,
        // and ends this thread without reaching the test.
        after = true;
    });
    press("go");
    EXPECT_FALSE(threadAlive(t));
    EXPECT_FALSE(after);
    EXPECT_EQ(answers.lastShown().caption, "Stop");
    // The text in the box is the exception's own message, unchanged.
    EXPECT_EQ(answers.lastShown().text, "Файл занят");
    EXPECT_TRUE(Window::allOpenWindows().isEmpty());
}

}  // namespace
}  // namespace vesk::test
