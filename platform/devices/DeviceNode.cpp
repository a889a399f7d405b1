/*
 * Implements the node operations the device classes share: an exclusive open guarded by a
 * non-blocking flock, millisecond slices of the time left before a deadline, a poll-based wait and
 * a write loop. writeAll calls waitFor whenever a write would block, and waitFor relies on sliceMs
 * and sleepMs, so every wait rechecks the hook and the Clock deadline at least once per slice.
 */
#include "platform/devices/DeviceNode.h"

#include "platform/system/Clock.h"

#include <QFile>

#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <poll.h>
#include <sys/file.h>
#include <unistd.h>

using std::chrono::milliseconds;

int DeviceNode::openExclusive(const QString& path, int flags, int& error, int& lockError)
{
    error = 0;
    lockError = 0;
    const QByteArray native = QFile::encodeName(path);
    // An empty name, or one with an embedded NUL, which ::open would cut short at the NUL and so
    // open a different path, is refused before any system call.
    if (native.isEmpty() || native.contains('\0')) {
        error = ENOENT;
        return -1;
    }
    const int fd = ::open(native.constData(), flags, 0666);
    if (fd < 0) {
        error = errno;
        return -1;
    }
    // Non-blocking, so a node already locked elsewhere fails at once with EWOULDBLOCK instead of
    // stalling the open; EINTR just retries.
    while (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        if (errno == EINTR)
            continue;
        if (errno == EWOULDBLOCK) {
            ::close(fd);
            error = EBUSY;
            return -1;
        }
        // The lock itself is refused: something other than a plain device is behind the path.
        lockError = errno;
        // The descriptor is kept open and returned: the caller gets a usable fd plus lockError and
        // decides what that means.
        break;
    }
    return fd;
}

int DeviceNode::sliceMs(TimePoint now, TimePoint deadline, milliseconds slice)
{
    // Rounded up so a remainder such as 2.3 ms gives 3, not 2; a 2 would let the wait end just
    // short of the deadline and spin once more with 0. The clamp turns a past deadline into 0 and,
    // for 500 ms left with a 20 ms slice, gives 20.
    const auto left = std::chrono::ceil<milliseconds>(deadline - now);
    return static_cast<int>(std::clamp(left, milliseconds{0}, slice).count());
}

void DeviceNode::sleepMs(int ms)
{
    ::poll(nullptr, 0, ms);
}

DeviceNode::Wait DeviceNode::waitFor(int fd, short events, TimePoint deadline, bool deviceRefusedWhenReady,
                                     const PortDevice::WaitHook& whileWaiting)
{
    Clock& clock = Clock::instance();
    for (;;) {
        // The hook is asked before the deadline is checked, so a stop request wins over a time-out
        // reached in the same slice.
        if (whileWaiting && !whileWaiting())
            return Wait::Stopped;
        const TimePoint now = clock.now();
        if (now >= deadline)
            return Wait::TimedOut;
        if (deviceRefusedWhenReady) {
            // poll() has nothing better to say about this device: try again shortly.
            sleepMs(sliceMs(now, deadline, DrainSlice));
            // Ready after the pause only means "try the write again"; the caller's next attempt is
            // what learns the state.
            return Wait::Ready;
        }
        pollfd p{fd, events, 0};
        const int n = ::poll(&p, 1, sliceMs(now, deadline, PollSlice));
        // EINTR falls through to the n <= 0 test below and simply starts another slice.
        if (n < 0 && errno != EINTR)
            return Wait::HungUp;
        if (n <= 0)
            continue;
        // Let the next read or write tell what state the link is in; a bare hang-up has nothing more to say.
        if (p.revents & events)
            return Wait::Ready;
        // Bits other than the asked events and the hang-up bits leave the loop running into its
        // next slice.
        if (p.revents & (POLLHUP | POLLERR | POLLNVAL))
            return Wait::HungUp;
    }
}

PortDevice::IoResult DeviceNode::writeAll(int fd, std::span<const char> data, TimePoint deadline,
                                          const PortDevice::WaitHook& whileWaiting)
{
    using IoStatus = PortDevice::IoStatus;
    PortDevice::IoResult result;
    const qsizetype size = static_cast<qsizetype>(data.size());
    bool refusedWhenReady = false;
    while (result.bytes < size) {
        const ssize_t n = ::write(fd, data.data() + result.bytes, static_cast<size_t>(size - result.bytes));
        if (n > 0) {
            result.bytes += n;
            refusedWhenReady = false;
            continue;
        }
        if (n < 0 && errno == EINTR)
            continue;
        // A return of 0 with bytes still to go is treated like EAGAIN and leads to a wait rather
        // than a failure.
        if (n < 0 && errno != EAGAIN && errno != EWOULDBLOCK) {
            result.status = IoStatus::Failed;
            result.error = errno;
            break;
        }
        const Wait wait = waitFor(fd, POLLOUT, deadline, refusedWhenReady, whileWaiting);
        if (wait == Wait::TimedOut) {
            result.status = IoStatus::TimedOut;
            result.error = ETIMEDOUT;
            break;
        }
        if (wait == Wait::Stopped) {
            result.status = IoStatus::Stopped;
            result.error = ECANCELED;
            break;
        }
        if (wait == Wait::HungUp) {
            result.status = IoStatus::Failed;
            result.error = EIO;
            break;
        }
        // After poll() said ready, a further refusal means poll() cannot be trusted here: back off once.
        refusedWhenReady = !refusedWhenReady;
    }
    // On success status keeps its default Complete and error stays 0.
    return result;
}
