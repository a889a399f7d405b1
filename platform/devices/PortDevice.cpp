#include "platform/devices/PortDevice.h"

#include "platform/devices/DeviceNode.h"
#include "platform/system/Clock.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <fcntl.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <termios.h>
#include <unistd.h>

namespace {
using std::chrono::milliseconds;
using TimePoint = std::chrono::steady_clock::time_point;
using Wait = DeviceNode::Wait;

int outputQueued(int fd)
{
    int queued = 0;
    return ::ioctl(fd, TIOCOUTQ, &queued) == 0 ? queued : 0;
}
} // namespace

PortDevice::~PortDevice()
{
    close();
}

PortDevice::OpenResult PortDevice::open(Kind kind, const QString& path)
{
    return open(kind, path, Options{});
}

PortDevice::OpenResult PortDevice::open(Kind kind, const QString& path, const Options& options)
{
    if (isOpen()) {
        lastError_ = EBUSY;
        return OpenResult::Failed;
    }
    kind_ = kind;
    held_ = false;
    outputPending_ = false;
    lastError_ = 0;
    readTimeout_ = std::max(options.readTimeout, milliseconds{0});
    writeTimeout_ = std::max(options.writeTimeout, milliseconds{0});
    switch (kind) {
    case Kind::Serial: return openSerial(path, options);
    case Kind::Parallel: return openParallel(path);
    case Kind::File: return openFile(path, options.append);
    }
    return fail(EINVAL);
}

PortDevice::OpenResult PortDevice::openSerial(const QString& path, const Options& options)
{
    bool held = false;
    if (!openLocked(path, O_RDWR | O_NONBLOCK | O_NOCTTY | O_CLOEXEC, held))
        return OpenResult::Failed;
    // A program that holds the line in exclusive mode shuts out ordinary users at open; the superuser gets past
    // that check, so ask whether someone has set it.
    int exclusive = 0;
    if (::ioctl(fd_, TIOCGEXCL, &exclusive) == 0 && exclusive)
        return fail(EBUSY);
    if (!held && ::ioctl(fd_, TIOCEXCL) != 0) {
        lastError_ = errno;
        held = true;
    }
    if (!held && !configureLine(options))
        held = true;
    held_ = held;
    return held ? OpenResult::Held : OpenResult::Opened;
}

PortDevice::OpenResult PortDevice::openParallel(const QString& path)
{
    bool held = false;
    if (!openLocked(path, O_WRONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC, held))
        return OpenResult::Failed;
    // Anything but a device (a spooler's pipe, a file) takes the data but is not a port of its own.
    struct stat st {};
    if (::fstat(fd_, &st) != 0 || !S_ISCHR(st.st_mode))
        held = true;
    held_ = held;
    return held ? OpenResult::Held : OpenResult::Opened;
}

PortDevice::OpenResult PortDevice::openFile(const QString& path, bool append)
{
    // Written in place, as a port: the file exists from the open on, and every byte a write reports has reached
    // it. Truncating waits for the lock, so a second writer refused below has not emptied the first one's file.
    // Devices and pipes named as print files are written the same way.
    const int flags = O_WRONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC | (append ? O_APPEND : O_CREAT);
    bool held = false;
    if (!openLocked(path, flags, held))
        return OpenResult::Failed;
    struct stat st {};
    if (::fstat(fd_, &st) != 0)
        return fail(errno);
    if (!append && S_ISREG(st.st_mode) && ::ftruncate(fd_, 0) != 0)
        return fail(errno);
    return OpenResult::Opened;
}

bool PortDevice::openLocked(const QString& path, int flags, bool& held)
{
    int error = 0;
    int lockError = 0;
    fd_ = DeviceNode::openExclusive(path, flags, error, lockError);
    if (fd_ < 0) {
        fail(error);
        return false;
    }
    if (lockError != 0) {
        lastError_ = lockError;
        held = true;
    }
    return true;
}

bool PortDevice::configureLine(const Options& options)
{
    termios line{};
    if (::tcgetattr(fd_, &line) != 0) {
        lastError_ = errno;
        return false;
    }
    ::cfmakeraw(&line);
    line.c_iflag |= IXON | IXOFF;
    line.c_iflag &= ~(IXANY | INPCK);
    line.c_cflag &= ~(CSIZE | CSTOPB | PARENB | PARODD | CMSPAR | CRTSCTS);
    line.c_cflag |= CS8 | CLOCAL | CREAD;
    line.c_cc[VMIN] = 1;
    line.c_cc[VTIME] = 0;
    if (options.xoffChar)
        line.c_cc[VSTOP] = static_cast<cc_t>(*options.xoffChar);
    ::cfsetispeed(&line, B9600);
    ::cfsetospeed(&line, B9600);
    if (::tcsetattr(fd_, TCSANOW, &line) != 0) {
        lastError_ = errno;
        return false;
    }
    // tcsetattr succeeds when any one setting took; the line is usable only if all of them did.
    termios check{};
    if (::tcgetattr(fd_, &check) != 0 || ::cfgetospeed(&check) != B9600 || ::cfgetispeed(&check) != B9600 ||
        (check.c_cflag & (CSIZE | CSTOPB | PARENB | CRTSCTS)) != CS8 ||
        (check.c_iflag & (IXON | IXOFF)) != (IXON | IXOFF)) {
        lastError_ = EINVAL;
        return false;
    }
    // The printer gets neither DTR nor RTS. A pseudo-terminal has no modem lines and refuses; that is harmless.
    int lines = TIOCM_DTR | TIOCM_RTS;
    (void)::ioctl(fd_, TIOCMBIC, &lines);
    // Whatever came in before this open is not an answer to anything we are about to ask.
    (void)::tcflush(fd_, TCIFLUSH);
    return true;
}

PortDevice::OpenResult PortDevice::fail(int error)
{
    const int saved = error;
    if (fd_ >= 0)
        ::close(fd_);
    fd_ = -1;
    held_ = false;
    lastError_ = saved;
    return OpenResult::Failed;
}

bool PortDevice::close()
{
    if (fd_ < 0)
        return true;
    bool ok = true;
    if (kind_ == Kind::Serial) {
        // Left-over output of a timed-out write would hold up the close until the driver gives up on it.
        if (outputPending_)
            (void)::tcflush(fd_, TCOFLUSH);
        (void)::ioctl(fd_, TIOCNXCL);
    }
    // A print file's data went out with each write; what a late error (a network file system) says is reported.
    if (::close(fd_) != 0 && errno != EINTR && kind_ == Kind::File) {
        lastError_ = errno;
        ok = false;
    }
    fd_ = -1;
    held_ = false;
    outputPending_ = false;
    return ok;
}

PortDevice::IoResult PortDevice::write(std::span<const char> data, const WaitHook& whileWaiting)
{
    IoResult result;
    if (fd_ < 0) {
        result.status = IoStatus::Failed;
        result.error = lastError_ = EBADF;
        return result;
    }
    const TimePoint deadline = Clock::instance().now() + writeTimeout_;
    // Should the hook raise, what this write queued has not been sent.
    const bool pendingBefore = outputPending_;
    if (whileWaiting)
        outputPending_ = true;
    result = DeviceNode::writeAll(fd_, data, deadline, whileWaiting);

    // A serial line has sent a block only when its output queue is empty; until then the printer may still stop
    // it, and what is queued has not reached the printer.
    if (kind_ == Kind::Serial && result.status == IoStatus::Complete) {
        Clock& clock = Clock::instance();
        for (int queued = outputQueued(fd_); queued > 0; queued = outputQueued(fd_)) {
            if (whileWaiting && !whileWaiting()) {
                result.status = IoStatus::Stopped;
                result.error = ECANCELED;
                result.bytes -= std::min<qsizetype>(outputQueued(fd_), result.bytes);
                break;
            }
            const TimePoint now = clock.now();
            if (now >= deadline) {
                result.status = IoStatus::TimedOut;
                result.error = ETIMEDOUT;
                result.bytes -= std::min<qsizetype>(queued, result.bytes);
                break;
            }
            DeviceNode::sleepMs(DeviceNode::sliceMs(now, deadline, DeviceNode::DrainSlice));
        }
    }
    outputPending_ = pendingBefore;
    if (result.status != IoStatus::Complete) {
        lastError_ = result.error;
        outputPending_ = true;
    }
    return result;
}

PortDevice::IoResult PortDevice::read(std::span<char> data)
{
    IoResult result;
    if (fd_ < 0) {
        result.status = IoStatus::Failed;
        result.error = lastError_ = EBADF;
        return result;
    }
    Clock& clock = Clock::instance();
    const qsizetype size = static_cast<qsizetype>(data.size());
    const TimePoint start = clock.now();
    TimePoint lastByte = start;
    while (result.bytes < size) {
        const ssize_t n = ::read(fd_, data.data() + result.bytes, static_cast<size_t>(size - result.bytes));
        if (n > 0) {
            result.bytes += n;
            lastByte = clock.now();
            continue;
        }
        if (n == 0) {
            // End of data on a line is a hang-up.
            result.status = IoStatus::Failed;
            result.error = EIO;
            break;
        }
        if (errno == EINTR)
            continue;
        if (errno != EAGAIN && errno != EWOULDBLOCK) {
            result.status = IoStatus::Failed;
            result.error = errno;
            break;
        }
        // The total time-out counts from the start of the call; the interval time-out from the last byte, and
        // from the start when there is no total time-out, so that no read waits for ever.
        TimePoint deadline = lastByte + ReadIntervalTimeout;
        if (readTimeout_ > milliseconds{0}) {
            deadline = start + readTimeout_;
            if (result.bytes > 0)
                deadline = std::min(deadline, lastByte + ReadIntervalTimeout);
        }
        const Wait wait = DeviceNode::waitFor(fd_, POLLIN, deadline);
        if (wait == Wait::TimedOut) {
            result.status = IoStatus::TimedOut;
            break;
        }
        if (wait == Wait::HungUp) {
            result.status = IoStatus::Failed;
            result.error = EIO;
            break;
        }
    }
    if (result.status == IoStatus::Failed)
        lastError_ = result.error;
    return result;
}
