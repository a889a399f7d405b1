#pragma once

#include "platform/system/EventPump.h"

#include <functional>

// An event pump for tests: installed while it lives, counts the pumps, never rests, and runs the real pending
// events unless told not to. onPump runs at each pump with its number (1 for the first), to act in mid-wait.
class FakeEventPump : public EventPump {
public:
    explicit FakeEventPump(bool runEvents = true);
    ~FakeEventPump() override;
    FakeEventPump(const FakeEventPump&) = delete;
    FakeEventPump& operator=(const FakeEventPump&) = delete;

    void pump() override;
    void rest() override {}

    int pumps() const { return pumps_; }
    std::function<void(int)> onPump;

private:
    EventPump* previous_;
    bool runEvents_;
    int pumps_ = 0;
};
