/*
 * Tests PortDevice, which opens a serial line, parallel port or print file and reads and writes it
 * under time-outs. Serial tests run against SimulatedPrinter, whose device path answers set
 * queries, can hold the line with XOFF, release it or hang up, and records what it received. Plain
 * files, /dev/null and /dev/full cover ports that open but cannot be set up, print files and a
 * full disk, and a forked child acting as another user covers file permissions.
 */
#include "platform/devices/PortDevice.h"

#include "support/FakeClock.h"
#include "support/FileBytes.h"
#include "support/SimulatedPrinter.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cerrno>
#include <functional>
#include <grp.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <termios.h>
#include <thread>
#include <unistd.h>

using namespace std::chrono_literals;
using Kind = PortDevice::Kind;
using OpenResult = PortDevice::OpenResult;
using IoStatus = PortDevice::IoStatus;

namespace {
// The span borrows the array's data; a temporary array made from a literal lives until the end of
// the full expression that writes it.
std::span<const char> bytes(const QByteArray& data)
{
    return {data.constData(), size_t(data.size())};
}

PortDevice::Options timeouts(std::chrono::milliseconds read, std::chrono::milliseconds write)
{
    PortDevice::Options options;
    options.readTimeout = read;
    options.writeTimeout = write;
    return options;
}

// Each test gets a fresh simulated printer and a closed port; open() uses a 200 ms read and a 2 s
// write time-out unless told otherwise.
class SerialPort : public ::testing::Test {
protected:
    OpenResult open(std::chrono::milliseconds read = 200ms, std::chrono::milliseconds write = 2000ms)
    {
        return port.open(Kind::Serial, printer.devicePath(), timeouts(read, write));
    }

    SimulatedPrinter printer;
    PortDevice port;
};
} // namespace

TEST_F(SerialPort, LineIsSetTo9600Baud8N1WithXonXoffAndRaw)
{
    ASSERT_EQ(open(), OpenResult::Opened);
    // The termios the port left on the line: 9600 baud both ways, 8 data bits, no parity, one stop
    // bit, no hardware flow control, XON/XOFF both ways without restart on any character, and no
    // input, output or line processing.
    const termios line = printer.lineSettings();
    EXPECT_EQ(cfgetospeed(&line), speed_t(B9600));
    EXPECT_EQ(cfgetispeed(&line), speed_t(B9600));
    EXPECT_EQ(line.c_cflag & CSIZE, tcflag_t(CS8));
    EXPECT_EQ(line.c_cflag & (PARENB | CSTOPB | CRTSCTS), 0u);
    EXPECT_EQ(line.c_cflag & (CLOCAL | CREAD), tcflag_t(CLOCAL | CREAD));
    EXPECT_EQ(line.c_iflag & (IXON | IXOFF | IXANY), tcflag_t(IXON | IXOFF));
    EXPECT_EQ(line.c_iflag & (ICRNL | INLCR | IGNCR | ISTRIP | INPCK), 0u);
    EXPECT_EQ(line.c_oflag & OPOST, 0u);
    EXPECT_EQ(line.c_lflag & (ICANON | ECHO | ISIG | IEXTEN), 0u);
}

TEST_F(SerialPort, QueriesAreAnsweredAndAShortReplyEndsTheReadAtTheTimeOut)
{
    // The ident is 20 bytes, so a 41-byte read can only end by its time-out.
    const QByteArray ident = "RM3-123456-01 V1.23\r";
    ASSERT_EQ(ident.size(), 20);
    printer.setReply("UV", ident);
    printer.setReply("UM", "Memory 512K\r\n");
    printer.setReply("UDC", "No cartridge\r\n");
    ASSERT_EQ(open(), OpenResult::Opened);

    const QByteArray ask = "UV\r\n";
    const auto sent = port.write(bytes(ask));
    EXPECT_EQ(sent.status, IoStatus::Complete);
    EXPECT_EQ(sent.bytes, 4);

    // Prefilled with 'x' to show the read touches only the bytes it got.
    QByteArray reply(41, 'x');
    const auto got = port.read({reply.data(), size_t(reply.size())});
    EXPECT_EQ(got.status, IoStatus::TimedOut);
    EXPECT_EQ(got.bytes, 20);
    EXPECT_EQ(reply.left(20), ident);
    EXPECT_EQ(reply.mid(20), QByteArray(21, 'x')) << "bytes past the reply stay as they were";

    // With a buffer of exactly the reply's size the read ends Complete as soon as it fills,
    // without waiting for the time-out.
    for (const auto& [query, answer] :
         {std::pair<QByteArray, QByteArray>{"UDC", "No cartridge\r\n"}, {"UM", "Memory 512K\r\n"}}) {
        ASSERT_EQ(port.write(bytes(query + "\r\n")).status, IoStatus::Complete);
        QByteArray exact(answer.size(), '\0');
        const auto r = port.read({exact.data(), size_t(exact.size())});
        EXPECT_EQ(r.status, IoStatus::Complete) << query.constData();
        EXPECT_EQ(exact, answer);
    }
    EXPECT_EQ(printer.received(), "UV\r\nUDC\r\nUM\r\n");
}

TEST_F(SerialPort, SilenceEndsTheReadAtTheTimeOutWithNothing)
{
    printer.setReply("UV", "RM3");
    printer.setSilent(true);
    ASSERT_EQ(open(100ms), OpenResult::Opened);
    ASSERT_EQ(port.write(bytes("UV\r\n")).status, IoStatus::Complete);
    QByteArray reply(41, 'x');
    const auto start = std::chrono::steady_clock::now();
    const auto got = port.read({reply.data(), size_t(reply.size())});
    // The read waits out its 100 ms time-out before giving up with no bytes.
    EXPECT_GE(std::chrono::steady_clock::now() - start, 90ms);
    EXPECT_EQ(got.status, IoStatus::TimedOut);
    EXPECT_EQ(got.bytes, 0);
    EXPECT_EQ(printer.received(), "UV\r\n");
}

// On a pseudo-terminal IXON takes effect at once: the line's own end stops taking output, so writes stall
// without the terminal's buffer (about 12 KB) having to fill first.
TEST_F(SerialPort, XoffHeldPastTheWriteTimeOutFailsTheWriteAndXonLetsItGoOn)
{
    ASSERT_EQ(open(200ms, 100ms), OpenResult::Opened);
    ASSERT_TRUE(printer.stall()) << "the line did not obey XOFF";
    const QByteArray block(512, 'A');
    // With the line held and a 100 ms write time-out, not one byte goes out.
    const auto stalled = port.write(bytes(block));
    EXPECT_EQ(stalled.status, IoStatus::TimedOut);
    EXPECT_EQ(stalled.bytes, 0);
    EXPECT_TRUE(printer.received().isEmpty());

    printer.resume();
    EXPECT_EQ(port.write(bytes(block)).status, IoStatus::Complete);
    EXPECT_TRUE(printer.waitForBytes(512, 2s));
}

// While the printer holds the line the caller's hook runs at each look at it: it can stop the write, or the
// printer lets the line go on meanwhile and the write completes.
TEST_F(SerialPort, AWriteHeldByXoffRunsTheWaitHookUntilItStopsOrTheLineGoesOn)
{
    ASSERT_EQ(open(200ms, 5000ms), OpenResult::Opened);
    ASSERT_TRUE(printer.stall()) << "the line did not obey XOFF";
    const QByteArray block(512, 'A');
    int looks = 0;
    // The hook returns false on its third call, so the write stops after exactly three looks with
    // nothing sent.
    const auto stopped = port.write(bytes(block), [&] { return ++looks < 3; });
    EXPECT_EQ(stopped.status, IoStatus::Stopped);
    EXPECT_EQ(stopped.bytes, 0);
    EXPECT_EQ(looks, 3);

    looks = 0;
    // The printer resumes on the second look and the hook keeps returning true, so the write
    // finishes; the line may be looked at again before output restarts, hence at least two looks.
    const auto resumed = port.write(bytes(block), [&] {
        if (++looks == 2)
            printer.resume();
        return true;
    });
    EXPECT_EQ(resumed.status, IoStatus::Complete);
    EXPECT_EQ(resumed.bytes, block.size());
    EXPECT_GE(looks, 2);
    EXPECT_TRUE(printer.waitForBytes(512, 2s));
}

TEST_F(SerialPort, AWriteStoppedByXoffMidBlockReportsTheBytesThatGotThrough)
{
    ASSERT_EQ(open(200ms, 200ms), OpenResult::Opened);
    // The first 1000 bytes get through, then the printer holds the line.
    printer.stallAfter(1000);
    const QByteArray data(64 * 1024, 'B');
    // 64 KiB cannot all pass the 200 ms write time-out, so the count is what the line accepted: at
    // least 1000 bytes, never all.
    const auto r = port.write(bytes(data));
    EXPECT_EQ(r.status, IoStatus::TimedOut);
    EXPECT_GE(r.bytes, 1000);
    EXPECT_LT(r.bytes, data.size());
    // What the write accepted is on its way; nothing more follows.
    EXPECT_TRUE(printer.waitForBytes(r.bytes, 2s));
    // The short pause gives any bytes past the reported count time to arrive, so the equality
    // below shows none were sent.
    std::this_thread::sleep_for(20ms);
    EXPECT_EQ(printer.received().size(), r.bytes);
}

TEST_F(SerialPort, HangUpFailsAWriteOrReadUnderWay)
{
    ASSERT_EQ(open(5000ms, 5000ms), OpenResult::Opened);
    printer.stallAfter(1000);
    // Hangs up once the first 1000 bytes have arrived, while XOFF holds the write.
    std::thread hangUp([this] {
        printer.waitForBytes(1000, 5s);
        printer.hangUp();
    });
    const QByteArray data(64 * 1024, 'C');
    const auto start = std::chrono::steady_clock::now();
    const auto w = port.write(bytes(data));
    hangUp.join();
    EXPECT_EQ(w.status, IoStatus::Failed);
    EXPECT_EQ(w.error, EIO);
    EXPECT_GE(w.bytes, 1000);
    EXPECT_LT(w.bytes, data.size());

    char buffer[16];
    // A read after the hang-up fails at once; the 4 s bound is below both 5 s time-outs, so
    // neither failure came from waiting them out.
    const auto r = port.read(buffer);
    EXPECT_EQ(r.status, IoStatus::Failed);
    EXPECT_LT(std::chrono::steady_clock::now() - start, 4s) << "a hang-up must not wait for the time-outs";
    EXPECT_TRUE(port.close());
}

TEST_F(SerialPort, HangUpEndsAWaitingRead)
{
    ASSERT_EQ(open(5000ms), OpenResult::Opened);
    // The hang-up comes 50 ms into a read that would otherwise wait 5 s.
    std::thread hangUp([this] {
        std::this_thread::sleep_for(50ms);
        printer.hangUp();
    });
    char buffer[41];
    const auto start = std::chrono::steady_clock::now();
    const auto r = port.read(buffer);
    hangUp.join();
    EXPECT_EQ(r.status, IoStatus::Failed);
    EXPECT_LT(std::chrono::steady_clock::now() - start, 4s);
}

TEST_F(SerialPort, ASecondOpenOfTheLineFailsUntilTheFirstCloses)
{
    ASSERT_EQ(open(), OpenResult::Opened);
    PortDevice second;
    // The line takes one opener: a second PortDevice gets EBUSY as serial or parallel and stays
    // closed, and reopening an open port fails without closing it.
    EXPECT_EQ(second.open(Kind::Serial, printer.devicePath()), OpenResult::Failed);
    EXPECT_EQ(second.lastError(), EBUSY);
    EXPECT_FALSE(second.isOpen());
    EXPECT_EQ(second.open(Kind::Parallel, printer.devicePath()), OpenResult::Failed);
    EXPECT_EQ(port.open(Kind::Serial, printer.devicePath()), OpenResult::Failed) << "already open";
    EXPECT_TRUE(port.isOpen());

    EXPECT_TRUE(port.close());
    EXPECT_EQ(second.open(Kind::Serial, printer.devicePath()), OpenResult::Opened);
}

TEST_F(SerialPort, TimeOutsRunOnTheInjectedClock)
{
    ASSERT_EQ(port.open(Kind::Serial, printer.devicePath(), timeouts(1000ms, PortDevice::DefaultWriteTimeout)),
              OpenResult::Opened);
    ASSERT_TRUE(printer.stall());
    // Each look at the fake clock moves it on 500 ms, so the time-outs pass after a few looks; the
    // 5 s real-time bound shows nothing waited for real.
    FakeClock clock(500ms);
    const auto start = std::chrono::steady_clock::now();

    const auto w = port.write(bytes(QByteArray(512, 'D')));
    EXPECT_EQ(w.status, IoStatus::TimedOut);
    char buffer[41];
    EXPECT_EQ(port.read(buffer).status, IoStatus::TimedOut);
    port.close();
    // No total read time-out: the silence between bytes still ends the read.
    ASSERT_EQ(port.open(Kind::Serial, printer.devicePath(), timeouts(0ms, 100ms)), OpenResult::Opened);
    EXPECT_EQ(port.read(buffer).status, IoStatus::TimedOut);

    EXPECT_LT(std::chrono::steady_clock::now() - start, 5s);
}

TEST(PortDevice, PathsThatOpenButCannotBeSetUpAreHeld)
{
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("port"));
    struct Case {
        Kind kind;
        QString path;
    };
    // Each path opens but cannot take the port's settings, so open gives Held instead of Failed.
    const Case cases[] = {
        {Kind::Serial, file},
        {Kind::Serial, QStringLiteral("/dev/null")},
        {Kind::Parallel, file},
    };
    for (const auto& c : cases) {
        // The file is removed and made empty each round, so only the last case's write is left in
        // it.
        QFile::remove(file);
        QFile(file).open(QIODevice::WriteOnly);
        PortDevice port;
        ASSERT_EQ(port.open(c.kind, c.path), OpenResult::Held) << c.path.toStdString();
        EXPECT_TRUE(port.isHeld());
        EXPECT_EQ(port.write(bytes("EI\r\n")).status, IoStatus::Complete) << "a held port is still written";
        EXPECT_TRUE(port.close());
        EXPECT_FALSE(port.isHeld());
    }
    QFile written(file);
    ASSERT_TRUE(written.open(QIODevice::ReadOnly));
    EXPECT_EQ(written.readAll(), "EI\r\n");

    PortDevice missing;
    // A path that does not exist fails outright with ENOENT rather than Held.
    EXPECT_EQ(missing.open(Kind::Serial, dir.filePath(QStringLiteral("ttyNone"))), OpenResult::Failed);
    EXPECT_EQ(missing.lastError(), ENOENT);
}

TEST(PortDevice, ParallelPortIsWrittenButNotRead)
{
    SimulatedPrinter printer;
    PortDevice port;
    ASSERT_EQ(port.open(Kind::Parallel, printer.devicePath()), OpenResult::Opened);
    EXPECT_EQ(port.write(bytes("N\r\n")).status, IoStatus::Complete);
    EXPECT_TRUE(printer.waitForBytes(3, 2s));
    char buffer[4];
    // A parallel port takes output only: a read fails instead of timing out.
    EXPECT_EQ(port.read(buffer).status, IoStatus::Failed);
}

TEST(PortDevice, PrintFilesAreCreatedTruncatedOrAppended)
{
    struct Case {
        const char* name;
        const char* before; // nullptr: no file
        bool append;
        OpenResult result;
        const char* after;
    };
    // Without append an existing file is cut to the new text; with append the text goes at its
    // end, and append never creates a missing file.
    const Case cases[] = {
        {"create", nullptr, false, OpenResult::Opened, "N\r\n"},
        {"truncate", "old and longer\r\n", false, OpenResult::Opened, "N\r\n"},
        {"append", "old\r\n", true, OpenResult::Opened, "old\r\nN\r\n"},
        {"append to a missing file", nullptr, true, OpenResult::Failed, "<missing>"},
    };
    for (const auto& c : cases) {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("job.prn"));
        if (c.before) {
            QFile f(path);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            f.write(c.before);
        }
        PortDevice port;
        PortDevice::Options options;
        options.append = c.append;
        ASSERT_EQ(port.open(Kind::File, path, options), c.result) << c.name;
        if (c.result == OpenResult::Opened) {
            EXPECT_EQ(port.write(bytes("N\r\n")).bytes, 3) << c.name;
            EXPECT_TRUE(port.close()) << c.name;
        } else {
            EXPECT_EQ(port.lastError(), ENOENT) << c.name;
        }
        EXPECT_EQ(testenv::fileBytes(path), c.after) << c.name;
        // One file when it was there before or the open made it; none when append met a missing
        // file, and no side files in any case.
        const qsizetype files = c.before || c.result == OpenResult::Opened ? 1 : 0;
        EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden).size(), files)
            << c.name << ": nothing but the print file is left";
    }
}

TEST(PortDevice, APrintFileIsWrittenInPlaceByOneWriterAtATime)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("job.prn"));
    PortDevice port;
    ASSERT_EQ(port.open(Kind::File, path), OpenResult::Opened);
    // The file exists from the open on and each write shows in it at once, not only after close.
    EXPECT_EQ(testenv::fileBytes(path), "") << "the file exists from the open on";
    ASSERT_EQ(port.write(bytes("first")).status, IoStatus::Complete);
    EXPECT_EQ(testenv::fileBytes(path), "first");

    for (bool append : {false, true}) {
        PortDevice second;
        PortDevice::Options options;
        options.append = append;
        // A second writer is refused with EBUSY whether it would append or truncate, and the
        // refused truncating open leaves the content alone.
        EXPECT_EQ(second.open(Kind::File, path, options), OpenResult::Failed) << "one writer at a time";
        EXPECT_EQ(second.lastError(), EBUSY);
    }
    EXPECT_EQ(testenv::fileBytes(path), "first") << "the refused writer emptied nothing";
    EXPECT_TRUE(port.close());
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("job.prn")});

    PortDevice nowhere;
    EXPECT_EQ(nowhere.open(Kind::File, dir.filePath(QStringLiteral("no/such/job.prn"))), OpenResult::Failed);

    // A full disk fails the write that met it.
    PortDevice full;
    // /dev/full opens like a file, but writes to it fail with ENOSPC, reported as Failed.
    ASSERT_EQ(full.open(Kind::File, QStringLiteral("/dev/full")), OpenResult::Opened);
    const PortDevice::IoResult r = full.write(bytes("N\r\n"));
    EXPECT_EQ(r.status, IoStatus::Failed);
    EXPECT_EQ(r.error, ENOSPC);
}

namespace {
// Runs body in a child process as the unprivileged user "nobody"; the child's exit code, 99 when it could not
// become that user.
int asNobody(const std::function<int()>& body)
{
    // In the child the body's result becomes the exit code; _exit skips exit handlers and does not
    // flush stdio buffers copied from the parent.
    const pid_t pid = ::fork();
    if (pid == 0) {
        // Groups first, then the group id, then the user id: after setuid to an unprivileged user
        // the process could change neither.
        if (::setgroups(0, nullptr) != 0 || ::setgid(65534) != 0 || ::setuid(65534) != 0)
            ::_exit(99);
        ::_exit(body());
    }
    int status = 0;
    ::waitpid(pid, &status, 0);
    // 98 marks a child that did not exit normally, such as one ended by a signal.
    return WIFEXITED(status) ? WEXITSTATUS(status) : 98;
}
} // namespace

TEST(PortDevice, PrintFilesOfOtherUsersAreWrittenAsTheirPermissionsAllow)
{
    // Only the superuser can switch the child to user "nobody".
    if (::geteuid() != 0)
        GTEST_SKIP() << "needs the superuser to act as another user";
    struct Case {
        const char* name;
        mode_t folderMode;
        mode_t fileMode;
        int expected; // 0 written, 1 refused at open
        const char* after;
    };
    // In the sticky folder the user may write the file but not replace it, so "new" shows the
    // write goes into the file itself; the read-only file is refused at open and keeps "old"
    // though the user may create files beside it.
    const Case cases[] = {
        {"writable file in a sticky shared folder", 01777, 0666, 0, "new"},
        {"read-only file in a folder the user may write", 0777, 0444, 1, "old"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("job.prn"));
        {
            QFile f(path);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            f.write("old");
        }
        ASSERT_EQ(::chmod(QFile::encodeName(dir.path()).constData(), c.folderMode), 0);
        ASSERT_EQ(::chmod(QFile::encodeName(path).constData(), c.fileMode), 0);
        const int result = asNobody([&] {
            PortDevice port;
            if (port.open(Kind::File, path) != OpenResult::Opened)
                return 1;
            if (port.write(bytes("new")).status != IoStatus::Complete)
                return 2;
            return port.close() ? 0 : 3;
        });
        EXPECT_EQ(result, c.expected);
        EXPECT_EQ(testenv::fileBytes(path), c.after);
    }
}
