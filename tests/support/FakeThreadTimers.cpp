/*
 * Installs itself as the thread timers while it lives and records every set and kill. It keeps the
 * set of live ids, and fire expires an id as the system would.
 */
#include "support/FakeThreadTimers.h"

FakeThreadTimers::FakeThreadTimers() : previous_(&ThreadTimers::instance())
{
    ThreadTimers::setInstance(this);
}

FakeThreadTimers::~FakeThreadTimers()
{
    ThreadTimers::setInstance(previous_);
}

uint32_t FakeThreadTimers::SetTimer(int32_t intervalMs)
{
    // The interval is recorded even when the set is refused.
    setIntervals.append(intervalMs);
    if (refuseSet)
        return 0;
    // Ids start at 1 and are never reused; a refused set does not use up an id.
    live.insert(nextId_);
    return nextId_++;
}

bool FakeThreadTimers::KillTimer(uint32_t id)
{
    kills.append(id);
    if (refuseKill)
        return false;
    // This returns whether the id was live, so killing the same id twice gives false the second
    // time.
    return live.remove(id);
}
