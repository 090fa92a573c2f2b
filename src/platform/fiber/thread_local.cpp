/*
 * Hands out slot indices from one atomic counter, starting at 0.
 */
#include "platform/fiber/thread_local.h"

#include <atomic>
#include <vector>

namespace vesk::detail {

std::size_t newThreadSlot() {
    static std::atomic<std::size_t> next{0};
    return next++;
}

}  // namespace vesk::detail
