#pragma once

#include <chrono>

// The program's steady clock. Every wait and time-out reads the time here, so a test can put in a clock of its own
// and never wait in real time.
class Clock {
public:
    virtual ~Clock() = default;
    virtual std::chrono::steady_clock::time_point now();

    // The clock in use: the system's steady clock unless another has been set.
    static Clock& instance();
    // Puts in another clock (nullptr restores the system's). The caller keeps it alive while it is set.
    static void setInstance(Clock* clock);
};
