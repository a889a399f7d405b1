/*
 * Keeps, for each thread, a registry of running TimerEvent objects keyed by their system timer id.
 * StartTimer makes the registry when first needed and fills it. StopTimer empties it and drops it
 * once it is empty. TimerProc hands each expiry to the registered objects through TimerCallBack.
 * Entries hold QPointer, so an object that goes while its entry remains is skipped rather than
 * called.
 */
#include "Trelmo/modTimerEvent.h"

#include "Trelmo/ThreadTimers.h"
#include "Trelmo/TimerEvent.h"
#include "platform/base/Collection.h"

#include <QPointer>
#include <memory>
#include <vector>

namespace {
using TimerRegistry = Collection<QPointer<TimerEvent>>;

std::unique_ptr<TimerRegistry>& registrySlot()
{
    // Being thread_local, TimerProc on one thread sees only the timers that thread started.
    thread_local std::unique_ptr<TimerRegistry> registry;
    return registry;
}

QString keyOf(uint32_t timerId)
{
    return QLatin1Char('T') + QString::number(timerId);
}
} // namespace

namespace modTimerEvent {

uint32_t StartTimer(TimerEvent* object, int32_t interval, uint32_t timerId)
{
    uint32_t made = 0;
    try {
        auto& registry = registrySlot();
        if (!registry)
            registry = std::make_unique<TimerRegistry>();
        // The registry is made even when this call starts nothing, so RegisteredTimers then
        // answers 0, not -1.
        if (timerId != 0 || interval < 1)
            return timerId;
        made = ThreadTimers::instance().SetTimer(interval);
        if (made == 0)
            return 0;
        // If add throws, the catch kills the new timer, since made is already set.
        registry->add(QPointer<TimerEvent>(object), keyOf(made));
        return made;
    } catch (...) {
        // A timer that cannot be routed to its object must not run.
        if (made != 0)
            ThreadTimers::instance().KillTimer(made);
        return 0;
    }
}

void StopTimer(uint32_t& timerId)
{
    try {
        auto& registry = registrySlot();
        if (!registry || timerId == 0)
            return;
        ThreadTimers::instance().KillTimer(timerId);
        const QString key = keyOf(timerId);
        if (registry->contains(key))
            registry->remove(key);
        timerId = 0;
        // Dropping the empty registry makes RegisteredTimers answer -1 until the next StartTimer.
        if (registry->isEmpty())
            registry.reset();
    } catch (...) {
    }
}

bool TimerRunning(uint32_t timerId)
{
    // Only the id is checked: any nonzero id counts as running, registered or not.
    return timerId != 0;
}

void TimerProc(uintptr_t, uint32_t message, uint32_t timerId, uint32_t)
{
    if (message != kTimerMessage)
        return;
    try {
        const auto& registry = registrySlot();
        if (!registry || !registry->contains(keyOf(timerId))) {
            if (timerId != 0)
                ThreadTimers::instance().KillTimer(timerId);
            return;
        }
        // A handler may stop or destroy any object, the registry included, so the walk runs over a copy whose
        // pointers clear themselves when their object goes.
        std::vector<QPointer<TimerEvent>> objects;
        for (const auto& entry : *registry)
            objects.push_back(entry.item);
        for (const QPointer<TimerEvent>& object : objects)
            if (object)
                object->TimerCallBack(timerId);
    } catch (...) {
    }
}

int RegisteredTimers()
{
    const auto& registry = registrySlot();
    return registry ? registry->count() : -1;
}

} // namespace modTimerEvent
