#pragma once

#include "platform/system/Clock.h"

#include <chrono>
#include <mutex>

// A clock for tests: installed while it lives, it moves on by a step at every reading, so that a wait of
// 40 seconds ends after 40 readings with a step of a second, and a wait of any length after a bounded number of
// looks. Readings may come from several threads (the port layer and a simulated printer).
class FakeClock : public Clock {
public:
    explicit FakeClock(std::chrono::steady_clock::duration step = std::chrono::milliseconds(1));
    ~FakeClock() override;
    FakeClock(const FakeClock&) = delete;
    FakeClock& operator=(const FakeClock&) = delete;

    std::chrono::steady_clock::time_point now() override;
    void advance(std::chrono::steady_clock::duration d);
    void setStep(std::chrono::steady_clock::duration step);
    // The time since the clock was made, without a reading.
    std::chrono::steady_clock::duration elapsed() const;
    int readings() const;

private:
    mutable std::mutex mutex_;
    Clock* previous_;
    std::chrono::steady_clock::time_point start_;
    std::chrono::steady_clock::time_point time_;
    std::chrono::steady_clock::duration step_;
    int readings_ = 0;
};
