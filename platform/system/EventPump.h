#pragma once

// Lets the program's events run in the middle of a long operation (waits, transfers in blocks), so that a Cancel
// button or a progress timer can act. Tests install their own pump to count or script what runs.
class EventPump {
public:
    virtual ~EventPump() = default;
    // Runs the events that are waiting (input, timers, posted calls) and returns.
    virtual void pump();
    // A short rest between two pumps of a wait of seconds, so that the wait does not keep a processor busy.
    virtual void rest();

    static EventPump& instance();
    // nullptr restores the pump of the running application.
    static void setInstance(EventPump* pump);
};
