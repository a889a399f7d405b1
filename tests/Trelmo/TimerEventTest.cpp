/*
 * Tests TimerEvent, which raises Timer each time its thread timer expires, and the modTimerEvent
 * registry that routes expiries to objects. FakeThreadTimers records each requested interval and
 * kill and lets a test fire a timer id by hand; the expectations assume ids are handed out 1, 2, 3
 * in order of request, so a restart gets a new id. The last test runs on real timers and the event
 * loop instead.
 */
#include "Trelmo/TimerEvent.h"
#include "Trelmo/modTimerEvent.h"

#include "support/FakeThreadTimers.h"
#include "support/TestApplication.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QPointer>
#include <gtest/gtest.h>

namespace {
// Counts the Timer events an object raises.
struct EventCount {
    explicit EventCount(TimerEvent* timer)
    {
        // Each emission of Timer adds one.
        QObject::connect(timer, &TimerEvent::Timer, [this] { ++count; });
    }
    int count = 0;
};

class TimerEventTest : public ::testing::Test {
protected:
    FakeThreadTimers timers;
};
} // namespace

TEST_F(TimerEventTest, StartsStoppedAndStartsOnlyWithAnInterval)
{
    const auto timer = makeCom<TimerEvent>();
    EXPECT_FALSE(timer->Enabled());
    // A new object is stopped and holds an interval of 1000.
    EXPECT_EQ(timer->Interval(), 1000);

    timer->setInterval(0);
    // With interval 0 enabling is refused: no timer is requested and Enabled stays false.
    timer->setEnabled(true);
    EXPECT_FALSE(timer->Enabled());
    EXPECT_TRUE(timers.setIntervals.isEmpty());

    timer->setInterval(1000);
    timer->setEnabled(true);
    // Enabling a running object again requests no second timer, so only one interval is recorded.
    timer->setEnabled(true);
    EXPECT_TRUE(timer->Enabled());
    EXPECT_EQ(timers.setIntervals, (QList<int32_t>{1000}));
    EXPECT_EQ(modTimerEvent::RegisteredTimers(), 1);
}

TEST_F(TimerEventTest, NewIntervalRestartsARunningTimerAndBelowOneStopsIt)
{
    const auto timer = makeCom<TimerEvent>();
    EventCount events(timer.get());
    timer->setEnabled(true);
    // A new interval on a running timer kills id 1 and requests a 500 ms timer as id 2.
    timer->setInterval(500);
    EXPECT_TRUE(timer->Enabled());
    EXPECT_EQ(timers.setIntervals, (QList<int32_t>{1000, 500}));
    EXPECT_EQ(timers.kills, (QList<uint32_t>{1}));
    // The old id no longer raises anything; only id 2 does.
    timers.fire(1);
    EXPECT_EQ(events.count, 0);
    timers.fire(2);
    EXPECT_EQ(events.count, 1);

    for (int32_t stop : {0, -5}) {
        timer->setEnabled(true);
        // An interval below one stops the timer and is stored as 0, so -5 reads back as 0.
        timer->setInterval(stop);
        EXPECT_FALSE(timer->Enabled());
        EXPECT_EQ(timer->Interval(), 0);
        EXPECT_LE(modTimerEvent::RegisteredTimers(), 0);
    }
}

TEST_F(TimerEventTest, EachObjectRaisesOnlyItsOwnExpiries)
{
    const auto first = makeCom<TimerEvent>();
    const auto second = makeCom<TimerEvent>();
    EventCount firstEvents(first.get());
    EventCount secondEvents(second.get());
    first->setEnabled(true);
    second->setEnabled(true);
    // first got id 1 and second id 2, so two fires of 2 and one of 1 give counts of 1 and 2.
    timers.fire(2);
    timers.fire(2);
    timers.fire(1);
    EXPECT_EQ(firstEvents.count, 1);
    EXPECT_EQ(secondEvents.count, 2);
}

TEST_F(TimerEventTest, ReleasingARunningTimerStopsItAndDropsTheRegistry)
{
    auto timer = makeCom<TimerEvent>();
    timer->setEnabled(true);
    ASSERT_EQ(modTimerEvent::RegisteredTimers(), 1);
    // Dropping the last reference destroys the running object: its timer 1 is killed and no live
    // timer remains.
    timer = nullptr;
    EXPECT_EQ(timers.kills, (QList<uint32_t>{1}));
    EXPECT_TRUE(timers.live.isEmpty());
    // -1 is what the count reads once its only entry is gone.
    EXPECT_EQ(modTimerEvent::RegisteredTimers(), -1);
}

TEST_F(TimerEventTest, ATimerNoObjectOwnsIsKilledWhenItExpires)
{
    // An expiry still under way after the last timer stopped.
    auto timer = makeCom<TimerEvent>();
    EventCount events(timer.get());
    timer->setEnabled(true);
    timer->setEnabled(false);
    timers.kills.clear();
    // Id 1 fires after its object stopped: no event is raised and that id is killed again.
    timers.fire(1);
    EXPECT_EQ(events.count, 0);
    EXPECT_EQ(timers.kills, (QList<uint32_t>{1}));

    // A kill the system refuses still takes the entry away, so a destroyed object is never reached.
    const auto survivor = makeCom<TimerEvent>();
    EventCount survivorEvents(survivor.get());
    survivor->setEnabled(true);
    // survivor got id 2; enabling timer again gives it id 3.
    timer->setEnabled(true);
    timers.refuseKill = true;
    timer = nullptr;
    // The refused kill still removed timer's entry, leaving only survivor's.
    EXPECT_EQ(modTimerEvent::RegisteredTimers(), 1);
    timers.refuseKill = false;
    timers.kills.clear();
    // Id 3, still live with no owner, is killed when it fires; survivor's id 2 still raises its
    // event.
    timers.fire(3);
    EXPECT_EQ(timers.kills, (QList<uint32_t>{3}));
    timers.fire(2);
    EXPECT_EQ(survivorEvents.count, 1);
}

TEST_F(TimerEventTest, ARefusedTimerLeavesTheObjectStopped)
{
    timers.refuseSet = true;
    const auto timer = makeCom<TimerEvent>();
    // When the system refuses the timer the object stays disabled and nothing is registered; once
    // timers are granted again, enabling succeeds.
    timer->setEnabled(true);
    EXPECT_FALSE(timer->Enabled());
    EXPECT_EQ(modTimerEvent::RegisteredTimers(), 0);
    timers.refuseSet = false;
    timer->setEnabled(true);
    EXPECT_TRUE(timer->Enabled());
}

TEST_F(TimerEventTest, AHandlerMayReleaseOtherTimersWhileExpiriesAreHandedOut)
{
    auto first = makeCom<TimerEvent>();
    auto second = makeCom<TimerEvent>();
    QPointer<TimerEvent> watched(second.get());
    first->setEnabled(true);
    second->setEnabled(true);
    EventCount secondEvents(second.get());
    QObject::connect(first.get(), &TimerEvent::Timer, [&] {
        // Runs inside first's expiry: destroys second, then first itself, while the registry is
        // still handing out expiries.
        second = nullptr;
        first = nullptr;
    });
    timers.fire(1);
    // second was destroyed, and the registry count reads -1 afterwards.
    EXPECT_TRUE(watched.isNull());
    EXPECT_EQ(modTimerEvent::RegisteredTimers(), -1);
}

TEST(TimerEventOnTheEventLoop, RaisesTimerWhileTheThreadRunsItsEvents)
{
    TestApplication::ensure();
    const auto timer = makeCom<TimerEvent>();
    EventCount events(timer.get());
    timer->setInterval(5);
    timer->setEnabled(true);
    QElapsedTimer waited;
    waited.start();
    // Waits up to 200 ms, processing events, for two expiries of a real 5 ms timer.
    while (events.count < 2 && waited.elapsed() < 200)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    EXPECT_GE(events.count, 2);
    timer->setEnabled(false);
    const int seen = events.count;
    // After disabling, 15 ms more of event processing must raise nothing.
    QCoreApplication::processEvents(QEventLoop::AllEvents, 15);
    EXPECT_EQ(events.count, seen);
}
