/*
 * Tests PrintSpooler against a private CUPS daemon that the fixture offers as cups. Queues are
 * created and stopped through that daemon, then read back via queue, localQueues and activeJobs,
 * changed via controlJob and fed raw data via submitRawFile. Each test uses its own queue names
 * because the daemon serves the whole suite. A last test points the CUPS library at a socket that
 * does not exist and expects each call to answer empty, false or 0.
 */
#include "platform/devices/PrintSpooler.h"
#include "support/PrivateCups.h"
#include "support/ScopedEnv.h"

#include <QTemporaryDir>
#include <cups/cups.h>
#include <gtest/gtest.h>
#include <memory>

namespace {

// Multiplying by 7, which is odd, reaches all 256 byte values in every run of 256 indices, so any
// size of 256 or more holds each value. For example, index 37 gives 259, stored as 3.
QByteArray everyByte(int size)
{
    QByteArray data(size, '\0');
    for (int i = 0; i < size; ++i)
        data[i] = static_cast<char>(i * 7);
    return data;
}

// One daemon for the suite; each test makes the queues it needs under names of its own.
class PrintSpoolerTest : public WithPrivateCups<> {
protected:
    // Always writes dir/data.bin, so each call replaces the file the previous call wrote. The
    // returned path is what submitRawFile is given.
    QString writeFile(const QByteArray& data)
    {
        const QString path = dir.filePath(QStringLiteral("data.bin"));
        QFile f(path);
        f.open(QIODevice::WriteOnly);
        f.write(data);
        return path;
    }

    QTemporaryDir dir;
};

} // namespace

TEST_F(PrintSpoolerTest, LocalQueuesWithTheirDeviceDriverAndState)
{
    ASSERT_TRUE(cups->addQueue(QStringLiteral("SpoolerRX7"), QStringLiteral("usb://Zelvanix/RX7?serial=S1")));
    ASSERT_TRUE(cups->addQueue(QStringLiteral("SpoolerOther"), QStringLiteral("socket://192.0.2.1"),
                               QStringLiteral("Other Printer")));
    ASSERT_TRUE(cups->setStopped(QStringLiteral("SpoolerOther"), true));
    PrintSpooler& spooler = PrintSpooler::instance();

    // Lookup ignores case, but the name comes back as the daemon holds it.
    const auto rx7 = spooler.queue(QStringLiteral("spoolerrx7"));
    ASSERT_TRUE(rx7.has_value());
    EXPECT_EQ(rx7->name, QStringLiteral("SpoolerRX7"));
    EXPECT_EQ(rx7->deviceUri, QStringLiteral("usb://Zelvanix/RX7?serial=S1"));
    EXPECT_EQ(rx7->makeAndModel, QString::fromLatin1(PrivateCups::RX7Driver));
    EXPECT_FALSE(rx7->stopped);
    const auto other = spooler.queue(QStringLiteral("SpoolerOther"));
    ASSERT_TRUE(other.has_value());
    EXPECT_TRUE(other->stopped);

    QStringList names;
    // Only containment is checked, because other tests of the suite add their queues to the same
    // daemon.
    for (const PrintSpooler::Queue& q : spooler.localQueues())
        names << q.name;
    EXPECT_TRUE(names.contains(QStringLiteral("SpoolerRX7")));
    EXPECT_TRUE(names.contains(QStringLiteral("SpoolerOther")));

    // Port texts and names of no queue: nothing, and never a request that names a path.
    for (const char* name : {"COM1:", "FILE:/tmp/x.prn", "NoSuchQueue", "", "a/b"})
        EXPECT_FALSE(spooler.queue(QString::fromLatin1(name)).has_value()) << name;
    EXPECT_TRUE(spooler.activeJobs(QStringLiteral("NoSuchQueue")).isEmpty());
}

TEST_F(PrintSpoolerTest, JobsAreListedHeldReleasedAndCancelled)
{
    const QString queue = QStringLiteral("SpoolerJobs");
    ASSERT_TRUE(cups->addQueue(queue, QStringLiteral("usb://Zelvanix/RX7?serial=S2")));
    ASSERT_TRUE(cups->setStopped(queue, true)); // nothing prints, so every job stays
    PrintSpooler& spooler = PrintSpooler::instance();
    const int held = cups->submit(queue, "held", QStringLiteral("held job"), true);
    ASSERT_GT(held, 0);
    QString why;
    const int32_t ours = spooler.submitRawFile(queue, writeFile("ours"), QStringLiteral("our job"), &why);
    ASSERT_GT(ours, 0) << why.toStdString();

    // Jobs are expected in submission order: the held job made through the daemon helper comes
    // first, and the spooler's own job, not held, is Pending.
    QList<PrintSpooler::Job> jobs = spooler.activeJobs(queue);
    ASSERT_EQ(jobs.size(), 2);
    EXPECT_EQ(jobs[0].id, held);
    EXPECT_EQ(jobs[0].state, PrintSpooler::Held);
    EXPECT_EQ(jobs[0].title, QStringLiteral("held job"));
    EXPECT_EQ(jobs[1].id, ours);
    EXPECT_EQ(jobs[1].state, PrintSpooler::Pending);
    EXPECT_EQ(jobs[1].title, QStringLiteral("our job"));
    EXPECT_EQ(jobs[1].user, spooler.userName());
    EXPECT_EQ(jobs[1].printer, queue);
    EXPECT_TRUE(jobs[1].submitted.isValid());

    // After release the job stays listed, now Pending, because the queue is stopped. Cancel
    // removes a job from the active list, and an id the daemon does not know gives false.
    EXPECT_TRUE(spooler.controlJob(held, PrintSpooler::JobControl::Release));
    EXPECT_EQ(spooler.activeJobs(queue).at(0).state, PrintSpooler::Pending);
    EXPECT_TRUE(spooler.controlJob(held, PrintSpooler::JobControl::Cancel));
    EXPECT_TRUE(spooler.controlJob(ours, PrintSpooler::JobControl::Cancel));
    EXPECT_TRUE(spooler.activeJobs(queue).isEmpty());
    EXPECT_FALSE(spooler.controlJob(999999, PrintSpooler::JobControl::Cancel));
}

TEST_F(PrintSpoolerTest, RawJobReachesTheDeviceByteForByteAndLeavesTheList)
{
    const QString queue = QStringLiteral("SpoolerRaw");
    ASSERT_TRUE(cups->addQueue(queue, QStringLiteral("usb://Zelvanix/RX7?serial=S3")));
    // 70000 bytes holding every value and many NULs show that the raw path neither stops at a zero
    // byte nor changes data.
    const QByteArray data = everyByte(70000); // more than one chunk, every byte value, NULs inside
    ASSERT_GT(PrintSpooler::instance().submitRawFile(queue, writeFile(data), QStringLiteral("raw")), 0);
    ASSERT_TRUE(cups->waitUntilIdle(queue)); // a completed job is no longer listed
    EXPECT_EQ(cups->received(queue), data);
}

TEST(PrintSpoolerWithoutServer, AnswersNothingAndRaisesNothing)
{
    QTemporaryDir dir;
    const QByteArray socket = QFile::encodeName(dir.filePath(QStringLiteral("none.sock")));
    // Both the environment variable and the library's own server setting point at a socket path in
    // an empty temporary folder, so no server can answer.
    const ScopedEnv server("CUPS_SERVER", socket);
    cupsSetServer(socket.constData());
    PrintSpooler& spooler = PrintSpooler::instance();
    EXPECT_TRUE(spooler.localQueues().isEmpty());
    EXPECT_FALSE(spooler.queue(QStringLiteral("RX7")).has_value());
    EXPECT_TRUE(spooler.activeJobs(QStringLiteral("RX7")).isEmpty());
    EXPECT_FALSE(spooler.controlJob(1, PrintSpooler::JobControl::Cancel));
    QString why;
    EXPECT_EQ(spooler.submitRawFile(QStringLiteral("RX7"), dir.filePath(QStringLiteral("missing")),
                                    QStringLiteral("t"), &why),
              0);
    EXPECT_FALSE(why.isEmpty());
    // Returns the library to its default server, so later tests in the same process are not left
    // pointed at the missing socket.
    cupsSetServer(nullptr);
}
