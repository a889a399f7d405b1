/*
 * Replaces the process's Clock with this one while it lives and restores the previous clock on
 * destruction. Each now() returns the current fake time, then moves it on by the step; advance()
 * moves it without a reading. All state is guarded by one mutex because several threads may read.
 */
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
    const std::lock_guard lock(mutex_);
    ++readings_;
    // The reading is taken before the step. With a 1 s step, readings give start, start+1 s,
    // start+2 s, and so on.
    const auto reading = time_;
    time_ += step_;
    return reading;
}

void FakeClock::advance(std::chrono::steady_clock::duration d)
{
    const std::lock_guard lock(mutex_);
    time_ += d;
}

void FakeClock::setStep(std::chrono::steady_clock::duration step)
{
    const std::lock_guard lock(mutex_);
    step_ = step;
}

std::chrono::steady_clock::duration FakeClock::elapsed() const
{
    const std::lock_guard lock(mutex_);
    // The elapsed time counts both the steps of past readings and every advance.
    return time_ - start_;
}

int FakeClock::readings() const
{
    const std::lock_guard lock(mutex_);
    return readings_;
}
