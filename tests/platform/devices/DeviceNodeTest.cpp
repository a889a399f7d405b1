/*
 * Tests DeviceNode's low-level calls: writeAll, which pushes a whole buffer to a descriptor until
 * a deadline and reports status, errno and bytes written, and openExclusive, which lets one user
 * at a time open a path. The write tests use a non-blocking pipe whose buffer fills long before
 * the 4 MiB of data are out.
 */
#include "platform/devices/DeviceNode.h"

#include "support/FakeClock.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cerrno>
#include <fcntl.h>
#include <unistd.h>

using namespace std::chrono_literals;
using IoStatus = PortDevice::IoStatus;

namespace {
// A pipe whose write end does not block, filled by the write under test.
struct Pipe {
    Pipe() { EXPECT_EQ(::pipe2(fds, O_NONBLOCK | O_CLOEXEC), 0); }
    ~Pipe()
    {
        for (int fd : fds)
            if (fd >= 0)
                ::close(fd);
    }
    void closeReader()
    {
        ::close(fds[0]);
        fds[0] = -1;
    }
    int fds[2] = {-1, -1};
};
} // namespace

TEST(DeviceNodeTest, AWriteThatCannotFinishSaysWhyAndHowMuchWentOut)
{
    // Each look at the fake clock moves it on 50 ms, so the one-second deadline passes after a few
    // looks, not in real time.
    FakeClock clock(50ms);
    const QByteArray data(4 << 20, 'D');
    const std::span<const char> all(data.constData(), size_t(data.size()));

    // Nobody reads: the time runs out.
    {
        Pipe pipe;
        const auto r = DeviceNode::writeAll(pipe.fds[1], all, clock.now() + 1s);
        EXPECT_EQ(r.status, IoStatus::TimedOut);
        EXPECT_EQ(r.error, ETIMEDOUT);
        EXPECT_GT(r.bytes, 0);
        EXPECT_LT(r.bytes, data.size());
    }
    // The other end goes away while the write waits: a failure of the node, not a time-out.
    {
        Pipe pipe;
        // The hook runs while the write waits; closing the read end inside it makes the next write
        // fail, which is reported as EIO.
        const auto r = DeviceNode::writeAll(pipe.fds[1], all, clock.now() + 1s, [&pipe] {
            pipe.closeReader();
            return true;
        });
        EXPECT_EQ(r.status, IoStatus::Failed);
        EXPECT_EQ(r.error, EIO);
        EXPECT_GT(r.bytes, 0);
    }
    // The caller stops it.
    {
        Pipe pipe;
        // A hook that returns false stops the write at once with ECANCELED.
        const auto r = DeviceNode::writeAll(pipe.fds[1], all, clock.now() + 1s, [] { return false; });
        EXPECT_EQ(r.status, IoStatus::Stopped);
        EXPECT_EQ(r.error, ECANCELED);
    }
}

TEST(DeviceNodeTest, OneUserAtATimeAndNoPathWithANul)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("node"));
    int error = 0;
    int lockError = 0;
    // The first open creates the file and takes the lock with no lock error; a second open while
    // it is held fails with EBUSY, and one after close succeeds.
    const int first = DeviceNode::openExclusive(path, O_RDWR | O_CREAT | O_CLOEXEC, error, lockError);
    ASSERT_GE(first, 0);
    EXPECT_EQ(lockError, 0);
    EXPECT_EQ(DeviceNode::openExclusive(path, O_RDWR | O_CLOEXEC, error, lockError), -1);
    EXPECT_EQ(error, EBUSY);
    ::close(first);
    const int second = DeviceNode::openExclusive(path, O_RDWR | O_CLOEXEC, error, lockError);
    EXPECT_GE(second, 0);
    ::close(second);

    // An empty path, or one with a NUL inside, is refused with ENOENT even with O_CREAT.
    for (const QString& bad : {QString(), path + QChar(0) + QStringLiteral("x")}) {
        EXPECT_EQ(DeviceNode::openExclusive(bad, O_RDWR | O_CREAT | O_CLOEXEC, error, lockError), -1);
        EXPECT_EQ(error, ENOENT);
    }
    EXPECT_EQ(DeviceNode::openExclusive(dir.filePath(QStringLiteral("missing")), O_RDWR, error, lockError), -1);
    EXPECT_EQ(error, ENOENT);
}
