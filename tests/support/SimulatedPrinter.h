#pragma once

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QString>

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <termios.h>
#include <thread>

// An EPL2 printer at the far end of a pseudo-terminal. Its devicePath() opens like a serial port. A background
// thread records every byte that arrives and answers each query line (ended by CR, or CR LF) that has a reply set.
// It can stop the sender with XOFF, let it go on with XON, and hang up. All members are thread-safe.
class SimulatedPrinter {
public:
    SimulatedPrinter();
    ~SimulatedPrinter();
    SimulatedPrinter(const SimulatedPrinter&) = delete;
    SimulatedPrinter& operator=(const SimulatedPrinter&) = delete;

    // The path of the terminal the port layer opens.
    QString devicePath() const { return devicePath_; }
    // The line settings as the port left them.
    termios lineSettings() const;

    // The reply to a query line given without its CR LF ("UV", "UM", "UDC", ...).
    void setReply(const QByteArray& query, const QByteArray& reply);
    // Replies to the same query line in turn; the last one answers every further time.
    void setReplies(const QByteArray& query, const QList<QByteArray>& replies);
    void clearReplies();

    // What the cartridge query "UDC" is answered with: no cartridge that takes firmware ("NA"), an empty cartridge
    // ("000"), or the status "001" followed by the report lines, each line ended by CR LF.
    enum class Cartridge { NotAvailable, Empty, Report };
    static QByteArray cartridgeReply(Cartridge answer, const QList<QByteArray>& report = {});
    void setCartridge(Cartridge answer, const QList<QByteArray>& report = {});
    // A silent printer records what comes but answers nothing.
    void setSilent(bool silent);
    // Also answers a query that comes without a line end, as soon as its last byte is in ("UV" as the launcher
    // asks it).
    void setBareQueries(bool bare);

    // Sends XOFF and returns once the line has stopped sending (false if it did not stop within a second, for
    // example because the line does not obey XON/XOFF).
    bool stall();
    // Sends XOFF by itself once this many bytes in all have arrived.
    void stallAfter(qsizetype bytes);
    void resume();
    // Closes the printer's end: the line reads and writes as hung up from then on.
    void hangUp();

    QByteArray received() const;
    void clearReceived();
    // True once at least count bytes have arrived (since the last clearReceived()) within the time-out.
    bool waitForBytes(qsizetype count, std::chrono::milliseconds timeout) const;

private:
    void run();
    void answer(const QByteArray& line);
    void answerBareQuery();
    void sendLocked(const char* data, qsizetype size);
    void wake();

    int master_ = -1;
    int slave_ = -1; // kept open so the terminal lives on between the port's opens
    int wake_ = -1;  // eventfd that interrupts the thread's poll
    QString devicePath_;

    mutable std::mutex mutex_;
    mutable std::condition_variable arrived_;
    std::condition_variable hungUp_;
    QByteArray received_;
    QByteArray line_;
    bool afterCr_ = false;
    QHash<QByteArray, QList<QByteArray>> replies_;
    bool silent_ = false;
    bool bareQueries_ = false;
    qsizetype stallAfter_ = -1;
    bool hangUpRequested_ = false;
    bool stopRequested_ = false;
    std::thread thread_;
};
