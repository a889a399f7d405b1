#pragma once

#include "platform/system/Clock.h"

#include <atomic>

// A clock for tests that moves on by a fixed step each time it is read, so a wait of any length ends after a
// bounded number of looks at the clock. It is put in place for its lifetime.
class SteppingClock : public Clock {
public:
    explicit SteppingClock(std::chrono::milliseconds step);
    ~SteppingClock() override;
    SteppingClock(const SteppingClock&) = delete;
    SteppingClock& operator=(const SteppingClock&) = delete;

    std::chrono::steady_clock::time_point now() override;

private:
    std::chrono::milliseconds step_;
    std::atomic<std::chrono::steady_clock::rep> ticks_{0};
};
