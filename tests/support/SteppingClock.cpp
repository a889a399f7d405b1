/*
 * Installs itself as the process clock for its lifetime; each now() atomically adds one step and
 * returns the advanced time.
 */
#include "support/SteppingClock.h"

SteppingClock::SteppingClock(std::chrono::milliseconds step) : step_(step)
{
    Clock::setInstance(this);
}

SteppingClock::~SteppingClock()
{
    Clock::setInstance(nullptr);
}

std::chrono::steady_clock::time_point SteppingClock::now()
{
    const auto step = std::chrono::duration_cast<std::chrono::steady_clock::duration>(step_).count();
    // fetch_add yields the old count, so with a 10 ms step the first read gives 10 ms and the
    // second 20 ms.
    return std::chrono::steady_clock::time_point(std::chrono::steady_clock::duration(ticks_.fetch_add(step) + step));
}
