#pragma once

#include "platform/system/Clock.h"

#include <chrono>

// A clock for tests: installed while it lives, it moves on by a step at every reading, so that a wait of
// 40 seconds ends after 40 readings with a step of a second.
class FakeClock : public Clock {
public:
    explicit FakeClock(std::chrono::steady_clock::duration step = std::chrono::milliseconds(1));
    ~FakeClock() override;
    FakeClock(const FakeClock&) = delete;
    FakeClock& operator=(const FakeClock&) = delete;

    std::chrono::steady_clock::time_point now() override;

    void advance(std::chrono::steady_clock::duration d) { time_ += d; }
    void setStep(std::chrono::steady_clock::duration step) { step_ = step; }
    // The time since the clock was made, without a reading.
    std::chrono::steady_clock::duration elapsed() const { return time_ - start_; }
    int readings() const { return readings_; }

private:
    Clock* previous_;
    std::chrono::steady_clock::time_point start_;
    std::chrono::steady_clock::time_point time_;
    std::chrono::steady_clock::duration step_;
    int readings_ = 0;
};
