#pragma once

#include <cstdint>

class TimerEvent;

// The library's event-timer procedures and the thread's registry of running TimerEvent objects. The registry is
// keyed "T" and the timer id ("T5"), holds its objects without owning them, keeps them in the order they started
// and exists from the first StartTimer of the thread until its last entry goes. Nothing here reports a failure.
namespace modTimerEvent {
// The message number with which the system hands over an expired timer.
constexpr uint32_t kTimerMessage = 0x113;

// Starts a system timer for a stopped object (timerId 0) with an interval of 1 or more and registers the object
// under the new id; answers the id to keep: the new one, the given one when nothing was started, or 0 when the
// system made no timer or the object could not be registered (a timer made then is killed again).
uint32_t StartTimer(TimerEvent* object, int32_t interval, uint32_t timerId);
// Kills the timer, removes its entry whatever the kill answers (the object may be on its way out) and sets
// timerId to 0; the registry goes with its last entry.
void StopTimer(uint32_t& timerId);
bool TimerRunning(uint32_t timerId);
// Offers an expired timer to every registered object in order; only the owner raises its event. A timer that no
// registered object owns (stopped while an expiry was under way, or whose kill failed) is killed.
void TimerProc(uintptr_t window, uint32_t message, uint32_t timerId, uint32_t time);

// How many timers the calling thread's registry holds; -1 when the thread has no registry.
int RegisteredTimers();
} // namespace modTimerEvent
