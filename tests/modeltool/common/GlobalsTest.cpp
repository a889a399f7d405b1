/*
 * Tests the global held-port flags and the wait helpers in Globals. SpooledLpt and SpooledCom are
 * flag arrays indexed 1 to 32. IsSpooledPort matches them against CurrentPort, and SetHeldPort
 * clears all of them and then sets the one named. The waits run against a fake clock that moves a
 * fixed step at each reading, and a fake pump counts the event passes. This state is global, so
 * the tests clear it before ending.
 */
#include "modeltool/common/Globals.h"
#include "platform/base/ComError.h"
#include "support/FakeClock.h"
#include "support/FakeEventPump.h"
#include "support/TestApplication.h"

#include <QCoreApplication>
#include <QMetaObject>
#include <QObject>
#include <chrono>
#include <gtest/gtest.h>

using namespace std::chrono_literals;

namespace {
struct HeldPortCase {
    const char* heldKind; // "LPT" or "COM"
    int heldNumber;
    const char* currentPort;
    bool expected;
};

// Clears both arrays first, so that exactly one flag is set for each case.
void holdOnly(const char* kind, int n)
{
    Globals::SpooledLpt.clear();
    Globals::SpooledCom.clear();
    (QByteArray(kind) == "LPT" ? Globals::SpooledLpt : Globals::SpooledCom)(n) = true;
}
} // namespace

TEST(Globals, IsSpooledPortMatchesWholePortNumbers)
{
    // A held number must be followed by something other than a digit. With LPT1 held, "LPT1" and
    // "lpt1:" match, but "LPT12:" does not. Letter case is ignored, a match may appear anywhere in
    // the text (as in "COM1: COM2:"), and an empty port matches nothing.
    const HeldPortCase cases[] = {
        {"LPT", 12, "LPT12:", true},   {"LPT", 12, "LPT1:", false},       {"LPT", 1, "LPT12:", false},
        {"LPT", 1, "LPT1:", true},     {"LPT", 1, "LPT1", true},          {"COM", 3, "USB (COM3:)", true},
        {"COM", 3, "USB (COM3", true}, {"COM", 3, "USB (COM31:)", false}, {"COM", 3, "LPT3:", false},
        {"LPT", 3, "COM3:", false},    {"COM", 32, "COM32:", true},       {"COM", 2, "COM1: COM2:", true},
        {"COM", 1, "", false},         {"LPT", 1, "lpt1:", true},         {"COM", 3, "usb (Com3:)", true},
        {"COM", 3, "com31:", false},
    };
    for (const auto& c : cases) {
        holdOnly(c.heldKind, c.heldNumber);
        Globals::CurrentPort = QString::fromLatin1(c.currentPort);
        EXPECT_EQ(Globals::IsSpooledPort(), c.expected)
            << c.heldKind << c.heldNumber << " held, CurrentPort " << c.currentPort;
    }
    // The globals are reset so that other tests start with no flags set.
    Globals::SpooledLpt.clear();
    Globals::SpooledCom.clear();
    Globals::CurrentPort.clear();
}

TEST(Globals, EachHeldPortEventLeavesOnlyThatPortFlagged)
{
    Globals::SetHeldPort(QStringLiteral("LPT1:"));
    // Each call clears the previous flag, so LPT1 is no longer set.
    Globals::SetHeldPort(QStringLiteral("LPT12:"));
    EXPECT_TRUE(Globals::SpooledLpt(12));
    EXPECT_FALSE(Globals::SpooledLpt(1));
    EXPECT_FALSE(Globals::SpooledCom.any());
    Globals::SetHeldPort(QStringLiteral("USB (COM3:)"));
    EXPECT_TRUE(Globals::SpooledCom(3));
    EXPECT_FALSE(Globals::SpooledLpt.any());
    Globals::SetHeldPort(QStringLiteral("com4:"));
    EXPECT_TRUE(Globals::SpooledCom(4));
    Globals::SetHeldPort(QStringLiteral("Lpt2:"));
    EXPECT_TRUE(Globals::SpooledLpt(2));
    // A name with no LPT or COM number clears every flag and sets none.
    Globals::SetHeldPort(QStringLiteral("FILE:/tmp/out.prn"));
    EXPECT_FALSE(Globals::SpooledLpt.any() || Globals::SpooledCom.any());
}

TEST(Globals, HeldPortFlagsRefuseNumbersOutsideOneTo32)
{
    for (int n : {0, -1, 33}) {
        try {
            // Index 0, negative indexes and 33 throw before any flag is set, so none is set
            // afterwards.
            Globals::SpooledLpt(n) = true;
            ADD_FAILURE() << n;
        } catch (const ComError& e) {
            EXPECT_EQ(e.number(), ErrorNumbers::SubscriptOutOfRange);
        }
    }
    EXPECT_FALSE(Globals::SpooledLpt.any());
}

TEST(Waits, WaitSecondsRunsEventsUntilTheTimeHasPassed)
{
    TestApplication::ensure();
    // The clock moves one second at each reading.
    FakeClock clock(1s);
    FakeEventPump pump;
    QObject receiver;
    bool delivered = false;
    QMetaObject::invokeMethod(
        &receiver, [&] { delivered = true; }, Qt::QueuedConnection);

    Globals::WaitSeconds(40);

    EXPECT_TRUE(delivered);
    EXPECT_GE(clock.elapsed(), 40s);
    // Readings at 0, 1 .. 40 s: a pump after each reading short of 40 s.
    EXPECT_EQ(pump.pumps(), 39);
}

TEST(Waits, WaitSecondsLetsAHandlerActInMidWait)
{
    FakeClock clock(500ms);
    FakeEventPump pump(false);
    int pumpsSeen = 0;
    pump.onPump = [&](int n) { pumpsSeen = n; };
    Globals::WaitSeconds(3);
    EXPECT_EQ(pumpsSeen, 5); // readings 0.5 .. 2.5 s
    // Waits of zero or a negative number of seconds run no pass, so the count stays at 5.
    Globals::WaitSeconds(0);
    Globals::WaitSeconds(-2);
    EXPECT_EQ(pump.pumps(), 5);
}

TEST(Waits, WaitMillisecondsWaitsStrictlyLongerAndRunsNoEvents)
{
    TestApplication::ensure();
    FakeClock clock(10ms);
    FakeEventPump pump;
    QObject receiver;
    bool delivered = false;
    QMetaObject::invokeMethod(
        &receiver, [&] { delivered = true; }, Qt::QueuedConnection);

    Globals::WaitMilliseconds(10);

    // Start, then 10 ms (not yet more than 10), then 20 ms.
    EXPECT_EQ(clock.readings(), 3);
    // No event pass runs, so the queued call is still waiting until processEvents below delivers
    // it.
    EXPECT_EQ(pump.pumps(), 0);
    EXPECT_FALSE(delivered);
    QCoreApplication::processEvents();
    EXPECT_TRUE(delivered);
}

TEST(Waits, WaitMillisecondsOnTheSystemClock)
{
    const auto start = std::chrono::steady_clock::now();
    // Runs on the real steady clock, and the wait must be strictly longer than the time asked for.
    Globals::WaitMilliseconds(5);
    EXPECT_GT(std::chrono::steady_clock::now() - start, 5ms);
}
