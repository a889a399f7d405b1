#pragma once

#include <QtGlobal>
#include <cstdint>
#include <memory>

class QObject;

// The thread's system timers, as the event timers use them: a periodic timer with an id, whose expiries reach
// modTimerEvent::TimerProc through the thread's Qt event loop (only while the thread runs its events), and its
// kill, which answers whether the id was a live timer. One instance per thread; a test may put in its own to
// script expiries and refusals.
class ThreadTimers {
public:
    ThreadTimers();
    virtual ~ThreadTimers();
    ThreadTimers(const ThreadTimers&) = delete;
    ThreadTimers& operator=(const ThreadTimers&) = delete;

    // A new timer with the given period; 0 when none could be made.
    virtual uint32_t SetTimer(int32_t intervalMs);
    // False when the id names no live timer of this thread.
    virtual bool KillTimer(uint32_t id);

    // The timers of the calling thread: the one put in for it, else the Qt event loop's.
    static ThreadTimers& instance();
    // Puts in timers for the calling thread (nullptr restores the Qt ones); the caller keeps them alive.
    static void setInstance(ThreadTimers* timers);

protected:
    // Hands an expiry to the library's timer procedure, as the system's dispatch does.
    static void expire(uint32_t id);

private:
    class Receiver;
    std::unique_ptr<Receiver> receiver_;
};
