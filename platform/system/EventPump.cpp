/*
 * Chooses the pump: instance() returns the one given to setInstance, or else a static pump that
 * runs Qt's pending events and sleeps 2 ms per rest.
 */
#include "platform/system/EventPump.h"

#include <QCoreApplication>
#include <chrono>
#include <thread>

namespace {
EventPump*& installed()
{
    static EventPump* pump = nullptr;
    return pump;
}
} // namespace

void EventPump::pump()
{
    // Without a QCoreApplication there is no event loop, so pumping does nothing.
    if (QCoreApplication::instance())
        QCoreApplication::processEvents(QEventLoop::AllEvents);
}

void EventPump::rest()
{
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
}

EventPump& EventPump::instance()
{
    static EventPump application;
    return installed() ? *installed() : application;
}

void EventPump::setInstance(EventPump* pump)
{
    installed() = pump;
}
