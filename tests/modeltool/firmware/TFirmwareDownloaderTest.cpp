/*
 * Tests a firmware downloader that sends card, board and boot images to a printer, either through
 * a cartridge sequence or by waking the boot loader first. The tests check the exact bytes
 * written, the order of status texts, the waits between steps, how failures, raised errors and
 * aborts end a sequence, the progress figures, where the access token comes from, and that
 * sequences cannot overlap. The fixture installs the model parameters, the common procedures and a
 * test token before each test. The scripted() helper pairs a downloader with a link that logs
 * opens, writes, closes and status texts in one timeline. The cartridge() and direct() helpers
 * pass each image's own size and return the result code.
 */
#include "modeltool/firmware/TFirmwareDownloader.h"

#include "modeltool/common/ModelParams.h"
#include "modeltool/firmware/CommonFirmwareSequences.h"
#include "modeltool/firmware/FirmwareAccessToken.h"
#include "modeltool/firmware/FirmwareRecord.h"
#include "modeltool/link/TPortIO.h"
#include "platform/base/ComError.h"
#include "platform/devices/PortMap.h"
#include "platform/registry/Registry.h"
#include "support/ErrorCapture.h"
#include "support/FakeClock.h"
#include "support/FakeEventPump.h"
#include "support/FakeMessageBox.h"
#include "support/FakeSysfs.h"
#include "support/FileBytes.h"
#include "support/FirmwareRecords.h"
#include "support/ScriptedFirmwareLink.h"
#include "support/SimulatedPrinter.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <tuple>

using namespace std::chrono_literals;
using Event = ScriptedFirmwareLink::Event;

using namespace firmwaretest;

namespace {

class TFirmwareDownloaderTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // These are globals the downloader reads: the installed procedures drive both sequences,
        // and the stored token is what the "gA" record must carry in
        // TheTokenComesFromTheSettingOrTheBuiltInValue.
        ModelParams::install(ModelParams{});
        FirmwareProcedures::install(CommonFirmwareSequences::procedures());
        ASSERT_TRUE(storeTestToken());
    }

    // A downloader on a scripted link that notes the status texts among the port events.
    std::pair<std::unique_ptr<TFirmwareDownloader>, ScriptedFirmwareLink*> scripted()
    {
        // The downloader takes ownership of the link, so the raw pointer kept here stays valid
        // only while the returned downloader lives.
        auto owned = std::make_unique<ScriptedFirmwareLink>();
        ScriptedFirmwareLink* link = owned.get();
        auto downloader = std::make_unique<TFirmwareDownloader>(std::move(owned));
        // Routing status texts into the link puts them in the same event list as the port events,
        // which lets the tests check where each text falls between the writes.
        downloader->setStatusHandler([link](const QString& text) { link->note(text); });
        return {std::move(downloader), link};
    }

    // The "FILE:" prefix sends the byte stream to a file in the temporary directory, so the tests
    // read back exactly what a port would have received.
    QString printFile() const { return QStringLiteral("FILE:") + dir.filePath(QStringLiteral("firmware.prn")); }

    int32_t cartridge(TFirmwareDownloader& d, const QString& port, const QByteArray& card, const QByteArray& board,
                      const QByteArray& boot)
    {
        // The result starts at 99, so a call that returns without setting it shows up as a
        // mismatch rather than a false 0.
        int32_t result = 99;
        // Each length is taken from its array; ARaisingStepStillClosesThePort calls the method
        // directly to claim a larger length than the data has.
        d.DownloadToCartridge(port, card, int32_t(card.size()), board, int32_t(board.size()), boot,
                              int32_t(boot.size()), result);
        return result;
    }
    int32_t direct(TFirmwareDownloader& d, const QString& port, const QByteArray& board, const QByteArray& boot)
    {
        int32_t result = 99;
        d.DownloadViaBootloader(port, board, int32_t(board.size()), boot, int32_t(boot.size()), result);
        return result;
    }

    // The fake system store keeps registry writes and port mappings away from the real machine.
    FakeSysfs sys; // private registry store and port map
    QTemporaryDir dir;
    // Message boxes are captured, not shown; several tests require that none appear.
    FakeMessageBox boxes;
    // The tests count event-processing rounds through this pump and hook onPump to act during a
    // sequence.
    FakeEventPump pump{false};
};

} // namespace

TEST_F(TFirmwareDownloaderTest, RecordsAndTheWakeUpLine)
{
    const QByteArray gA300 = FirmwareRecord::make(QStringLiteral("gA"), 300, testToken);
    // With the token, "gA300\r" (6 bytes), the 16-byte token and a closing "\r" make 23 bytes.
    EXPECT_EQ(gA300.size(), 23);
    EXPECT_EQ(gA300, rec("gA", 300));
    EXPECT_EQ(FirmwareRecord::make(QStringLiteral("gA"), 0, testToken), rec("gA", 0));
    // Without a token, a record is just the name, the decimal length and "\r", e.g. "f1" + "5" +
    // "\r".
    EXPECT_EQ(FirmwareRecord::make(QStringLiteral("f1"), 5), QByteArray("f15\r"));
    EXPECT_EQ(FirmwareRecord::make(QStringLiteral("f1"), 131072), QByteArray("f1131072\r"));
    // Text ahead of the record name, here "\r\n", is kept in front of the whole record.
    EXPECT_EQ(FirmwareRecord::make(QStringLiteral("\r\nhA"), 7, testToken), "\r\n" + rec("hA", 7));
    EXPECT_EQ(FirmwareRecord::WakeUpLine(), wakeUp);
    // A negative length raises error 1 and produces no record.
    EXPECT_EQ(errorOf([] { FirmwareRecord::make(QStringLiteral("g1"), -1, testToken); }), 1);
}

TEST_F(TFirmwareDownloaderTest, CartridgeSequenceByteStreamInAPrintFile)
{
    FakeClock clock(100ms);
    TFirmwareDownloader d;
    QStringList statuses;
    d.setStatusHandler([&](const QString& s) { statuses << s; });
    const QByteArray card = image(600, 'a'), board = image(1300, 'B');
    // An empty boot image: its record announces 0 and no data follows.
    EXPECT_EQ(cartridge(d, printFile(), card, board, QByteArray()), 0);
    EXPECT_EQ(testenv::fileBytes(dir.filePath(QStringLiteral("firmware.prn"))),
              rec("f1", 600, false) + card + rec("g1", 1300) + board + rec("h2", 0));
    EXPECT_EQ(statuses, (QStringList{QStringLiteral("Cardfirm.bin"), QStringLiteral("Boardfirm.bin"),
                                     QStringLiteral("Bootload.bin"), QStringLiteral("Done")}));
    // Only image bytes count toward the total: 600 + 1300 + 0 = 1900. The records are not
    // included.
    EXPECT_EQ(d.TotalBytes(), 1900);
    EXPECT_TRUE(boxes.shown.empty());
}

TEST_F(TFirmwareDownloaderTest, BootloaderSequenceByteStreamOnTheSimulatedPrinter)
{
    FakeClock clock(100ms);
    SimulatedPrinter printer;
    // The port map points COM1 at the simulated device, so the port named "USB (COM1:)" reaches
    // the simulated printer.
    PortMap::setExplicit(QStringLiteral("COM1"), printer.devicePath());
    TFirmwareDownloader d;
    QStringList statuses;
    d.setStatusHandler([&](const QString& s) { statuses << s; });
    const QByteArray board = image(700, 'c'), boot = image(1030, 'D');
    EXPECT_EQ(direct(d, QStringLiteral("USB (COM1:)"), board, boot), 0);
    // The boot loader stream is the wake-up line, the "gA" record and the board, then the "hB"
    // record and the boot image.
    const QByteArray expected = wakeUp + rec("gA", 700) + board + rec("hB", 1030) + boot;
    // The device receives the bytes on its own schedule, so the test waits up to 5 s for the full
    // count before comparing.
    EXPECT_TRUE(printer.waitForBytes(expected.size(), 5s));
    EXPECT_EQ(printer.received(), expected);
    EXPECT_EQ(statuses, (QStringList{QStringLiteral("Bootloader mode..."), QStringLiteral("Boardfirm.bin"),
                                     QStringLiteral("Updating, wait..."), QStringLiteral("Bootload.bin"),
                                     QStringLiteral("Done")}));

    // The sequence let go of the line: it opens again.
    TPortIO other;
    other.setPortName(QStringLiteral("COM1:"));
    // A second port object can open COM1 only if the sequence closed it.
    EXPECT_EQ(other.OpenPort(false, 1000), 0);
    other.ClosePort();
}

// Every step in order, each write after exactly the wait it should follow, one open and one close.
TEST_F(TFirmwareDownloaderTest, StepsAndWaitsOnTheInjectedClock)
{
    // The injected clock lets the 3-s and 40-s waits run without real delay, while each event
    // still gets a timestamp to compare.
    FakeClock clock(10ms);
    const QByteArray card = image(5, 'k'), board = image(300, 'm'), boot = image(40, 'p');
    struct Step {
        Event::Kind kind;
        QByteArray bytes;
        int waitBefore; // seconds
    };
    const QByteArray port = "COM1:";
    // In the cartridge sequence, 3 s pass between the "g1" record and the board data, and another
    // 3 s pass before "Bootload.bin" is shown.
    const std::vector<Step> toCartridge = {
        {Event::Open, port, 0},   {Event::Status, "Cardfirm.bin", 0},  {Event::Write, rec("f1", 5, false), 0},
        {Event::Write, card, 0},  {Event::Status, "Boardfirm.bin", 0}, {Event::Write, rec("g1", 300), 0},
        {Event::Write, board, 3}, {Event::Status, "Bootload.bin", 3},  {Event::Write, rec("h2", 40), 0},
        {Event::Write, boot, 0},  {Event::Status, "Done", 0},          {Event::Close, "", 0},
    };
    // In the boot loader sequence, 3 s follow the wake-up line, 3 s follow the "gA" record, and 40
    // s pass between "Updating, wait..." and "Bootload.bin".
    const std::vector<Step> viaBootloader = {
        {Event::Open, port, 0},
        {Event::Status, "Bootloader mode...", 0},
        {Event::Write, wakeUp, 0},
        {Event::Status, "Boardfirm.bin", 3},
        {Event::Write, rec("gA", 300), 0},
        {Event::Write, board, 3},
        {Event::Status, "Updating, wait...", 0},
        {Event::Status, "Bootload.bin", 40},
        {Event::Write, rec("hB", 40), 0},
        {Event::Write, boot, 0},
        {Event::Status, "Done", 0},
        {Event::Close, "", 0},
    };
    for (const bool toCart : {true, false}) {
        auto [d, link] = scripted();
        const int32_t result = toCart ? cartridge(*d, QStringLiteral("COM1:"), card, board, boot)
                                      : direct(*d, QStringLiteral("COM1:"), board, boot);
        EXPECT_EQ(result, 0);
        // Both sequences set a 10-s read timeout on the link.
        EXPECT_EQ(link->readTimeoutMs, 10000);
        const std::vector<Step>& steps = toCart ? toCartridge : viaBootloader;
        ASSERT_EQ(link->events.size(), steps.size()) << (toCart ? "cartridge" : "boot loader");
        for (size_t i = 0; i < steps.size(); ++i) {
            const Event& e = link->events[i];
            EXPECT_EQ(e.kind, steps[i].kind) << i;
            EXPECT_EQ(e.bytes, steps[i].bytes) << i;
            if (i == 0)
                continue;
            // Each gap must be at least the expected wait and less than 200 ms over it, so both a
            // missing wait and an extra one fail.
            const auto gap = e.time - link->events[i - 1].time;
            EXPECT_GE(gap, std::chrono::seconds(steps[i].waitBefore)) << i;
            EXPECT_LT(gap, std::chrono::seconds(steps[i].waitBefore) + 200ms) << i;
        }
    }
}

// The first failed write ends the sequence with its code: the port closes at once, nothing more is written or
// shown, and no wait follows.
TEST_F(TFirmwareDownloaderTest, AFailedWriteAtAnyStepClosesAndEnds)
{
    FakeClock clock(10ms);
    const QByteArray card = image(5, 'k'), board = image(300, 'm'), boot = image(40, 'p');
    for (const bool toCart : {true, false}) {
        // The cartridge sequence has 6 writes (three records and three images). The boot loader
        // sequence has 5 (the wake-up line, two records and two images).
        const int writes = toCart ? 6 : 5;
        for (int k = 1; k <= writes; ++k) {
            // Two different codes show that the result is the failing write's own code, not a
            // fixed value.
            for (const int32_t code : {-2, -3}) {
                auto [d, link] = scripted();
                link->failAtWrite = k;
                link->failCode = code;
                const int32_t result = toCart ? cartridge(*d, QStringLiteral("COM1:"), card, board, boot)
                                              : direct(*d, QStringLiteral("COM1:"), board, boot);
                const std::string where = (toCart ? "cartridge write " : "boot loader write ") + std::to_string(k);
                EXPECT_EQ(result, code) << where;
                EXPECT_EQ(link->count(Event::Write), k) << where;
                EXPECT_EQ(link->count(Event::Open), 1) << where;
                ASSERT_GE(link->events.size(), 2u);
                const Event& last = link->events.back();
                // The failed write must come just before the close, so no status text or later
                // write slips in between.
                const Event& failed = link->events[link->events.size() - 2];
                EXPECT_EQ(last.kind, Event::Close) << where;
                EXPECT_EQ(failed.kind, Event::Write) << where;
                // Closing within 200 ms of the failure proves no wait ran after it.
                EXPECT_LT(last.time - failed.time, 200ms) << where;
                EXPECT_FALSE(link->isOpen());
            }
        }
    }

    // A failed wake-up line: nothing but the line went out, and the status still says so.
    auto [d, link] = scripted();
    link->failAtWrite = 1;
    EXPECT_EQ(direct(*d, QStringLiteral("COM1:"), board, boot), -2);
    // The expected events are Open, the "Bootloader mode..." status, the wake-up write and Close.
    ASSERT_EQ(link->events.size(), 4u);
    EXPECT_EQ(link->events[1].bytes, QByteArray("Bootloader mode..."));
    EXPECT_EQ(link->events[2].bytes, wakeUp);

    // A port that does not open: its code, nothing written or shown, nothing to close; the total is set.
    auto [d2, link2] = scripted();
    link2->openResult = -1;
    EXPECT_EQ(cartridge(*d2, QStringLiteral("COM1:"), card, board, boot), -1);
    ASSERT_EQ(link2->events.size(), 1u);
    EXPECT_EQ(link2->events[0].kind, Event::Open);
    // The total is 5 + 300 + 40 = 345. It is set even though the port never opened.
    EXPECT_EQ(d2->TotalBytes(), 345);
}

// An error raised by a write or by an event handler during a wait leaves the port closed, so the next sequence
// opens it again instead of raising.
TEST_F(TFirmwareDownloaderTest, ARaisingStepStillClosesThePort)
{
    FakeClock clock(100ms);
    const QString path = dir.filePath(QStringLiteral("firmware.prn"));
    const QByteArray card = image(100, 'a'), board = image(1300, 'B'), boot = image(50, 'z');
    const QByteArray complete = rec("f1", 100, false) + card + rec("g1", 1300) + board + rec("h2", 50) + boot;
    TFirmwareDownloader d;

    // The caller claims a longer board image than it has: the port object refuses the write with error 1.
    int32_t result = 99;
    // The board is 1300 bytes but 1400 is claimed, so the write raises error 1. The next call
    // succeeding shows the file was closed and released.
    EXPECT_EQ(errorOf([&] { d.DownloadToCartridge(printFile(), card, 100, board, 1400, boot, 50, result); }), 1);
    EXPECT_EQ(cartridge(d, printFile(), card, board, boot), 0);
    EXPECT_EQ(testenv::fileBytes(path), complete);

    // An event handler raises during the wait after the board record (the second time events run).
    const int before = pump.pumps();
    // The hook counts rounds from the current total, so it raises on the second round of this call
    // only.
    pump.onPump = [before](int n) {
        if (n == before + 2)
            throw ComError::standard(ErrorNumbers::InvalidProcedureCall);
    };
    EXPECT_EQ(errorOf([&] { cartridge(d, printFile(), card, board, boot); }), 5);
    pump.onPump = nullptr;
    // The file ends after the "g1" record: the raise came during the wait, before the board data
    // went out.
    EXPECT_EQ(testenv::fileBytes(path), rec("f1", 100, false) + card + rec("g1", 1300)); // closed, so put in place
    EXPECT_EQ(cartridge(d, printFile(), card, board, boot), 0);
    EXPECT_EQ(testenv::fileBytes(path), complete);

    // The same through a link that raises at each write in turn.
    for (int k = 1; k <= 6; ++k) {
        auto made = scripted();
        TFirmwareDownloader& s = *made.first;
        ScriptedFirmwareLink* link = made.second;
        link->raiseAtWrite = k;
        EXPECT_EQ(errorOf([&] { cartridge(s, QStringLiteral("COM1:"), card, board, boot); }), 1) << k;
        EXPECT_FALSE(link->isOpen()) << k;
        EXPECT_EQ(link->events.back().kind, Event::Close) << k;
    }
}

TEST_F(TFirmwareDownloaderTest, AbortEndsTheImageAfterItsBlockButNotDuringAWait)
{
    FakeClock clock(100ms);
    const QString path = dir.filePath(QStringLiteral("firmware.prn"));
    const QByteArray card = image(100, 'a'), board = image(2000, 'B'), boot = image(700, 'z');
    TFirmwareDownloader d;
    QStringList statuses;
    d.setStatusHandler([&](const QString& s) { statuses << s; });

    // 100 + 512 means the card and one 512-byte block of the board are done. A false return from
    // GetDownloadState means a write is running.
    pump.onPump = [&](int) {
        int32_t count = 0, percent = 0;
        if (!d.GetDownloadState(count, percent) && count == 100 + 512)
            d.AbortDownload();
    };
    // The abort ends the current image after its block, and the sequence returns -3.
    EXPECT_EQ(cartridge(d, printFile(), card, board, boot), -3);
    EXPECT_EQ(testenv::fileBytes(path), rec("f1", 100, false) + card + rec("g1", 2000) + board.left(512));
    // No status follows the aborted board image.
    EXPECT_EQ(statuses.last(), QStringLiteral("Boardfirm.bin"));

    // Asked for while no write runs, the abort is lost and the sequence goes on; the port is free again too.
    bool asked = false;
    // The state call returns true between writes, so this abort is requested during a wait and is
    // dropped.
    pump.onPump = [&](int) {
        int32_t count = 0, percent = 0;
        if (!asked && d.GetDownloadState(count, percent)) {
            d.AbortDownload();
            asked = true;
        }
    };
    EXPECT_EQ(cartridge(d, printFile(), card, board, boot), 0);
    EXPECT_TRUE(asked);
    EXPECT_EQ(testenv::fileBytes(path), rec("f1", 100, false) + card + rec("g1", 2000) + board + rec("h2", 700) + boot);
}

TEST_F(TFirmwareDownloaderTest, ProgressFigures)
{
    FakeClock clock(100ms);
    using Sample = std::tuple<int32_t, int32_t, bool>; // bytes, percent, idle
    std::vector<Sample> samples;
    TFirmwareDownloader d;
    auto sample = [&] {
        int32_t count = -1, percent = -1;
        const bool idle = d.GetDownloadState(count, percent);
        return Sample{count, percent, idle};
    };
    pump.onPump = [&](int) { samples.push_back(sample()); };
    auto seen = [&](const Sample& s) { return std::find(samples.begin(), samples.end(), s) != samples.end(); };

    // Before any sequence: nothing, and no division by the empty total.
    EXPECT_EQ(sample(), (Sample{0, 0, true}));

    // Card done and one block of the board written: (1000 + 512) x 100 / 5000, truncated.
    EXPECT_EQ(cartridge(d, printFile(), image(1000, 'a'), image(3000, 'b'), image(1000, 'c')), 0);
    // Worked example: (1000 + 512) × 100 / 5000 = 30.24, truncated to 30.
    EXPECT_TRUE(seen({1512, 30, false}));

    // During the 40-s wait the board image counts twice; while the boot image goes, the board once.
    samples.clear();
    EXPECT_EQ(direct(d, printFile(), image(3000, 'b'), image(1000, 'c')), 0);
    // The total is 3000 + 1000 = 4000. During the wait the board counts twice: 6000 × 100 / 4000 =
    // 150.
    EXPECT_TRUE(seen({6000, 150, true}));
    // The board plus the first 512-byte boot block gives 3512 × 100 / 4000 = 87.8, shown as 87.
    EXPECT_TRUE(seen({3512, 87, false}));
    // Afterwards the figures stay readable: 5000 × 100 / 4000 = 125.
    EXPECT_EQ(sample(), (Sample{5000, 125, true}));

    // Empty images: a total of 0 while records and the wake-up line go out.
    samples.clear();
    EXPECT_EQ(direct(d, printFile(), QByteArray(), QByteArray()), 0);
    EXPECT_EQ(d.TotalBytes(), 0);
    // With a total of 0, the percentage stays 0 while the count moves, so nothing divides by zero.
    EXPECT_TRUE(seen({8, 0, true}));
    pump.onPump = nullptr;

    // Beyond 2^31 / 100 bytes the percentage is still right.
    auto [big, link] = scripted();
    const QByteArray board(25'000'000, 'x'), boot(5'000'000, 'y');
    EXPECT_EQ(direct(*big, QStringLiteral("COM1:"), board, boot), 0);
    int32_t count = 0, percent = 0;
    EXPECT_TRUE(big->GetDownloadState(count, percent));
    EXPECT_EQ(count, 35'000'000);
    // 35,000,000 × 100 would overflow 32 bits; against a total of 30,000,000 the result is 116.67,
    // truncated to 116.
    EXPECT_EQ(percent, 116);
}

TEST_F(TFirmwareDownloaderTest, TheTokenComesFromTheSettingOrTheBuiltInValue)
{
    FakeClock clock(10ms);
    auto tokenInRecord = [&] {
        auto [d, link] = scripted();
        EXPECT_EQ(direct(*d, QStringLiteral("COM1:"), QByteArray("x"), QByteArray("y")), 0);
        // The token is the 16 bytes after "gA1\r", the record for a 1-byte board.
        const QByteArray record = link->events[4].bytes; // Open, Status, wake-up line, Status, "gA" record
        EXPECT_TRUE(record.startsWith("gA1\r") && record.endsWith('\r'));
        for (const Event& e : link->events) {
            if (e.kind == Event::Status) {
                // The token never appears in any status text.
                EXPECT_FALSE(e.bytes.contains(record.mid(4, 16)));
            }
        }
        return record.mid(4, 16);
    };
    EXPECT_TRUE(tokenInRecord() == testToken);

    // With the setting removed, the value comes from the built-in token.
    ASSERT_TRUE(Registry::deleteTree(HKEY_LOCAL_MACHINE, FirmwareAccessToken::SettingKey));
    const QByteArray builtIn = FirmwareAccessToken::value();
    EXPECT_TRUE(FirmwareAccessToken::isValid(builtIn));
    EXPECT_TRUE(tokenInRecord() == builtIn);

    // Settings that would change the records fall back to the built-in value.
    for (const QString& bad : {QStringLiteral("Short1"), QStringLiteral("TestToken16Chars7"),
                               QStringLiteral("TestToken16Char\r"), QStringLiteral("TestToken16Char\u00c4")}) {
        ASSERT_TRUE(Registry::writeString(HKEY_LOCAL_MACHINE, FirmwareAccessToken::SettingKey,
                                          FirmwareAccessToken::SettingValue, bad));
        EXPECT_TRUE(FirmwareAccessToken::value() == builtIn);
    }
    EXPECT_TRUE(boxes.shown.empty());
}

TEST_F(TFirmwareDownloaderTest, OnlyOneSequenceAtATimeAndOnlyTheModelsOwn)
{
    FakeClock clock(10ms);
    auto made = scripted();
    TFirmwareDownloader* d = made.first.get();
    ScriptedFirmwareLink* link = made.second;
    int nested = -1;
    // On the first pump round, a second call on the same downloader must raise error 1 without
    // opening the port again.
    pump.onPump = [&](int n) {
        if (n == 1)
            nested = errorOf([&] { direct(*d, QStringLiteral("COM1:"), QByteArray(), QByteArray()); });
    };
    EXPECT_EQ(direct(*d, QStringLiteral("COM1:"), QByteArray("b"), QByteArray("c")), 0);
    EXPECT_EQ(nested, 1);
    EXPECT_EQ(link->count(Event::Open), 1);
    pump.onPump = nullptr;

    FirmwareProcedures withoutCartridge = CommonFirmwareSequences::procedures();
    // With no cartridge procedure installed, the cartridge call raises error 1 before any port is
    // opened.
    withoutCartridge.toCartridge = nullptr;
    FirmwareProcedures::install(withoutCartridge);
    EXPECT_EQ(errorOf([&] { cartridge(*d, QStringLiteral("COM1:"), QByteArray(), QByteArray(), QByteArray()); }), 1);
    EXPECT_EQ(link->count(Event::Open), 1);
}
