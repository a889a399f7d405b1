#pragma once

#include <chrono>

// The time source of every wait and time-out. Tests install a fake one so that waits of many seconds pass at once.
class Clock {
public:
    virtual ~Clock() = default;
    virtual std::chrono::steady_clock::time_point now();

    static Clock& instance();
    // nullptr restores the system's steady clock.
    static void setInstance(Clock* clock);
};
