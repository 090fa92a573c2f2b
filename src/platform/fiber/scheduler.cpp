#include "platform/fiber/scheduler.h"

#include <QCoreApplication>
#include <QEvent>
#include <QObject>
#include <QTimer>
#include <QtDebug>
#include <array>
#include <boost/context/fiber.hpp>
#include <boost/context/protected_fixedsize_stack.hpp>
#include <cstdio>
#include <cstdlib>
#include <deque>
#include <exception>
#include <memory>

#include "platform/fiber/thread_local.h"

#if defined(__SANITIZE_ADDRESS__)
#define VESK_ADDRESS_SANITIZER 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define VESK_ADDRESS_SANITIZER 1
#endif
#endif
#ifdef VESK_ADDRESS_SANITIZER
#include <sanitizer/asan_interface.h>
#include <sanitizer/common_interface_defs.h>
#endif

namespace ctx = boost::context;

namespace vesk {
namespace {

// Real stacks are one size, large enough for widget and report code; the
// pages are committed only as they are touched.
constexpr std::size_t RealStackBytes = 4 * 1024 * 1024;

using Slots = std::vector<std::shared_ptr<void>>;

// Where a stack lies in memory. The address sanitizer is told of every
// switch between stacks; otherwise an exception thrown on a fiber's stack
// looks to it like a jump far off the thread's own stack, and its reports
// after that cannot be trusted.
struct StackBounds {
    const void* bottom = nullptr;
    std::size_t size = 0;
};

// Right before a switch to the stack `to`. `fake` keeps this side's state
// for finishSwitch; nullptr when this side never runs again (a fiber's end).
inline void startSwitch(void** fake, const StackBounds& to) {
#ifdef VESK_ADDRESS_SANITIZER
    __sanitizer_start_switch_fiber(fake, to.bottom, to.size);
#else
    (void)fake;
    (void)to;
#endif
}

// First thing after a switch arrived here; `from` learns the stack it came
// from (where the next switch back goes).
inline void finishSwitch(void* fake, StackBounds* from) {
#ifdef VESK_ADDRESS_SANITIZER
    const void* bottom = nullptr;
    std::size_t size = 0;
    __sanitizer_finish_switch_fiber(fake, &bottom, &size);
    if (from) *from = {bottom, size};
#else
    (void)fake;
    (void)from;
#endif
}

struct ProgramThread {
    enum State { Fresh, Running, Waiting, Ended };
    int number = 0;
    int stackSize = 0;
    State state = Fresh;
    bool wakePending = false;  // woken while running: next suspend returns at once
    bool queued = false;       // in the ready queue
    bool closeDown = false;
    std::function<void()> procedure;
    ctx::fiber self;          // the suspended thread, while it waits
    ctx::fiber caller;        // whoever resumed it, while it runs
    StackBounds stack;        // the fiber's own
    StackBounds callerStack;  // whoever resumed it last
    Slots slots;
};

// The guarded stack of a fiber, which records where it lies.
class RecordedStack {
public:
    explicit RecordedStack(StackBounds* bounds) : inner_(RealStackBytes), bounds_(bounds) {}
    ctx::stack_context allocate() {
        ctx::stack_context sc = inner_.allocate();
        // Stacks grow down: sp is the top.
        *bounds_ = {static_cast<const char*>(sc.sp) - sc.size, sc.size};
#ifdef VESK_ADDRESS_SANITIZER
        // The pages may lie where an ended fiber's stack lay, whose last
        // frames never returned: the sanitizer must not see their marks.
        __asan_unpoison_memory_region(bounds_->bottom, sc.size);
#endif
        return sc;
    }
    void deallocate(ctx::stack_context& sc) noexcept {
        inner_.deallocate(sc);
    }

private:
    ctx::protected_fixedsize_stack inner_;
    StackBounds* bounds_;
};

// From a fiber to whoever resumed it; returns when it is resumed again.
void switchToCaller(ProgramThread* t) {
    void* fake = nullptr;
    startSwitch(&fake, t->callerStack);
    t->caller = std::move(t->caller).resume();
    finishSwitch(fake, &t->callerStack);
}

struct Scheduler {
    std::array<std::unique_ptr<ProgramThread>, MaxThreads + 1> threads;
    std::vector<ProgramThread*> running;  // resume chain; the back one runs
    std::deque<int> ready;
    Slots mainSlots;
    bool dispatchPosted = false;
    bool dispatchWanted = false;  // woken while some thread ran: post once back at thread 0
    bool inEventLoop = false;
    int mainWaiting = 0;
    int held = 0;
    std::function<void(int)> closeDownHandler;
    std::function<void(int, const QString&)> failureHandler;
    std::vector<std::function<void()>> endHooks;
    std::vector<std::function<void(int)>> threadEndHooks;
    QObject* poster = nullptr;  // target of posted dispatches

    ProgramThread* current() const { return running.empty() ? nullptr : running.back(); }
};

Scheduler& scheduler() {
    // Never destroyed: threads still suspended at exit must not unwind into
    // windows whose application is already gone.
    static Scheduler* s = new Scheduler;
    return *s;
}

QObject* poster() {
    Scheduler& s = scheduler();
    if (!s.poster) s.poster = new QObject;  // lives as long as the program
    return s.poster;
}

void postDispatch();

void dispatch() {
    Scheduler& s = scheduler();
    s.dispatchPosted = false;
    runReadyThreads();
}

void postDispatch() {
    Scheduler& s = scheduler();
    if (!s.running.empty() || s.held > 0) {
        s.dispatchWanted = true;
        return;
    }
    if (s.dispatchPosted || !QCoreApplication::instance()) return;
    s.dispatchPosted = true;
    QMetaObject::invokeMethod(poster(), &dispatch, Qt::QueuedConnection);
}

// Destroys the thread's values; a destructor that touches another per-thread
// value may create it again, so repeat until nothing is left.
void clearSlots(Slots& slots) {
    for (int round = 0; round < 16 && !slots.empty(); ++round) {
        Slots dying;
        dying.swap(slots);
        // Destroy in reverse order of creation slot by slot.
        for (auto it = dying.rbegin(); it != dying.rend(); ++it) it->reset();
    }
    slots.clear();
}

void defaultFailure(int thread, const QString& what) {
    qCritical().noquote() << "thread" << thread << "ended by an error:" << what;
}

void runProcedure(ProgramThread* t) {
    Scheduler& s = scheduler();
    try {
        t->procedure();
    } catch (const ctx::detail::forced_unwind&) {
        throw;
    } catch (const std::exception& e) {
        (s.failureHandler ? s.failureHandler : defaultFailure)(t->number,
                                                               QString::fromLocal8Bit(e.what()));
    } catch (...) {
        (s.failureHandler ? s.failureHandler : defaultFailure)(t->number,
                                                               QStringLiteral("unknown error"));
    }
    t->procedure = nullptr;
    for (const auto& hook : s.threadEndHooks) {
        try {
            hook(t->number);
        } catch (const ctx::detail::forced_unwind&) {
            throw;
        } catch (...) {
        }
    }
    clearSlots(t->slots);
}

void threadEnded(int number);

void resume(ProgramThread* t) {
    Scheduler& s = scheduler();
    s.running.push_back(t);
    t->state = ProgramThread::Running;
    void* fake = nullptr;
    startSwitch(&fake, t->stack);
    t->self = std::move(t->self).resume();
    finishSwitch(fake, nullptr);
    s.running.pop_back();
    if (t->state == ProgramThread::Ended) {
        int number = t->number;
        s.threads[number].reset();  // frees the finished fiber's stack
        threadEnded(number);
    }
    if (s.running.empty() && s.dispatchWanted) {
        s.dispatchWanted = false;
        postDispatch();
    }
}

void threadEnded(int number) {
    Scheduler& s = scheduler();
    if (s.inEventLoop) {
        if (number == 1) requestShutdown();
        if (liveThreadCount() == 0) QCoreApplication::exit(0);
    }
    wake(0);
}

}  // namespace

int currentThread() {
    ProgramThread* t = scheduler().current();
    return t ? t->number : 0;
}

namespace detail {
std::shared_ptr<void>& threadSlot(std::size_t index) {
    Scheduler& s = scheduler();
    ProgramThread* t = s.current();
    Slots& slots = t ? t->slots : s.mainSlots;
    if (slots.size() <= index) slots.resize(index + 1);
    return slots[index];
}
}  // namespace detail

int start(std::function<void()> procedure, int stackSize) {
    Scheduler& s = scheduler();
    int number = 0;
    for (int n = 1; n <= MaxThreads; ++n) {
        if (!s.threads[n]) {
            number = n;
            break;
        }
    }
    if (number == 0) return 0;
    auto owned = std::make_unique<ProgramThread>();
    ProgramThread* t = owned.get();
    t->number = number;
    t->stackSize = stackSize;
    t->procedure = std::move(procedure);
    t->self = ctx::fiber(std::allocator_arg, RecordedStack(&t->stack), [t](ctx::fiber&& caller) {
        finishSwitch(nullptr, &t->callerStack);
        t->caller = std::move(caller);
        runProcedure(t);
        t->state = ProgramThread::Ended;
        startSwitch(nullptr, t->callerStack);  // this stack is done with
        return std::move(t->caller);
    });
    s.threads[number] = std::move(owned);
    resume(t);
    return number;
}

bool threadAlive(int thread) {
    return thread >= 1 && thread <= MaxThreads && scheduler().threads[thread] != nullptr;
}

std::vector<int> liveThreads() {
    std::vector<int> result;
    for (int n = 1; n <= MaxThreads; ++n)
        if (scheduler().threads[n]) result.push_back(n);
    return result;
}

int liveThreadCount() {
    int count = 0;
    for (int n = 1; n <= MaxThreads; ++n)
        if (scheduler().threads[n]) ++count;
    return count;
}

int stackSizeOf(int thread) {
    return threadAlive(thread) ? scheduler().threads[thread]->stackSize : 0;
}

void suspendCurrent() {
    Scheduler& s = scheduler();
    ProgramThread* t = s.current();
    if (!t) {
        // Thread 0 cannot be switched away from: it keeps the event loop
        // turning until whatever it waits for has happened.
        ++s.mainWaiting;
        if (!runReadyThreads()) QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
        runReadyThreads();
        --s.mainWaiting;
        return;
    }
    if (t->wakePending) {
        t->wakePending = false;
        return;
    }
    t->state = ProgramThread::Waiting;
    switchToCaller(t);
    t->state = ProgramThread::Running;
    t->wakePending = false;
}

void yieldThread() {
    Scheduler& s = scheduler();
    ProgramThread* t = s.current();
    if (!t) {
        runReadyThreads();
        return;
    }
    t->wakePending = false;
    t->state = ProgramThread::Waiting;
    t->queued = true;
    s.ready.push_back(t->number);
    s.dispatchWanted = true;  // posted once control is back at thread 0
    switchToCaller(t);
    t->state = ProgramThread::Running;
    t->wakePending = false;
}

void waitUntil(const std::function<bool()>& ready) {
    while (!ready()) suspendCurrent();
}

void wake(int thread) {
    Scheduler& s = scheduler();
    if (thread == 0) {
        if (QCoreApplication::instance())
            QCoreApplication::postEvent(poster(), new QEvent(QEvent::User));
        return;
    }
    if (!threadAlive(thread)) return;
    ProgramThread* t = s.threads[thread].get();
    if (t->state == ProgramThread::Running || t->state == ProgramThread::Fresh) {
        t->wakePending = true;
        return;
    }
    if (t->state != ProgramThread::Waiting || t->queued) return;
    t->queued = true;
    s.ready.push_back(thread);
    postDispatch();
}

HoldThreads::HoldThreads() {
    ++scheduler().held;
}

HoldThreads::~HoldThreads() {
    Scheduler& s = scheduler();
    if (--s.held == 0 && s.running.empty() && s.dispatchWanted) {
        s.dispatchWanted = false;
        postDispatch();
    }
}

bool mainThreadWaiting() {
    return scheduler().mainWaiting > 0;
}

bool anyThreadReady() {
    return !scheduler().ready.empty();
}

bool runReadyThreads() {
    Scheduler& s = scheduler();
    if (!s.running.empty() || s.held > 0) {
        s.dispatchWanted = true;
        return false;
    }
    bool ran = false;
    while (!s.ready.empty()) {
        int number = s.ready.front();
        s.ready.pop_front();
        if (!threadAlive(number)) continue;
        ProgramThread* t = s.threads[number].get();
        t->queued = false;
        if (t->state != ProgramThread::Waiting) continue;
        resume(t);
        ran = true;
    }
    return ran;
}

void setCloseDownHandler(std::function<void(int)> handler) {
    scheduler().closeDownHandler = std::move(handler);
}

void requestShutdown() {
    Scheduler& s = scheduler();
    for (int n : liveThreads()) {
        if (!threadAlive(n) || s.threads[n]->closeDown) continue;
        s.threads[n]->closeDown = true;
        if (s.closeDownHandler) s.closeDownHandler(n);
        wake(n);
    }
}

bool closeDownRequested(int thread) {
    return threadAlive(thread) && scheduler().threads[thread]->closeDown;
}

bool closeDownRequested() {
    return closeDownRequested(currentThread());
}

int runEventLoop() {
    Scheduler& s = scheduler();
    if (liveThreadCount() == 0) return 0;
    s.inEventLoop = true;
    postDispatch();
    int code = 0;
    // The loop may also stop for other reasons (the last window hidden);
    // the program ends only with its last thread.
    while (liveThreadCount() > 0) code = QCoreApplication::exec();
    s.inEventLoop = false;
    return code;
}

void atProgramEnd(std::function<void()> hook) {
    scheduler().endHooks.push_back(std::move(hook));
}

void endProgram(int exitCode) {
    // Hooks may themselves fail; the program ends regardless.
    for (const auto& hook : scheduler().endHooks) {
        try {
            hook();
        } catch (...) {
        }
    }
    std::fflush(nullptr);
    // No unwinding: other threads' stacks are suspended mid-call and must
    // not run their destructors.
    std::_Exit(exitCode);
}

void atThreadEnd(std::function<void(int)> hook) {
    scheduler().threadEndHooks.push_back(std::move(hook));
}

void setThreadFailureHandler(std::function<void(int, const QString&)> handler) {
    scheduler().failureHandler = std::move(handler);
}

}  // namespace vesk
