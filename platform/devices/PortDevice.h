#pragma once

#include <QByteArray>
#include <QString>
#include <chrono>
#include <functional>
#include <optional>
#include <span>

// One open printer link at the operating-system level: a serial line, a parallel port or a print file, opened by
// kind and path. It moves one block per call with the link's time-outs and reports what really happened; the
// blocking, pauses, abort and result codes belong to the port object above it.
//
// Serial lines are opened exclusively (no second open of the same line while this one holds it) and set to
// 9600 baud, 8 data bits, no parity, 1 stop bit, XON/XOFF flow control both ways, no hardware flow control,
// DTR and RTS off. A line or parallel port that opens but refuses to be set up is "held": it stays open for
// writing and is reported as such, so the caller knows not to read from it.
//
// A print file is opened in place: created or truncated (or, to append, opened when it exists) and locked, so a
// second open of a file that is open fails with EBUSY; it receives each block as it is written.
//
// All waits run on Clock::instance(), in short slices, so a test clock can make them end at once.
class PortDevice {
public:
    enum class Kind { Serial, Parallel, File };
    enum class OpenResult { Opened, Held, Failed };
    // Complete: every byte moved. TimedOut: the time-out ran out first; for a read that is the normal end of a
    // reply shorter than asked, for a write it is a failure. Failed: an error or a hang-up. Stopped: the caller's
    // wait hook asked the write to stop.
    enum class IoStatus { Complete, TimedOut, Failed, Stopped };

    struct IoResult {
        IoStatus status = IoStatus::Complete;
        qsizetype bytes = 0; // bytes really moved, also when the call timed out or failed
        int error = 0;       // errno of a failure (EIO for a hang-up)
    };

    static constexpr std::chrono::milliseconds DefaultWriteTimeout{10000};
    // Longest silence between two bytes of one read once a byte has come; with no total read time-out it also
    // bounds the wait for the first byte.
    static constexpr std::chrono::milliseconds ReadIntervalTimeout{10000};

    struct Options {
        bool append = false;                                          // File: append to an existing file
        std::chrono::milliseconds readTimeout{0};                     // per read() call; 0: the interval time-out only
        std::chrono::milliseconds writeTimeout = DefaultWriteTimeout; // per write() call
        // Serial: the character that stops the line's output (and that it sends to stop the printer's) when the
        // printer's flow control uses another than XOFF; unset keeps the line's own.
        std::optional<unsigned char> xoffChar;
    };

    PortDevice() = default;
    ~PortDevice();
    PortDevice(const PortDevice&) = delete;
    PortDevice& operator=(const PortDevice&) = delete;

    // Failed leaves the object closed with the reason in lastError(); an object that is open already fails with
    // EBUSY and stays as it is.
    OpenResult open(Kind kind, const QString& path, const Options& options);
    OpenResult open(Kind kind, const QString& path);
    // False when closing a print file reported an error (in lastError()). Closing a closed object does nothing
    // and returns true.
    bool close();

    bool isOpen() const { return fd_ >= 0; }
    bool isHeld() const { return held_; }
    Kind kind() const { return kind_; }
    int lastError() const { return lastError_; }

    // Writes all of data unless the write time-out runs out (TimedOut) or the link fails or hangs up (Failed).
    // whileWaiting, when given, runs at every slice of a wait on the line (a full queue, a line the printer holds
    // with XOFF, output still draining), so that the caller can let events run; when it answers false the write
    // ends as Stopped. What it raises passes through, the data not yet sent left queued for close() to drop.
    using WaitHook = std::function<bool()>;
    IoResult write(std::span<const char> data, const WaitHook& whileWaiting = {});
    // Reads until data is full (Complete), the read time-out runs out (TimedOut, with what came so far in place)
    // or the link fails or hangs up (Failed). Only a serial line can be read.
    IoResult read(std::span<char> data);

private:
    OpenResult openSerial(const QString& path, const Options& options);
    OpenResult openParallel(const QString& path);
    OpenResult openFile(const QString& path, bool append);
    // False (closed, the reason in lastError_) when the node did not open; held is set when it takes no lock.
    bool openLocked(const QString& path, int flags, bool& held);
    bool configureLine(const Options& options);
    OpenResult fail(int error);

    int fd_ = -1;
    Kind kind_ = Kind::Serial;
    bool held_ = false;
    bool outputPending_ = false; // a write to the line ended with data still queued
    int lastError_ = 0;
    std::chrono::milliseconds readTimeout_{0};
    std::chrono::milliseconds writeTimeout_ = DefaultWriteTimeout;
};
