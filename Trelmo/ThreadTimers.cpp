#include "Trelmo/ThreadTimers.h"

#include "Trelmo/modTimerEvent.h"

#include <QObject>
#include <QSet>
#include <QTimerEvent>

// The thread's receiver of Qt timer events. It stays until the thread ends: a timer handler may kill the last
// timer while the receiver is delivering its event.
class ThreadTimers::Receiver : public QObject {
public:
    QSet<int> live;

protected:
    void timerEvent(QTimerEvent* event) override { ThreadTimers::expire(static_cast<uint32_t>(event->timerId())); }
};

namespace {
thread_local ThreadTimers* putIn = nullptr;
} // namespace

ThreadTimers::ThreadTimers() = default;

ThreadTimers::~ThreadTimers() = default;

uint32_t ThreadTimers::SetTimer(int32_t intervalMs)
{
    if (intervalMs < 1)
        return 0;
    if (!receiver_)
        receiver_ = std::make_unique<Receiver>();
    const int id = receiver_->startTimer(intervalMs);
    if (id <= 0)
        return 0;
    receiver_->live.insert(id);
    return static_cast<uint32_t>(id);
}

bool ThreadTimers::KillTimer(uint32_t id)
{
    if (!receiver_ || id > static_cast<uint32_t>(INT_MAX) || !receiver_->live.remove(static_cast<int>(id)))
        return false;
    receiver_->killTimer(static_cast<int>(id));
    return true;
}

ThreadTimers& ThreadTimers::instance()
{
    if (putIn)
        return *putIn;
    thread_local ThreadTimers qtTimers;
    return qtTimers;
}

void ThreadTimers::setInstance(ThreadTimers* timers)
{
    putIn = timers;
}

void ThreadTimers::expire(uint32_t id)
{
    modTimerEvent::TimerProc(0, modTimerEvent::kTimerMessage, id, 0);
}
