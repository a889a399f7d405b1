/*
 * Plays a serial printer on a pseudo-terminal: the code under test opens devicePath_ as its port,
 * and a background thread reads what it writes from the master side. The thread keeps every byte
 * in received_, splits the stream into CR-ended lines and answers those matching a registered
 * query with a scripted reply. Flow control is played by sending XON and XOFF back down the line.
 * All state shared by the thread and the test is guarded by mutex_, and an eventfd wakes the
 * thread for a stop or a hang-up.
 */
#include "support/SimulatedPrinter.h"

#include <cerrno>
#include <climits>
#include <cstdint>
#include <cstdlib>
#include <fcntl.h>
#include <poll.h>
#include <stdexcept>
#include <sys/eventfd.h>
#include <unistd.h>

namespace {
constexpr char Xon = 0x11;
constexpr char Xoff = 0x13;
// Longer lines cannot be queries; only their end is watched for.
constexpr qsizetype MaxQueryLine = 256;
} // namespace

SimulatedPrinter::SimulatedPrinter()
{
    // The slave end is opened and kept here too, so the line keeps an open end while the port
    // under test is closed or reopening.
    master_ = ::posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
    char name[PATH_MAX] = {};
    if (master_ >= 0 && ::grantpt(master_) == 0 && ::unlockpt(master_) == 0 &&
        ::ptsname_r(master_, name, sizeof name) == 0)
        slave_ = ::open(name, O_RDWR | O_NOCTTY | O_CLOEXEC);
    // The eventfd lets another thread interrupt the reader's endless poll; it is non-blocking so
    // wake() never waits.
    wake_ = ::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
    // On any failure every descriptor already opened is closed before throwing, since no
    // destructor runs for a failed constructor.
    if (slave_ < 0 || wake_ < 0) {
        for (int fd : {master_, slave_, wake_})
            if (fd >= 0)
                ::close(fd);
        throw std::runtime_error("no pseudo-terminal");
    }
    devicePath_ = QString::fromLocal8Bit(name);
    // Termios calls on the master set the line itself: raw until the port sets it up, so nothing is echoed back.
    termios raw{};
    ::tcgetattr(master_, &raw);
    ::cfmakeraw(&raw);
    ::tcsetattr(master_, TCSANOW, &raw);
    ::fcntl(master_, F_SETFL, ::fcntl(master_, F_GETFL) | O_NONBLOCK);
    // The thread starts only after the descriptors and line settings are in place, since run()
    // uses them at once.
    thread_ = std::thread([this] { run(); });
}

SimulatedPrinter::~SimulatedPrinter()
{
    {
        std::lock_guard lock(mutex_);
        // The flag is set under the lock the thread reads it under; the thread is then woken from
        // its poll and joined before any descriptor is closed.
        stopRequested_ = true;
    }
    wake();
    thread_.join();
    // After hangUp() the master is already closed and set to -1.
    if (master_ >= 0)
        ::close(master_);
    ::close(slave_);
    ::close(wake_);
}

termios SimulatedPrinter::lineSettings() const
{
    // Read from the slave, so these are the settings the port under test gave the line.
    termios line{};
    ::tcgetattr(slave_, &line);
    return line;
}

void SimulatedPrinter::setReply(const QByteArray& query, const QByteArray& reply)
{
    setReplies(query, {reply});
}

void SimulatedPrinter::setReplies(const QByteArray& query, const QList<QByteArray>& replies)
{
    std::lock_guard lock(mutex_);
    replies_.insert(query, replies);
}

QByteArray SimulatedPrinter::cartridgeReply(Cartridge answer, const QList<QByteArray>& report)
{
    switch (answer) {
    case Cartridge::NotAvailable: return "NA\r\n";
    case Cartridge::Empty: return "000\r\n";
    case Cartridge::Report: break;
    }
    // A report reply is 001 and CRLF, then each report line with its own CRLF: lines A and B give
    // "001\r\nA\r\nB\r\n".
    QByteArray reply = "001\r\n";
    for (const QByteArray& line : report)
        reply += line + "\r\n";
    return reply;
}

void SimulatedPrinter::setCartridge(Cartridge answer, const QList<QByteArray>& report)
{
    // Registers the reply for the query UDC, replacing any earlier replies for it.
    setReply("UDC", cartridgeReply(answer, report));
}

void SimulatedPrinter::clearReplies()
{
    std::lock_guard lock(mutex_);
    replies_.clear();
}

void SimulatedPrinter::setSilent(bool silent)
{
    std::lock_guard lock(mutex_);
    silent_ = silent;
}

void SimulatedPrinter::setBareQueries(bool bare)
{
    std::lock_guard lock(mutex_);
    bareQueries_ = bare;
}

bool SimulatedPrinter::stall()
{
    {
        std::lock_guard lock(mutex_);
        // XOFF goes into the line's input; when the port has software flow control on, the line
        // stops its own output and the slave stops reporting POLLOUT.
        sendLocked(&Xoff, 1);
    }
    // The line has stopped when its own end no longer takes output.
    for (int i = 0; i < 1000; ++i) {
        pollfd p{slave_, POLLOUT, 0};
        // Checks up to 1000 times, 1 ms apart; false means the line kept taking output.
        if (::poll(&p, 1, 0) == 0)
            return true;
        ::usleep(1000);
    }
    return false;
}

void SimulatedPrinter::stallAfter(qsizetype bytes)
{
    std::lock_guard lock(mutex_);
    // One-shot: run() sends a single XOFF once received_ holds this many bytes, counted since the
    // last clearReceived(), and then resets it to -1.
    stallAfter_ = bytes;
}

void SimulatedPrinter::resume()
{
    std::lock_guard lock(mutex_);
    // XON restarts output that an earlier XOFF stopped.
    sendLocked(&Xon, 1);
}

void SimulatedPrinter::hangUp()
{
    std::unique_lock lock(mutex_);
    hangUpRequested_ = true;
    wake();
    // Only the reader thread closes the master, so this waits until run() has done it; afterwards
    // sendLocked() sends nothing and the port's end sees the line hung up.
    hungUp_.wait(lock, [this] { return master_ < 0; });
}

QByteArray SimulatedPrinter::received() const
{
    std::lock_guard lock(mutex_);
    return received_;
}

void SimulatedPrinter::clearReceived()
{
    std::lock_guard lock(mutex_);
    received_.clear();
}

bool SimulatedPrinter::waitForBytes(qsizetype count, std::chrono::milliseconds timeout) const
{
    std::unique_lock lock(mutex_);
    // Counts every byte kept since the last clearReceived(); run() notifies arrived_ after each
    // read, so this returns once enough have arrived, or false at the timeout.
    return arrived_.wait_for(lock, timeout, [&] { return received_.size() >= count; });
}

void SimulatedPrinter::wake()
{
    // Adds one to the eventfd counter, making it readable for the poll in run(); a failed write is
    // ignored.
    const uint64_t one = 1;
    (void)!::write(wake_, &one, sizeof one);
}

// Callers hold mutex_. Writes until all bytes are out, retrying after EINTR and after a 1 ms pause
// on EAGAIN; any other error drops the rest, and nothing is sent once the master is closed.
void SimulatedPrinter::sendLocked(const char* data, qsizetype size)
{
    // The line's input side is far larger than any reply, so a short retry covers a momentarily full buffer.
    for (qsizetype done = 0; master_ >= 0 && done < size;) {
        const ssize_t n = ::write(master_, data + done, static_cast<size_t>(size - done));
        if (n > 0)
            done += n;
        else if (n < 0 && errno != EINTR && errno != EAGAIN)
            return;
        else if (n < 0 && errno == EAGAIN)
            ::usleep(1000);
    }
}

void SimulatedPrinter::run()
{
    char buffer[4096];
    for (;;) {
        int master;
        {
            // Stop and hang-up requests are taken under the lock, and the master descriptor is
            // copied so the poll below runs without holding it.
            std::lock_guard lock(mutex_);
            if (stopRequested_)
                return;
            if (hangUpRequested_ && master_ >= 0) {
                ::close(master_);
                master_ = -1;
                hungUp_.notify_all();
            }
            master = master_;
        }
        pollfd fds[2] = {{wake_, POLLIN, 0}, {master, POLLIN, 0}};
        // Without a master only the eventfd is watched; the poll has no timeout, so on an idle
        // line only wake() makes it return.
        if (::poll(fds, master >= 0 ? 2 : 1, -1) < 0)
            continue;
        // Reading the eventfd resets its counter, so one wake-up does not keep the poll returning.
        if (fds[0].revents & POLLIN) {
            uint64_t count;
            (void)!::read(wake_, &count, sizeof count);
        }
        if (master < 0 || !(fds[1].revents & (POLLIN | POLLHUP | POLLERR)))
            continue;
        const ssize_t n = ::read(master, buffer, sizeof buffer);
        if (n <= 0) {
            // No end of the line open for a moment; the kept end makes that rare, so do not spin on it.
            if (n < 0 && errno != EAGAIN && errno != EINTR)
                ::usleep(1000);
            continue;
        }
        std::lock_guard lock(mutex_);
        received_.append(buffer, n);
        arrived_.notify_all();
        // For "XY\nUDC\r\n" the lone LF drops XY, the CR answers UDC and the LF after it is
        // ignored.
        for (ssize_t i = 0; i < n; ++i) {
            const char c = buffer[i];
            const bool lineFeedAfterCr = c == '\n' && afterCr_;
            afterCr_ = c == '\r';
            if (c == '\r') {
                answer(line_);
                line_.clear();
            } else if (c == '\n') {
                // A line ended by LF alone is no query.
                if (!lineFeedAfterCr)
                    line_.clear();
            } else if (line_.size() <= MaxQueryLine) {
                line_.append(c);
                if (bareQueries_)
                    answerBareQuery();
            }
        }
        // Checked after each whole read, so the XOFF may follow more bytes than asked when one
        // read carries them past the mark.
        if (stallAfter_ >= 0 && received_.size() >= stallAfter_) {
            stallAfter_ = -1;
            sendLocked(&Xoff, 1);
        }
    }
}

// Used when queries come with no CR: after each character the line is checked against every
// registered query, and the first key found that it ends with is answered. Clearing the line drops
// what came before, so "junkUDC" is answered as UDC.
void SimulatedPrinter::answerBareQuery()
{
    // What came before the query (an earlier query nobody answered) is not part of it.
    for (auto it = replies_.cbegin(); it != replies_.cend(); ++it) {
        if (line_.endsWith(it.key())) {
            const QByteArray query = it.key();
            line_.clear();
            answer(query);
            return;
        }
    }
}

void SimulatedPrinter::answer(const QByteArray& line)
{
    if (silent_)
        return;
    const auto replies = replies_.find(line);
    if (replies == replies_.end() || replies->isEmpty())
        return;
    // With several replies each answer takes the first off the list until one is left, which then
    // answers every later query: replies a and b give a, then b, b and so on.
    const QByteArray reply = replies->size() > 1 ? replies->takeFirst() : replies->first();
    sendLocked(reply.constData(), reply.size());
}
