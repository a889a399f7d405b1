#pragma once

#include <QByteArray>
#include <QProcess>
#include <QString>
#include <QTemporaryDir>
#include <chrono>
#include <gtest/gtest.h>
#include <optional>

// A CUPS daemon of the tests' own: its configuration, spool, state and socket in a temporary folder, so it
// touches nothing of the system's printing. While it runs, CUPS_SERVER (and libcups) point at its socket.
// Its backends for usb:, parallel: and socket: device URIs are stand-ins that append each job's bytes to a file
// per queue (received()), so a queue of any of those kinds "prints" byte for byte.
// When the daemon cannot start (not installed, not permitted), running() is false and skipReason() says why.
class PrivateCups {
public:
    static constexpr char RX7Driver[] = "Zelvanix RX7 300 dpi";

    PrivateCups();
    ~PrivateCups();
    PrivateCups(const PrivateCups&) = delete;
    PrivateCups& operator=(const PrivateCups&) = delete;

    bool running() const { return skipReason_.isEmpty(); }
    QString skipReason() const { return skipReason_; }

    // A queue with a driver whose make-and-model is makeAndModel and the given device; false when refused.
    bool addQueue(const QString& name, const QString& deviceUri, const QString& makeAndModel = RX7Driver);
    bool removeQueue(const QString& name);
    // A stopped queue takes jobs but prints none ("work offline").
    bool setStopped(const QString& name, bool stopped);
    // Submits bytes as a raw job as another program would; held jobs wait until released. The job id, or 0.
    int submit(const QString& name, const QByteArray& data, const QString& title, bool held = false);
    // Waits (briefly, in real time) until the queue has no job left that is not done.
    bool waitUntilIdle(const QString& name, std::chrono::milliseconds timeout = std::chrono::seconds(10));
    // The bytes the queue's device has received so far.
    QByteArray received(const QString& name) const;

private:
    bool start();
    bool run(const QString& program, const QStringList& args, QString* output = nullptr) const;
    QString tool(const char* name) const;

    QTemporaryDir dir_;
    QString socket_;
    QProcess daemon_;
    QString skipReason_;
    std::optional<QByteArray> oldServer_;
};

// A test suite (on the fixture Base) sharing one private CUPS daemon, skipped with the reason when it cannot run.
template <class Base = ::testing::Test>
class WithPrivateCups : public Base {
protected:
    static void SetUpTestSuite() { cups = new PrivateCups; }
    static void TearDownTestSuite()
    {
        delete cups;
        cups = nullptr;
    }
    void SetUp() override
    {
        if (!cups->running())
            GTEST_SKIP() << "no private CUPS daemon: " << cups->skipReason().toStdString();
        Base::SetUp();
    }

    static inline PrivateCups* cups = nullptr;
};
