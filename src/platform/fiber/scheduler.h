#pragma once
// The program's threads: cooperative, stackful fibers on the one GUI thread.
//
// Only one program thread runs at a time. A thread runs until it waits (for
// the next event of its window, for a message box, for a window started
// elsewhere); then control returns to the Qt event loop, which resumes the
// next thread that was woken. Nothing here runs a nested event loop.
//
// Thread 0 is the code outside any program thread (main(), start-up before
// the frame, plain tests). Program threads are numbered 1..MaxThreads; the
// first one started is the main frame.

#include <QString>
#include <functional>
#include <vector>

#include "platform/fiber/thread_local.h"

namespace vesk {

inline constexpr int MaxThreads = 64;

// Makes a new program thread with the lowest free number, runs it at once
// until it first waits (or ends), then returns its number. Returns 0 and
// starts nothing when all MaxThreads numbers are in use. `stackSize` is the
// size the caller asked for; it is recorded, the real stack is always
// generous and guarded.
int start(std::function<void()> procedure, int stackSize);

bool threadAlive(int thread);
// Numbers of the live threads, in ascending order.
std::vector<int> liveThreads();
int liveThreadCount();
// The stack size asked for when `thread` was started; 0 when it is not alive.
int stackSizeOf(int thread);

// Suspends the running thread until someone wakes it. A wake that came while
// the thread was running is not lost: the next suspend returns at once.
// Callers wait in a loop on their own condition (spurious returns are fine).
// On thread 0 it processes Qt events once and resumes woken threads instead.
void suspendCurrent();
// Suspends the running thread until `ready()` holds.
void waitUntil(const std::function<bool()>& ready);
// Lets the threads woken so far run first; the running thread goes on
// after them. On thread 0 it runs them.
void yieldThread();
// Marks `thread` runnable; it is resumed from the event loop, never from
// inside the caller. wake(0) makes a waiting thread 0 look again.
void wake(int thread);

// Resumes every woken thread until none is runnable. Only from thread 0
// (the event loop does this by itself); returns whether any thread ran.
bool runReadyThreads();
bool anyThreadReady();
// While one lives, no thread is resumed (flushing the display from thread 0
// must not run other threads' code in between).
class HoldThreads {
public:
    HoldThreads();
    ~HoldThreads();
    HoldThreads(const HoldThreads&) = delete;
    HoldThreads& operator=(const HoldThreads&) = delete;
};

// Whether thread 0 is inside suspendCurrent() (turning the event loop)
// rather than running code of its own.
bool mainThreadWaiting();

// --- Close-down and program end -----------------------------------------

// The windows layer delivers the close-down event to a thread's windows.
void setCloseDownHandler(std::function<void(int thread)> handler);
// Asks every live thread to close down: marks it, hands it to the close-down
// handler and wakes it.
void requestShutdown();
// Whether `thread` was asked to close down.
bool closeDownRequested(int thread);
bool closeDownRequested();

// Runs the Qt event loop until every program thread has ended and returns
// the exit code (0). When thread 1 (the frame) ends, the others are asked to
// close down. Returns at once when no thread is alive.
int runEventLoop();

// Hooks run, in the order added, by endProgram before the process ends
// (flush and close what must not be lost).
void atProgramEnd(std::function<void()> hook);
// The one path that ends the program at once (halt box, fatal errors,
// Abort in the stop box). Runs the end hooks; shows nothing further.
[[noreturn]] void endProgram(int exitCode);

// Hooks run when a thread ends (after its procedure returned), while it is
// still the current thread: the windows layer closes what it left open.
void atThreadEnd(std::function<void(int thread)> hook);

// Handler for an exception that escaped a thread's procedure. It runs on
// that thread, after the stack unwound to the thread's entry; the thread
// then ends. The default writes the text to the log.
void setThreadFailureHandler(std::function<void(int thread, const QString& what)> handler);

}  // namespace vesk
