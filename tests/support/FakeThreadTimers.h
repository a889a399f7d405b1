#pragma once

#include "Trelmo/ThreadTimers.h"

#include <QList>
#include <QSet>
#include <cstdint>

// The thread's system timers for tests: installed while it lives, it hands out ids 1, 2, 3 ... (or refuses with
// 0), records every set and kill, and lets a test expire any id as the event loop would.
class FakeThreadTimers : public ThreadTimers {
public:
    FakeThreadTimers();
    ~FakeThreadTimers() override;

    uint32_t SetTimer(int32_t intervalMs) override;
    bool KillTimer(uint32_t id) override;

    // Expires the timer id (live or not), as the system's dispatch of a timer message does.
    void fire(uint32_t id) { expire(id); }

    bool refuseSet = false;
    bool refuseKill = false;
    QList<int32_t> setIntervals;
    QList<uint32_t> kills;
    QSet<uint32_t> live;

private:
    ThreadTimers* previous_;
    uint32_t nextId_ = 1;
};
