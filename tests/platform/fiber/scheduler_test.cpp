/*
 * Checks the cooperative threads: each runs on a stack of its own until it waits, yields or ends,
 * and only then does other code go on. A test starts threads, sets the flags they wait for, wakes
 * them and calls drain(), which stands in for the event loop. Code outside a started thread counts
 * as thread 0. Threads hold references to locals of their test, so they have to end before the
 * test body returns. The fixture then asks for close-down and checks that no thread is left.
 * Ending the whole program is tried in a child process.
 */
#include "platform/fiber/scheduler.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTimer>
#include <stdexcept>

#include "platform/fiber/procedures.h"
#include "platform/fiber/thread_local.h"

namespace vesk {
namespace {

// Runs posted events and woken threads until nothing is left.
void drain() {
    // Events can wake threads and threads can post events, so one idle round isn't proof of rest:
    // two in a row are needed. The cap of 10000 rounds lets a test that never settles fail instead
    // of hang.
    for (int quiet = 0, round = 0; quiet < 2 && round < 10000; ++round) {
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents();
        bool ran = runReadyThreads();
        quiet = (ran || anyThreadReady()) ? 0 : quiet + 1;
    }
}

// A thread that waits until `go` is set.
std::function<void()> waiter(bool& go) {
    // Setting `go` isn't enough, as the condition is looked at again only when the thread is
    // woken. Close-down doesn't end this wait either, so a test has to set `go` and wake the
    // thread while `go` still exists.
    return [&go] { waitUntil([&go] { return go; }); };
}

class Threads : public ::testing::Test {
protected:
    // Runs after the test body, when its locals are gone.
    void TearDown() override {
        // Every test leaves the scheduler empty for the next one.
        requestShutdown();
        drain();
        EXPECT_EQ(liveThreadCount(), 0) << "a test left threads running";
    }
};

// Threads here end on close-down when they have nothing else to wait for.
void waitForCloseDown() {
    waitUntil([] { return closeDownRequested(); });
}

// Counts destructor calls in a static, since the object can't be asked once it is gone. A test
// sets the count to 0 before it relies on it.
struct Counted {
    static int destroyed;
    int value = 0;
    ~Counted() { ++destroyed; }
};
int Counted::destroyed = 0;

// One variable for all tests, with a separate copy for each thread. Thread 0 lives on from test to
// test, so a test that changes its copy puts it back.
ThreadLocal<int> number;
ThreadLocal<Counted> counted;

TEST_F(Threads, StartRunsTheThreadAtOnceUntilItFirstWaits) {
    std::vector<QString> log;
    int t = start(
        [&] {
            log.push_back("ran");
            EXPECT_EQ(currentThread(), 1);
            waitForCloseDown();
            log.push_back("ended");
        },
        25000);
    log.push_back("returned");
    EXPECT_EQ(t, 1);
    // "ran" comes before "returned" but "ended" is missing: start() came back at the thread's
    // first wait, neither earlier nor later.
    EXPECT_EQ(log, (std::vector<QString>{"ran", "returned"}));
    EXPECT_TRUE(threadAlive(1));
    EXPECT_EQ(stackSizeOf(1), 25000);
    EXPECT_EQ(currentThread(), 0);
    requestShutdown();
    drain();
    EXPECT_EQ(log.back(), "ended");
    EXPECT_FALSE(threadAlive(1));
    // The stack size of a number without a live thread is 0.
    EXPECT_EQ(stackSizeOf(1), 0);
}

TEST_F(Threads, EachThreadHasItsOwnValues) {
    *number = 7;  // thread 0's copy
    bool goA = false, goB = false;
    int seenA = -1, seenB = -1;
    start(
        [&] {
            *number = 1;
            waitUntil([&] { return goA; });
            seenA = *number;
        },
        25000);
    start(
        [&] {
            EXPECT_EQ(*number, 0) << "a new thread starts with fresh values";
            *number = 2;
            waitUntil([&] { return goB; });
            seenB = *number;
        },
        25000);
    // Thread 2 stored its 2 while thread 1 was suspended between its write and its read. With a
    // shared value thread 1 would now see 2 instead of 1.
    goA = goB = true;
    wake(1);
    wake(2);
    drain();
    EXPECT_EQ(seenA, 1);
    EXPECT_EQ(seenB, 2);
    EXPECT_EQ(*number, 7);
    *number = 0;
}

TEST_F(Threads, ANumberIsReusedWithFreshValuesAndTheOldOnesAreDestroyed) {
    Counted::destroyed = 0;
    // The body never waits, so the thread has already ended when start() returns and its number is
    // free again.
    int first = start([] { counted->value = 42; }, 25000);
    EXPECT_EQ(first, 1);
    EXPECT_FALSE(threadAlive(1));
    EXPECT_EQ(Counted::destroyed, 1) << "the ended thread's value is destroyed with it";
    int seen = -1;
    int second = start([&] { seen = counted->value; }, 25000);
    EXPECT_EQ(second, 1);
    // The new thread has the same number but not the old value, 42.
    EXPECT_EQ(seen, 0);
}

TEST_F(Threads, TheLowestFreeNumberIsTaken) {
    bool go1 = false, go2 = false, go3 = false;
    EXPECT_EQ(start(waiter(go1), 1), 1);
    EXPECT_EQ(start(waiter(go2), 1), 2);
    EXPECT_EQ(start(waiter(go3), 1), 3);
    // Ending the middle thread leaves a gap. The next start must fill it with 2 rather than go on
    // to 4.
    go2 = true;
    wake(2);
    drain();
    EXPECT_EQ(liveThreads(), (std::vector<int>{1, 3}));
    bool go4 = false;
    EXPECT_EQ(start(waiter(go4), 1), 2);
    go1 = go3 = go4 = true;
    for (int t : liveThreads()) wake(t);
    drain();
}

TEST_F(Threads, AtMostSixtyFourLiveThreads) {
    bool go = false;
    for (int i = 1; i <= MaxThreads; ++i) ASSERT_EQ(start(waiter(go), 25000), i);
    bool ran = false;
    // 0 means that no thread was started. It can't be mistaken for a new thread, as their numbers
    // begin at 1.
    EXPECT_EQ(start([&] { ran = true; }, 25000), 0);
    EXPECT_FALSE(ran) << "nothing starts when no number is free";
    EXPECT_EQ(liveThreadCount(), MaxThreads);
    go = true;
    for (int t : liveThreads()) wake(t);
    drain();
    EXPECT_EQ(liveThreadCount(), 0);
    // Once all have ended the numbers are free again, beginning with the lowest.
    EXPECT_EQ(start([] {}, 25000), 1);
}

TEST_F(Threads, AThreadStartedByAThreadRunsBeforeTheStarterGoesOn) {
    std::vector<QString> log;
    bool go = false;
    start(
        [&] {
            int child = start(
                [&] {
                    log.push_back(QStringLiteral("child runs on %1").arg(currentThread()));
                    waitUntil([&] { return go; });
                    log.push_back("child ends");
                },
                25000);
            // The child's first wait hands control back to its starter, not to thread 0, and the
            // current thread is 1 again.
            log.push_back(
                QStringLiteral("starter got %1 and is %2").arg(child).arg(currentThread()));
            waitUntil([&] { return go; });
        },
        25000);
    EXPECT_EQ(log, (std::vector<QString>{"child runs on 2", "starter got 2 and is 1"}));
    go = true;
    wake(1);
    wake(2);
    drain();
    EXPECT_EQ(log.back(), "child ends");
}

TEST_F(Threads, AWakeWhileRunningIsNotLost) {
    int rounds = 0;
    start(
        [&] {
            // A wake for a running thread is remembered until its next suspend. If it were
            // dropped, the thread would sleep with nobody left to wake it, and `rounds` would stay
            // 0.
            wake(currentThread());
            suspendCurrent();  // returns at once: the wake came first
            ++rounds;
        },
        25000);
    EXPECT_EQ(rounds, 1);
    EXPECT_FALSE(threadAlive(1));
}

TEST_F(Threads, AYieldingThreadLetsTheWokenOnesRunFirst) {
    std::vector<QString> log;
    bool goA = false, goB = false;
    start(
        [&] {
            waitUntil([&] { return goA; });
            log.push_back("a yields");
            // The yielding thread stays ready and needs no new wake. It queues behind thread 2,
            // which was woken before the yield, so "b runs" comes in between.
            yieldThread();
            log.push_back("a goes on");
        },
        25000);
    start(
        [&] {
            waitUntil([&] { return goB; });
            log.push_back("b runs");
        },
        25000);
    goA = goB = true;
    wake(1);
    wake(2);
    drain();
    EXPECT_EQ(log, (std::vector<QString>{"a yields", "b runs", "a goes on"}));
}

TEST_F(Threads, AnErrorInAThreadEndsOnlyThatThread) {
    QStringList reported;
    setThreadFailureHandler([&](int thread, const QString& what) {
        reported << QStringLiteral("%1: %2").arg(thread).arg(what);
    });
    bool go = false, after = false;
    start(waiter(go), 25000);
    start(
        [&] {
            // The exception must not come out of start(). It ends thread 2, and its text goes to
            // the handler together with the thread number.
            throw std::runtime_error("disk full");
            after = true;
        },
        25000);
    // The handler refers to locals of this test, so it is taken out before they go.
    setThreadFailureHandler(nullptr);
    EXPECT_EQ(reported, QStringList{"2: disk full"});
    EXPECT_FALSE(after);
    EXPECT_FALSE(threadAlive(2));
    EXPECT_TRUE(threadAlive(1));
    go = true;
    wake(1);
    drain();
}

// Frames with buffers, which the address sanitizer fences on the stack.
[[gnu::noinline]] int throwFrom(int depth) {
    // Volatile keeps the buffer and the read after the recursive call in place, so each level
    // really has a frame. Depth 40 leaves 41 frames to unwind.
    volatile char buffer[64] = {};
    buffer[depth % 64] = char(depth);
    if (depth == 0) throw std::runtime_error("deep");
    return throwFrom(depth - 1) + buffer[depth % 64];
}

// Writes over the stretch of stack that throwFrom has just unwound, 200 bytes a level. Marks the
// sanitizer had left behind there would be reported at these writes.
[[gnu::noinline]] int fillStack(int depth) {
    volatile char buffer[200];
    for (int i = 0; i < 200; ++i) buffer[i] = char(i + depth);
    return depth == 0 ? buffer[7] : fillStack(depth - 1) + buffer[depth % 200];
}

// An error caught on a thread's own stack, and the calls after it on the
// same stack, are sound (under the address sanitizer too, which must learn
// where each thread's stack lies to clean up behind an exception).
TEST_F(Threads, CallsAfterAnErrorCaughtOnAThreadRunOnASoundStack) {
    int rounds = 0;
    start(
        [&] {
            for (int round = 0; round < 3; ++round) {
                try {
                    throwFrom(40);
                } catch (const std::runtime_error&) {
                }
                fillStack(40);
                ++rounds;
                // Leaves the stack and comes back to it between rounds, so the next exception is
                // thrown after a switch and not only on a fresh stack.
                yieldThread();
            }
        },
        25000);
    drain();
    EXPECT_EQ(rounds, 3);
}

TEST_F(Threads, ProceduresByName) {
    int calls = 0, onThread = -1;
    registerProcedure(QStringLiteral("browse:org"), [&] {
        ++calls;
        onThread = currentThread();
    });
    // Names ignore case: registered in lower case, found in upper and in mixed case.
    EXPECT_TRUE(procedureRegistered(QStringLiteral("BROWSE:ORG")));

    // The procedure doesn't wait, so thread 1 has ended on return, and the thread started next is
    // number 1 again.
    EXPECT_EQ(startProcedure(QStringLiteral("Browse:Org"), 25000), 1);
    EXPECT_EQ(onThread, 1) << "started on a new thread";

    start(
        [&] {
            EXPECT_TRUE(callProcedure(QStringLiteral("browse:org")));
            EXPECT_EQ(onThread, 1) << "called on the caller's thread";
        },
        25000);
    EXPECT_EQ(calls, 2);

    // An unknown name is a slip of the program: it fails loudly.
    EXPECT_THROW(startProcedure(QStringLiteral("Report:Nowhere"), 25000), std::logic_error);
    EXPECT_THROW(callProcedure(QStringLiteral("Report:Nowhere")), std::logic_error);
    // The failed startProcedure leaves no half-started thread behind.
    EXPECT_EQ(liveThreadCount(), 0);
}

TEST_F(Threads, CloseDownReachesEveryThreadAndItsHandler) {
    std::vector<int> handled;
    setCloseDownHandler([&](int t) { handled.push_back(t); });
    std::vector<int> ended;
    for (int i = 0; i < 3; ++i)
        start(
            [&] {
                waitForCloseDown();
                ended.push_back(currentThread());
            },
            25000);
    requestShutdown();
    requestShutdown();  // asked twice, handled once
    drain();
    setCloseDownHandler(nullptr);
    // The handler runs once for each thread, and both the handling and the ending follow the order
    // of the thread numbers.
    EXPECT_EQ(handled, (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(ended, (std::vector<int>{1, 2, 3}));
}

TEST_F(Threads, TheEventLoopRunsUntilEveryThreadHasEnded) {
    // The frame (thread 1) ends; the others are asked to close down, and
    // one of them needs three more timer ticks before it is done.
    std::vector<QString> log;
    bool frameCloses = false;
    start(
        [&] {
            waitUntil([&] { return frameCloses; });
            log.push_back("frame ends");
        },
        25000);
    int ticks = 0;
    // This test never calls requestShutdown itself: the event loop has to do so once thread 1 has
    // ended, or this thread would wait for ever.
    int slow = start(
        [&] {
            waitForCloseDown();
            waitUntil([&] { return ticks >= 3; });
            log.push_back("slow thread ends");
        },
        25000);
    QTimer tick;
    QObject::connect(&tick, &QTimer::timeout, [&] {
        ++ticks;
        // Wakes the thread on each tick, though its condition holds only from the third one. A
        // wake that comes too early just sends it back to waiting.
        wake(slow);
    });
    tick.start(5);
    // Fires only once the event loop is running, so the frame ends inside runEventLoop() and not
    // before it.
    QTimer::singleShot(0, [&] {
        frameCloses = true;
        wake(1);
    });
    EXPECT_EQ(runEventLoop(), 0);
    EXPECT_EQ(liveThreadCount(), 0);
    EXPECT_EQ(log, (std::vector<QString>{"frame ends", "slow thread ends"}));
    EXPECT_GE(ticks, 3);
}

TEST_F(Threads, RunEventLoopReturnsAtOnceWithoutThreads) {
    EXPECT_EQ(runEventLoop(), 0);
}

// endProgram is checked in a child copy of this test program.
TEST(EndProgram, RunsTheEndHooksAndExitsWithTheCode) {
    // Taken only in the child, which the parent below starts with this variable set and with a
    // filter for this one test.
    if (qEnvironmentVariableIsSet("VESK_END_PROGRAM_MARK")) {
        QString mark = qEnvironmentVariable("VESK_END_PROGRAM_MARK");
        // Holds its own copy of the path, as it runs while the program is ending.
        atProgramEnd([mark] {
            QFile f(mark);
            f.open(QIODevice::WriteOnly);
            f.write("flushed");
        });
        bool go = false;
        start(
            [&] {
                waitUntil([&] { return go; });  // left suspended: must not unwind
            },
            25000);
        // Doesn't return. If it did, the child would go on to the parent's part and start a child
        // of its own.
        endProgram(3);
    }
    // The directory belongs to the parent, so the mark is still there after the child has gone.
    QTemporaryDir dir;
    QString mark = dir.filePath("mark");
    QProcess child;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("VESK_END_PROGRAM_MARK", mark);
    child.setProcessEnvironment(env);
    child.start(QCoreApplication::applicationFilePath(),
                {"--gtest_filter=EndProgram.RunsTheEndHooksAndExitsWithTheCode"});
    ASSERT_TRUE(child.waitForFinished(20000));
    // Checked apart from the exit code, which means nothing if the child crashed.
    EXPECT_EQ(child.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(child.exitCode(), 3);
    QFile f(mark);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    // The full text shows that the hook ran to its end before the process exited.
    EXPECT_EQ(f.readAll(), "flushed");
}

}  // namespace
}  // namespace vesk
