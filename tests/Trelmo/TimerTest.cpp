/*
 * Tests Timer, a stopwatch counting milliseconds on the FakeClock since it was made or last Reset,
 * including starts just before the 32-bit millisecond count crosses its sign and wrap points, and
 * the error once an interval exceeds INT32_MAX.
 */
#include "Trelmo/Timer.h"

#include "support/ErrorCapture.h"
#include "support/FakeClock.h"

#include <chrono>
#include <gtest/gtest.h>

using namespace std::chrono_literals;
using testenv::raisedBy;

namespace {
// Moves the clock on to the next reading whose millisecond count, taken as 32 bits, is `low`.
void advanceToLowCount(FakeClock& clock, uint32_t low)
{
    const auto now = std::chrono::duration_cast<std::chrono::milliseconds>(clock.now().time_since_epoch()).count();
    const uint32_t current = static_cast<uint32_t>(now);
    // The difference is taken modulo 2^32, so the clock only moves forward: from a count of 0 to
    // 0x7FFFFFF6 it advances 2147483638 ms.
    clock.advance(std::chrono::milliseconds(static_cast<uint32_t>(low - current)));
}
} // namespace

TEST(Timer, MeasuresMillisecondsSinceReset)
{
    FakeClock clock(0ms);
    const auto stopwatch = makeCom<Timer>();
    EXPECT_EQ(stopwatch->Elapsed(), 0);
    clock.advance(1500ms);
    EXPECT_EQ(stopwatch->Elapsed(), 1500);
    stopwatch->Reset();
    clock.advance(7ms);
    EXPECT_EQ(stopwatch->Elapsed(), 7);
    EXPECT_GE(stopwatch->MinimumResolution(), 1);
    EXPECT_GE(stopwatch->MaximumResolution(), stopwatch->MinimumResolution());
}

TEST(Timer, ShortIntervalsAreRightWhereverTheCountStands)
{
    FakeClock clock(0ms);
    // 20 ms from 0x7FFFFFF6 crosses 0x80000000; from 0xFFFFFFF6 the low count wraps to 0x0000000A.
    for (uint32_t start : {0x7FFFFFF6u, 0xFFFFFFF6u}) {
        advanceToLowCount(clock, start);
        const auto stopwatch = makeCom<Timer>();
        clock.advance(20ms);
        EXPECT_EQ(stopwatch->Elapsed(), 20) << start;
    }
}

TEST(Timer, AnIntervalBeyond32BitsOverflowsUntilReset)
{
    FakeClock clock(0ms);
    const auto stopwatch = makeCom<Timer>();
    clock.advance(std::chrono::milliseconds(INT32_MAX));
    EXPECT_EQ(stopwatch->Elapsed(), INT32_MAX);
    clock.advance(1ms);
    // One millisecond past INT32_MAX raises error 6 instead of a wrapped value; Reset clears it.
    EXPECT_EQ(raisedBy([&] { stopwatch->Elapsed(); }).number, 6);
    stopwatch->Reset();
    EXPECT_EQ(stopwatch->Elapsed(), 0);
}
