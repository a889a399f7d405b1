/*
 * Chooses the clock: instance() returns the clock given to setInstance, or else a static clock
 * that reads std::chrono::steady_clock; the pointer is atomic across threads.
 */
#include "platform/system/Clock.h"

#include <atomic>

namespace {
std::atomic<Clock*> current{nullptr};
} // namespace

std::chrono::steady_clock::time_point Clock::now()
{
    return std::chrono::steady_clock::now();
}

Clock& Clock::instance()
{
    static Clock systemClock;
    Clock* clock = current.load(std::memory_order_acquire);
    return clock ? *clock : systemClock;
}

void Clock::setInstance(Clock* clock)
{
    current.store(clock, std::memory_order_release);
}
