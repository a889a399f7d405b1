/*
 * Wraps one periodic timer kept in modTimerEvent and emits Timer on each expiry. timerId_ is the
 * id modTimerEvent gave out, and interval_ is the period used when the timer is next started.
 * Enabled asks modTimerEvent whether timerId_ is running instead of keeping its own flag. Expiries
 * come back through TimerCallBack. The destructor stops any timer under timerId_.
 */
#include "Trelmo/TimerEvent.h"

#include "Trelmo/modTimerEvent.h"

TimerEvent::TimerEvent() = default;

TimerEvent::~TimerEvent()
{
    modTimerEvent::StopTimer(timerId_);
}

QUuid TimerEvent::classId()
{
    static const QUuid id = QUuid::fromString(u"{BA2B2237-192D-4EA1-8280-2F80DE0E0110}");
    return id;
}

QUuid TimerEvent::interfaceId()
{
    static const QUuid id = QUuid::fromString(u"{114905F4-726A-4BFF-8CCD-0CAF8E5D25C5}");
    return id;
}

QUuid TimerEvent::eventInterfaceId()
{
    static const QUuid id = QUuid::fromString(u"{6E79068E-0362-419A-8F79-7945456A3CAC}");
    return id;
}

bool TimerEvent::supportsInterface(const QUuid& iid) const
{
    return iid == interfaceId() || ComObject::supportsInterface(iid);
}

void TimerEvent::setEnabled(bool blnEnabled)
{
    if (!blnEnabled)
        modTimerEvent::StopTimer(timerId_);
    else if (!modTimerEvent::TimerRunning(timerId_))
        timerId_ = modTimerEvent::StartTimer(this, interval_, timerId_);
}

bool TimerEvent::Enabled() const
{
    return modTimerEvent::TimerRunning(timerId_);
}

void TimerEvent::setInterval(int32_t lngInterval)
{
    // A period below 1 is stored as 0 and stops the timer.
    if (lngInterval < 1) {
        interval_ = 0;
        modTimerEvent::StopTimer(timerId_);
        return;
    }
    // A running timer is restarted with the new period. A stopped one only stores it for the next
    // enable.
    if (modTimerEvent::TimerRunning(timerId_)) {
        modTimerEvent::StopTimer(timerId_);
        timerId_ = modTimerEvent::StartTimer(this, lngInterval, timerId_);
    }
    interval_ = lngInterval;
}

void TimerEvent::TimerCallBack(uint32_t timerId)
{
    // Anything thrown by a handler of the Timer signal is swallowed here, so it never leaves
    // TimerCallBack.
    try {
        // A call carrying any other id, for example one from an earlier timer, emits nothing.
        if (timerId == timerId_)
            emit Timer();
    } catch (...) {
    }
}
