/*
 * Tests the printer-queue side of the link layer, mostly against a scripted spooler and lastly
 * against a private CUPS daemon. EnumUSBPrinters turns device URIs into port texts and picks out
 * the RX7 queues. LoadPrintJobs fills a keyed collection of clsPrintJob objects whose controls go
 * back to the spooler. PrintQueue counts, cancels and clears this program's jobs and detects a
 * stopped queue. The fixture installs the model parameters and English texts first, because the
 * queue boxes take their titles and wording from them, and FakeClock and FakeEventPump let the
 * clearing waits be measured.
 */
#include "modeltool/common/CInfo.h"
#include "modeltool/common/Globals.h"
#include "modeltool/common/ModelParams.h"
#include "modeltool/common/MyCommon.h"
#include "modeltool/link/EnumUSBPrinters.h"
#include "modeltool/link/PrintQueue.h"
#include "modeltool/link/modAPI.h"
#include "platform/devices/IUsbChannel.h"
#include "support/ErrorCapture.h"
#include "support/FakeClock.h"
#include "support/FakeEventPump.h"
#include "support/FakeMessageBox.h"
#include "support/PrivateCups.h"
#include "support/RegisteredLibrary.h"
#include "support/ScriptedSpooler.h"
#include "support/TestEnv.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace std::chrono_literals;

namespace {

const QString usbQueue = QStringLiteral("RX7 on USB");

// The texts of the RX7 tool's language file, in English.
class PrintQueueTest : public ::testing::Test {
protected:
    // The order is needed: the language document must load, which is asserted, before English is
    // chosen. programName later titles the first clearing box and AppTitle the second.
    void SetUp() override
    {
        ModelParams params;
        params.programName = QStringLiteral("RX7Conf");
        ModelParams::install(params);
        Globals::AppTitle = QStringLiteral("RX7 Configuration Tool");
        ASSERT_TRUE(MyCommon::AppInfo().MakeDoc(testenv::binDir() + QStringLiteral("/VornRX7.txt")));
        MyCommon::AppInfo().ChangeLanguage(QStringLiteral("English"));
        spooler.addQueue(usbQueue, QStringLiteral("usb://Zelvanix/RX7?serial=1"));
    }

    // Makes a job that counts as this program's own: it is on the USB queue, under the spooler's
    // user, and carries the title IUsbChannel gives its jobs. Tests then change the user or title
    // to make a job foreign.
    PrintSpooler::Job ownJob(int32_t id)
    {
        PrintSpooler::Job j;
        j.id = id;
        j.printer = usbQueue;
        j.user = spooler.user;
        j.title = IUsbChannel::jobTitle();
        return j;
    }

    RegisteredLibrary library; // the document model the language service reads with
    ScriptedSpooler spooler;
    FakeMessageBox boxes;
};

} // namespace

TEST(EnumUSBPrinters, PortTextsFromDeviceUris)
{
    // USB URIs keep their text with the scheme upper-cased. parallel:/dev/lpN becomes LPT(N+1):,
    // so lp11 gives LPT12:, and serial:/dev/ttySN becomes COM(N+1): without its options. Another
    // parallel device keeps its path under LPT:, and other schemes and the empty text come back
    // unchanged.
    const std::pair<const char*, const char*> cases[] = {
        {"usb://Zelvanix/RX7?serial=1", "USB://Zelvanix/RX7?serial=1"},
        {"parallel:/dev/lp0", "LPT1:"},
        {"parallel:/dev/lp11", "LPT12:"},
        {"parallel:/dev/parport0", "LPT:/dev/parport0"},
        {"serial:/dev/ttyS1?baud=9600", "COM2:"},
        {"socket://192.0.2.1:9100", "socket://192.0.2.1:9100"},
        {"file:///tmp/out.prn", "file:///tmp/out.prn"},
        {"", ""},
    };
    for (const auto& [uri, port] : cases)
        EXPECT_EQ(EnumUSBPrinters::PortText(QString::fromLatin1(uri)), QString::fromLatin1(port)) << uri;
}

TEST(EnumUSBPrinters, RX7PrintersOnUsbAreListedAndRecognised)
{
    ScriptedSpooler spooler;
    spooler.addQueue(QStringLiteral("Other printer"), QStringLiteral("usb://Other/Box"), QStringLiteral("Other Box"));
    spooler.addQueue(usbQueue, QStringLiteral("usb://Zelvanix/RX7?serial=1"));
    spooler.addQueue(QStringLiteral("RX7 offline"), QStringLiteral("usb://Zelvanix/RX7?serial=2")).stopped = true;
    spooler.addQueue(QStringLiteral("RX7 network"), QStringLiteral("socket://192.0.2.1"));
    spooler.addQueue(QStringLiteral("RX7 parallel"), QStringLiteral("parallel:/dev/lp0"));
    spooler.addQueue(QStringLiteral("rx7 driver case"), QStringLiteral("usb://z/r"), QStringLiteral("zelvanix rx7"));
    spooler.queues.last().shared = true;

    // AddUsbPrinters appends after what the list already holds and adds only the running RX7 queue
    // on a usb URI. The stopped, network, parallel, other-make and lower-case queues are left out.
    QStringList list{QStringLiteral("LPT1:")};
    EnumUSBPrinters::AddUsbPrinters(list);
    EXPECT_EQ(list, (QStringList{QStringLiteral("LPT1:"), usbQueue}));

    struct Case {
        QString name;
        bool usb;
        int32_t attributes;
    };
    // IsUSBPrinter also accepts the stopped queue and the network one, but it is case-sensitive
    // about the make and rejects the parallel queue. Every known queue carries 0x40, a stopped one
    // adds 0x400 to give 0x440, and a shared one adds 0x08 to give 0x48. A port text or an unknown
    // name gives 0.
    const Case cases[] = {
        {usbQueue, true, 0x40},
        {QStringLiteral("RX7 offline"), true, 0x440},
        {QStringLiteral("RX7 network"), true, 0x40},
        {QStringLiteral("RX7 parallel"), false, 0x40},
        {QStringLiteral("Other printer"), false, 0x40},
        {QStringLiteral("rx7 driver case"), false, 0x48},
        {QStringLiteral("COM1:"), false, 0},
        {QStringLiteral("No such printer"), false, 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(EnumUSBPrinters::IsUSBPrinter(c.name), c.usb) << c.name.toStdString();
        EXPECT_EQ(EnumUSBPrinters::GetPrinterAttribute(c.name), c.attributes) << c.name.toStdString();
    }
}

TEST(PrintJobs, StatusWordsInTheirOrder)
{
    // Each set bit adds one word and a space, always in the order shown for 0xFF. 0x12 sets two
    // bits and gives Error then Printing.
    EXPECT_EQ(clsPrintJob::StatusWords(0), QString());
    EXPECT_EQ(clsPrintJob::StatusWords(0x12), QStringLiteral("Error Printing "));
    EXPECT_EQ(clsPrintJob::StatusWords(0xFF),
              QStringLiteral("Deleting Error Offline PaperOut Paused Printed Printing Spooling "));
}

TEST(PrintJobs, LoadedWithTheirFieldsKeysAndControls)
{
    ScriptedSpooler spooler;
    spooler.addQueue(usbQueue, QStringLiteral("usb://Zelvanix/RX7"));
    PrintSpooler::Job& first = spooler.addJob(usbQueue, 7, QStringLiteral("labels"));
    first.state = PrintSpooler::Processing;
    first.reasons = {QStringLiteral("document-format-error")};
    first.host = QStringLiteral("office");
    first.pages = 3;
    first.pagesPrinted = 1;
    const QDateTime submitted(QDate(2024, 5, 6), QTime(7, 8, 9), Qt::UTC);
    first.submitted = submitted;
    spooler.addJob(usbQueue, 9, QStringLiteral("held")).state = PrintSpooler::Held;
    spooler.addJob(QStringLiteral("elsewhere"), 11, QStringLiteral("not this queue"));

    // Only the two jobs on the named queue load. Each is keyed by an underscore, the queue name, a
    // dot and the id, so job 7 becomes _RX7 on USB.7. Position follows load order from 1, and item
    // numbers count from 1 too.
    modAPI::PrintJobs jobs;
    modAPI::LoadPrintJobs(jobs, usbQueue);
    ASSERT_EQ(jobs.count(), 2);
    const clsPrintJob& j = *jobs.item(QStringLiteral("_RX7 on USB.7"));
    EXPECT_EQ(j.Key(), QStringLiteral("_RX7 on USB.7"));
    EXPECT_EQ(j.JobId(), 7);
    EXPECT_EQ(j.PrinterName(), usbQueue);
    EXPECT_EQ(j.MachineName(), QStringLiteral("office"));
    EXPECT_EQ(j.UserName(), QStringLiteral("tester"));
    EXPECT_EQ(j.Document(), QStringLiteral("labels"));
    EXPECT_EQ(j.Datatype(), QStringLiteral("application/vnd.cups-raw"));
    // A processing job whose reason is document-format-error has status 0x12, Error and Printing,
    // while the held job reads Paused.
    EXPECT_EQ(j.Status(), 0x12);
    EXPECT_EQ(j.StatusStr(), QStringLiteral("Error Printing "));
    EXPECT_EQ(j.Position(), 1);
    EXPECT_EQ(j.TotalPages(), 3);
    EXPECT_EQ(j.PagesPrinted(), 1);
    EXPECT_EQ(j.Submitted(), submitted);
    EXPECT_EQ(jobs.item(2)->StatusStr(), QStringLiteral("Paused "));
    EXPECT_EQ(jobs.item(2)->Position(), 2);

    // Each control goes to the spooler and is followed by JobUpdated.
    clsPrintJob& held = *jobs.item(2);
    int updates = 0;
    QObject::connect(&held, &clsPrintJob::JobUpdated, [&] { ++updates; });
    // Resume reaches the spooler as Release, and Cancel as Cancel with the held job's id 9. Each
    // of the four controls fires JobUpdated once.
    held.ResumePrinting();
    held.PausePrinting();
    held.RestartPrinting();
    held.CancelPrinting();
    EXPECT_EQ(updates, 4);
    ASSERT_EQ(spooler.controls.size(), 4);
    EXPECT_EQ(spooler.controls[0].what, PrintSpooler::JobControl::Release);
    EXPECT_EQ(spooler.controls[3].what, PrintSpooler::JobControl::Cancel);
    EXPECT_EQ(spooler.controls[3].jobId, 9);

    // A key the collection holds already reaches the caller.
    EXPECT_EQ(errorOf([&] { modAPI::LoadPrintJobs(jobs, usbQueue); }), 457);
}

TEST_F(PrintQueueTest, OnlyTheSuitesOwnJobsAreCountedAndCancelled)
{
    // A job is this program's only when both user and title match, so of these three only job 1
    // counts and only it is cancelled. An unknown queue counts 0.
    spooler.jobs = {ownJob(1), ownJob(2), ownJob(3)};
    spooler.jobs[1].user = QStringLiteral("someone else");
    spooler.jobs[2].title = QStringLiteral("a document of another program");
    EXPECT_EQ(PrintQueue::CountPrintJobs(usbQueue), 1);
    EXPECT_EQ(PrintQueue::CountPrintJobs(QStringLiteral("No such printer")), 0);
    PrintQueue::CancelPrintJobs(usbQueue);
    ASSERT_EQ(spooler.controls.size(), 1);
    EXPECT_EQ(spooler.controls[0].jobId, 1);
    EXPECT_EQ(PrintQueue::CountPrintJobs(usbQueue), 0);
}

TEST_F(PrintQueueTest, ClearingTheQueueTriesTwiceThenGivesUp)
{
    // ClearPrintQueue counts, cancels each job listed, waits 2 s and counts again. If jobs remain,
    // it shows two boxes and tries once more, and a second failure ends with a third box. The
    // script {2,2,1,1,1} thus gives two cancels, one more after the first boxes, and 4 s of
    // waiting before the last box.
    const QString jobsLeft = QStringLiteral("The print queue of RX7 on USB still holds jobs of this program.\r\n");
    struct Case {
        const char* what;
        QList<int> counts; // jobs listed at each look, then none
        int cancels;
        QStringList boxes; // the start of each box's text
        std::chrono::seconds waited;
    };
    const Case cases[] = {
        {"empty queue", {0}, 0, {}, 0s},
        {"cleared at once", {1, 1, 0}, 1, {}, 2s},
        {"cleared the second time", {1, 1, 1, 1, 0}, 2, {jobsLeft + QStringLiteral("They"), QStringLiteral("The op")},
         4s},
        {"never cleared", {2, 2, 1, 1, 1}, 3,
         {jobsLeft + QStringLiteral("They"), QStringLiteral("The op"), jobsLeft + QStringLiteral("\r\nPlease")}, 4s},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        spooler.controls.clear();
        boxes.shown.clear();
        spooler.jobScript.clear();
        for (int n : c.counts) {
            QList<PrintSpooler::Job> listed;
            for (int i = 1; i <= n; ++i)
                listed.append(ownJob(i));
            spooler.jobScript.push_back(listed);
        }
        FakeClock clock(100ms);
        FakeEventPump pump(false);
        PrintQueue::ClearPrintQueue(usbQueue);
        EXPECT_EQ(spooler.controls.size(), c.cancels);
        ASSERT_EQ(static_cast<qsizetype>(boxes.shown.size()), c.boxes.size());
        for (qsizetype i = 0; i < c.boxes.size(); ++i)
            EXPECT_TRUE(boxes.shown[i].text.startsWith(c.boxes[i])) << boxes.shown[i].text.toStdString();
        if (c.boxes.size() > 1) {
            EXPECT_EQ(boxes.shown[0].title, QStringLiteral("RX7Conf"));
            EXPECT_EQ(boxes.shown[1].style, 48);
            EXPECT_EQ(boxes.shown[1].title, Globals::AppTitle);
        }
        // Each look at the clock moves it 100 ms, so waits are checked only to within a second.
        // Events must be pumped exactly when some waiting happened.
        EXPECT_GE(clock.elapsed(), c.waited);
        EXPECT_LT(clock.elapsed(), c.waited + 1s);
        EXPECT_EQ(pump.pumps() > 0, c.waited > 0s);
    }
}

TEST_F(PrintQueueTest, AStoppedQueueIsAPrinterSetToWorkOffline)
{
    // A running queue gives false even when a box is allowed. A stopped one gives true, and its
    // box appears only when the second argument is true: style 0, with the language file's text.
    // An unknown queue gives false.
    EXPECT_FALSE(PrintQueue::CheckPrinterOffline(usbQueue, true));
    spooler.queues[0].stopped = true;
    EXPECT_TRUE(PrintQueue::CheckPrinterOffline(usbQueue, false));
    EXPECT_TRUE(boxes.shown.empty());
    EXPECT_TRUE(PrintQueue::CheckPrinterOffline(usbQueue, true));
    ASSERT_EQ(boxes.shown.size(), 1u);
    EXPECT_EQ(boxes.shown[0].text, QStringLiteral("The printer RX7 on USB is set to work offline.\r\n"
                                                  "Resume its print queue, then try again."));
    EXPECT_EQ(boxes.shown[0].style, 0);
    EXPECT_FALSE(PrintQueue::CheckPrinterOffline(QStringLiteral("No such printer"), true));
}

// The same on a real spooler: the tests' own CUPS daemon.
class PrintQueueOnCups : public WithPrivateCups<> {};

TEST_F(PrintQueueOnCups, ListsCountsClearsAndSeesAStoppedQueue)
{
    // The same calls run against real CUPS queues. Here too the socket RX7 queue is recognised but
    // not listed, and the other make is neither.
    ASSERT_TRUE(cups->addQueue(QStringLiteral("RX7USB"), QStringLiteral("usb://Zelvanix/RX7?serial=C1")));
    ASSERT_TRUE(cups->addQueue(QStringLiteral("RX7Net"), QStringLiteral("socket://192.0.2.1")));
    ASSERT_TRUE(cups->addQueue(QStringLiteral("Plain"), QStringLiteral("usb://Other/Box"), QStringLiteral("Other")));
    QStringList list;
    EnumUSBPrinters::AddUsbPrinters(list);
    EXPECT_EQ(list, QStringList{QStringLiteral("RX7USB")});
    EXPECT_TRUE(EnumUSBPrinters::IsUSBPrinter(QStringLiteral("RX7Net")));
    EXPECT_FALSE(EnumUSBPrinters::IsUSBPrinter(QStringLiteral("Plain")));

    // Stopped: "work offline"; jobs wait in the queue.
    ASSERT_TRUE(cups->setStopped(QStringLiteral("RX7USB"), true));
    // Stopping the queue makes it offline and also drops it from the USB list.
    EXPECT_TRUE(PrintQueue::CheckPrinterOffline(QStringLiteral("RX7USB"), false));
    QStringList offline;
    EnumUSBPrinters::AddUsbPrinters(offline);
    EXPECT_TRUE(offline.isEmpty());

    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("data"));
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("data");
    f.close();
    // The job under another user and title stays, so the count sees only the two raw files
    // submitted under IUsbChannel's job title.
    ASSERT_GT(cups->submit(QStringLiteral("RX7USB"), "other", QStringLiteral("another program's"), true), 0);
    ASSERT_GT(PrintSpooler::instance().submitRawFile(QStringLiteral("RX7USB"), file, IUsbChannel::jobTitle()), 0);
    ASSERT_GT(PrintSpooler::instance().submitRawFile(QStringLiteral("RX7USB"), file, IUsbChannel::jobTitle()), 0);
    EXPECT_EQ(PrintQueue::CountPrintJobs(QStringLiteral("RX7USB")), 2);

    RegisteredLibrary library;
    ASSERT_TRUE(MyCommon::AppInfo().MakeDoc(testenv::binDir() + QStringLiteral("/VornRX7.txt")));
    MyCommon::AppInfo().ChangeLanguage(QStringLiteral("English"));
    FakeMessageBox boxes;
    FakeClock clock(100ms);
    FakeEventPump pump(false);
    // Both own jobs go in the first round, so the queue empties without any box.
    PrintQueue::ClearPrintQueue(QStringLiteral("RX7USB"));
    EXPECT_TRUE(boxes.shown.empty());
    EXPECT_EQ(PrintQueue::CountPrintJobs(QStringLiteral("RX7USB")), 0);
    // The other program's job is left alone.
    EXPECT_EQ(PrintSpooler::instance().activeJobs(QStringLiteral("RX7USB")).size(), 1);
}
