/*
 * instance() answers the installed clock when one is set, else a static default whose now() reads
 * std::chrono::steady_clock.
 */
#include "platform/Clock.h"

namespace {
Clock*& installed()
{
    static Clock* clock = nullptr;
    return clock;
}
} // namespace

std::chrono::steady_clock::time_point Clock::now()
{
    return std::chrono::steady_clock::now();
}

Clock& Clock::instance()
{
    static Clock system;
    return installed() ? *installed() : system;
}

void Clock::setInstance(Clock* clock)
{
    installed() = clock;
}
