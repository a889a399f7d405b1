#include "support/FakeClock.h"

FakeClock::FakeClock(std::chrono::steady_clock::duration step)
    : previous_(&Clock::instance()), start_(std::chrono::steady_clock::time_point() + std::chrono::hours(1)),
      time_(start_), step_(step)
{
    Clock::setInstance(this);
}

FakeClock::~FakeClock()
{
    Clock::setInstance(previous_);
}

std::chrono::steady_clock::time_point FakeClock::now()
{
    ++readings_;
    const auto reading = time_;
    time_ += step_;
    return reading;
}
