/*
 * Installs itself as the EventPump while it lives. Each pump increments the count, calls onPump
 * with the new count, then runs the real pending events unless runEvents was false.
 */
#include "support/FakeEventPump.h"

FakeEventPump::FakeEventPump(bool runEvents) : previous_(&EventPump::instance()), runEvents_(runEvents)
{
    EventPump::setInstance(this);
}

FakeEventPump::~FakeEventPump()
{
    EventPump::setInstance(previous_);
}

void FakeEventPump::pump()
{
    ++pumps_;
    if (onPump)
        onPump(pumps_);
    // The qualified call runs the base class pump, not this override again.
    if (runEvents_)
        EventPump::pump();
}
