/*
 * Tests the window's two printer queries against the fixture's simulated printer. The memory query
 * sends a UM frame and splits the comma reply into seven sizes and an optional Asian-font field.
 * The identification query sends UV and sets firmware generation, resolution and the
 * target-printer list. Each test queues canned replies, runs a query, then checks the bytes the
 * printer received, the parsed result, the boxes shown (by text id) and that the port is closed
 * again. The retry table shows that a reply with the wrong start, an over-long first field or no
 * reply leads to another request, while a short or non-numeric reply ends the query after one
 * frame.
 */
#include "CommandsFixture.h"

namespace {

using QueryTest = SetupTest;

// A well-formed memory reply of eight comma fields. Tests append ",C968" to add the Asian-font
// field, or queue it as the good reply after bad ones.
const QByteArray MemoryReply = "UM,2048KB,12.3,40,2,100,4 x,0";

} // namespace

TEST_F(QueryTest, TheMemoryQuerySendsItsFrameAndReadsTheSizes)
{
    auto window = setupWindow();
    printer.setReply("UM", MemoryReply + ",C968");
    PrinterReplies::Memory memory;
    ASSERT_TRUE(window->QueryPrinterMemory(QStringLiteral("COM1:"), memory));
    EXPECT_EQ(printer.received(), frame("UM"));
    // The sizes are not in reply order: 2048 from "2048KB", then 100 and 4 (from "4 x"), then 12
    // and 3 from the two halves of "12.3", then 40 and 2.
    EXPECT_EQ(memory.sizes, (std::array<int32_t, 7>{2048, 100, 4, 12, 3, 40, 2}));
    // The appended ",C968" splits into a one-letter code and a size, and the test expects the
    // letter C to yield the name "(Japanese)".
    EXPECT_EQ(memory.asianLetter, QStringLiteral("C"));
    EXPECT_EQ(memory.asianSize, QStringLiteral("968"));
    EXPECT_EQ(memory.asianName, QStringLiteral("(Japanese)"));
    EXPECT_TRUE(boxes.shown.empty());
    // The query closes the port it opened even when it succeeds.
    EXPECT_FALSE(window->PortIO().isOpen());
}

TEST_F(QueryTest, TheMemoryQueryAsksAgainOnlyForItsTwoKindsOfBadReply)
{
    struct Case {
        const char* name;
        QList<QByteArray> replies;
        int frames;
        bool parsed;
    };
    // Each row gives the replies in the order they are served, the number of UM frames that must
    // go out, and whether parsing succeeds. For example, "each bad kind once" needs three frames
    // before the good reply is read, while "seven fields" stops after one frame even though a good
    // reply is waiting.
    const Case cases[] = {
        {"wrong start twice", {"XX,1", "XX,2"}, 2, false},
        {"wrong start, then good", {"XX", MemoryReply}, 2, true},
        {"each bad kind once", {"XX", "UMEMORY,2048KB,12.3,40,2,100,4,0", MemoryReply}, 3, true},
        {"first field too long twice", {"UMEMORY,1KB,1.1,1,1,1,1,1", "UMEMORY,1KB,1.1,1,1,1,1,1"}, 2, false},
        {"seven fields", {"UM,2048KB,12.3,40,2,100,4", MemoryReply}, 1, false},
        {"not a number", {"UM,2048KB,12.3,4O,2,100,4,0", MemoryReply}, 1, false},
        {"silence", {}, 2, false},
    };
    auto window = setupWindow();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The window is shared by all cases, so queued replies, received bytes and shown boxes are
        // cleared before each one.
        printer.clearReplies();
        printer.clearReceived();
        boxes.shown.clear();
        printer.setReplies("UM", c.replies);
        PrinterReplies::Memory memory;
        EXPECT_EQ(window->QueryPrinterMemory(QStringLiteral("COM1:"), memory), c.parsed);
        EXPECT_EQ(printer.received(), frame("UM").repeated(c.frames));
        // A failed parse shows the single box T1011, however many frames were sent.
        EXPECT_EQ(boxes.texts(), c.parsed ? QStringList{} : QStringList{"T1011"});
        if (c.parsed) {
            EXPECT_EQ(memory.sizes[PrinterReplies::TotalKB], 2048);
        }
    }
}

TEST_F(QueryTest, ASecondReplyIsReadWithoutTheBytesOfTheFirst)
{
    auto window = setupWindow();
    // The first reply fills the buffer and is refused; the shorter second one must stand alone.
    printer.setReplies("UM", {"UMEMORY,2048KB,12.3,40,2,100,4 x,0,A968xx", "UM,250KB,0.0,0,0,0,0,0"});
    PrinterReplies::Memory memory;
    ASSERT_TRUE(window->QueryPrinterMemory(QStringLiteral("COM1:"), memory));
    // A size of 250 followed by six zeros shows that the second reply was parsed alone; any bytes
    // left from the longer first reply would have changed the fields.
    EXPECT_EQ(memory.sizes, (std::array<int32_t, 7>{250, 0, 0, 0, 0, 0, 0}));
    // The first reply's A968 field must not carry over into the result.
    EXPECT_FALSE(memory.hasAsianFont());
}

TEST_F(QueryTest, TheIdentificationSetsGenerationResolutionAndTargetPrinter)
{
    struct Case {
        QByteArray reply;
        int16_t oldFirmware;
        int16_t dpi;
        int targetEntry;
        bool targetEnabled;
    };
    // A model ending in 41 gives 200 dpi and list entry 0, and one ending in 42 gives 300 dpi and
    // entry 1, with the list disabled in both cases. Firmware 5.10 counts as old and leaves the
    // preset resolution, entry and enabled list untouched.
    const Case cases[] = {
        {"5-318641-01,6.20", 0, 200, 0, false},
        {"5-318642-01,6.20", 0, 300, 1, false},
        {"5-318642-01,5.10", 1, 123, 1, true}, // older firmware: resolution and list as they were
    };
    auto window = setupWindow();
    // Every case runs once with errors shown and once quiet; only the old-firmware box T1031
    // depends on it.
    for (bool showErrors : {true, false}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(c.reply.toStdString() + (showErrors ? " shown" : " quiet"));
            window->ShowPortErrors = showErrors;
            Ctl::setListIndex(window->cmbTgPrinter, 1); // its handler sets the resolution of the list's entry
            // Preset to 123 so that an unchanged value shows the query left the resolution alone.
            Globals::PrinterDpi = 123;
            window->cmbTgPrinter->setEnabled(true);
            boxes.shown.clear();
            printer.clearReceived();
            printer.setReply("UV", c.reply);
            QString identification;
            ASSERT_TRUE(window->QueryPrinterVersion(QStringLiteral("COM1:"), identification));
            EXPECT_EQ(printer.received(), frame("UV"));
            EXPECT_EQ(identification, QString::fromLatin1(c.reply));
            EXPECT_EQ(Globals::OldFirmware, c.oldFirmware);
            EXPECT_EQ(Globals::PrinterDpi, c.dpi);
            EXPECT_EQ(window->cmbTgPrinter->currentIndex(), c.targetEntry);
            EXPECT_EQ(window->cmbTgPrinter->isEnabled(), c.targetEnabled);
            EXPECT_EQ(boxes.texts(), c.oldFirmware && showErrors ? QStringList{"T1031"} : QStringList{});
            // The stored current port drops the trailing colon of "COM1:".
            EXPECT_EQ(Globals::CurrentPort, QStringLiteral("COM1"));
        }
    }
}

TEST_F(QueryTest, NoAnswerToTheIdentificationAsksTwiceThenReportsByTheRule)
{
    auto window = setupWindow();
    for (bool showErrors : {true, false}) {
        window->ShowPortErrors = showErrors;
        boxes.shown.clear();
        printer.clearReceived();
        // Preset so the test sees that a failed query leaves the output string untouched.
        QString identification = QStringLiteral("before");
        EXPECT_FALSE(window->QueryPrinterVersion(QStringLiteral("COM1:"), identification));
        // With no reply queued, two UV frames go out before the query gives up.
        EXPECT_EQ(printer.received(), frame("UV").repeated(2));
        EXPECT_EQ(identification, QStringLiteral("before"));
        EXPECT_EQ(boxes.texts(), showErrors ? QStringList{"T1008"} : QStringList{});
    }
}

TEST_F(QueryTest, HeldAndMissingPortsAnswerWithoutReading)
{
    // COM5 is marked held, so both queries return false without reading and fill their result with
    // a fixed text.
    makeHeld(QStringLiteral("COM5"));
    auto window = setupWindow();

    PrinterReplies::Memory memory;
    Globals::CurrentPort = QStringLiteral("COM5:");
    EXPECT_FALSE(window->QueryPrinterMemory(QStringLiteral("COM5:"), memory));
    EXPECT_EQ(memory.asianName, QStringLiteral("NO CONNECTION, spooled"));
    EXPECT_TRUE(boxes.shown.empty());

    QString identification;
    EXPECT_FALSE(window->QueryPrinterVersion(QStringLiteral("COM5:"), identification));
    EXPECT_EQ(identification, QStringLiteral("NO CONNECTION, spooled"));
    // Only the identification query shows a box (T1007) for the held port; the memory query before
    // it stayed silent.
    EXPECT_EQ(boxes.texts(), QStringList{"T1007"});
    EXPECT_FALSE(window->PortIO().isOpen());

    // A port that does not open at all.
    boxes.shown.clear();
    // COM7 has no device behind it, so neither query can open it; together they show T1007 and
    // T1011, in that order.
    Globals::CurrentPort = QStringLiteral("COM7:");
    EXPECT_FALSE(window->QueryPrinterMemory(QStringLiteral("COM7:"), memory));
    EXPECT_FALSE(window->QueryPrinterVersion(QStringLiteral("COM7:"), identification));
    EXPECT_EQ(boxes.texts(), QStringList({"T1007", "T1011"}));
}

TEST_F(QueryTest, AnErrorInsideAQueryLeavesThePortClosedForTheNext)
{
    RaisingPort::raised = false;
    // From here on, each port object the window makes comes from this factory.
    TPortIO::installFactory([] { return std::make_unique<RaisingPort>(); });
    auto window = setupWindow();
    // Reset after start-up so the memory query below meets the failure instead.
    RaisingPort::raised = false; // start-up's identification query met the first failure
    printer.setReply("UM", MemoryReply);

    PrinterReplies::Memory memory;
    EXPECT_FALSE(window->QueryPrinterMemory(QStringLiteral("COM1:"), memory));
    EXPECT_EQ(boxes.texts(), QStringList{"T1011"});
    // The failure still closes the port, and the next query relies on that when it reopens it and
    // succeeds.
    EXPECT_FALSE(window->PortIO().isOpen());
    EXPECT_TRUE(window->QueryPrinterMemory(QStringLiteral("COM1:"), memory));
}
