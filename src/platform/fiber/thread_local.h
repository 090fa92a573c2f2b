#pragma once
// Per-thread values of the program's threads.
//
// The program's threads are fibers on the one GUI thread, so C++ thread_local
// would give every program thread the same copy. A ThreadLocal<T> instead
// resolves through the running program thread: each program thread gets its
// own value-initialised copy on first use, destroyed when that thread ends.
// Code that runs outside any program thread (start-up, plain tests) uses the
// copies of thread 0.

#include <cstddef>
#include <memory>

namespace vesk {

// Number of the running program thread (1 is the main frame), 0 outside any.
int currentThread();

namespace detail {
// Storage slot `index` of the running thread; nullptr when not yet created.
std::shared_ptr<void>& threadSlot(std::size_t index);
// A new slot index, one per ThreadLocal object.
std::size_t newThreadSlot();
}  // namespace detail

template <class T>
class ThreadLocal {
public:
    ThreadLocal() : index_(detail::newThreadSlot()) {}
    ThreadLocal(const ThreadLocal&) = delete;
    ThreadLocal& operator=(const ThreadLocal&) = delete;

    T& get() {
        std::shared_ptr<void>& slot = detail::threadSlot(index_);
        if (!slot) slot = std::make_shared<T>();
        return *static_cast<T*>(slot.get());
    }
    T& operator*() { return get(); }
    T* operator->() { return &get(); }

private:
    std::size_t index_;
};

}  // namespace vesk
