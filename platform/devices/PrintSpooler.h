#pragma once

#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <optional>

// The system's print queues and their jobs, on CUPS. Every call opens its own connection to the server that
// libcups names (CUPS_SERVER, the client configuration, or the local default) and closes it again; a server that
// cannot be reached, a queue it does not have or a refused request answer as nothing (no queue, no jobs, false,
// job 0), never as an error. Only the local host's own queues are seen: no remote queues, no classes.
// Tests put in a spooler of their own (setInstance) to script what the queues hold.
class PrintSpooler {
public:
    struct Queue {
        QString name;
        QString deviceUri;    // "usb://Zelvanix/RX7?serial=...", "file:///...", "socket://..."
        QString makeAndModel; // the driver's name for the printer
        bool stopped = false; // the queue takes jobs but prints none
        bool shared = false;
    };

    // IPP job states that a job can be in until it is done.
    enum JobState : int32_t { Pending = 3, Held = 4, Processing = 5, ProcessingStopped = 6 };

    struct Job {
        int32_t id = 0;
        QString printer;
        QString user;  // the user the server recorded as the job's owner
        QString host;  // the host the job came from
        QString title; // the job's name
        QString format;
        int32_t state = Pending;
        QStringList reasons; // job-state-reasons
        int32_t priority = 50;
        int32_t pages = 0;
        int32_t pagesPrinted = 0;
        QDateTime submitted; // UTC
    };

    enum class JobControl { Cancel, Hold, Release, Restart };

    virtual ~PrintSpooler() = default;

    // The local queues, in the server's order.
    virtual QList<Queue> localQueues();
    // One local queue by name (names are compared without regard to case, as the server does).
    virtual std::optional<Queue> queue(const QString& name);
    // The jobs of a queue that are not done yet (pending, held, processing, stopped), oldest first.
    virtual QList<Job> activeJobs(const QString& queueName);
    virtual bool controlJob(int32_t jobId, JobControl what);
    // Queues the file's bytes unchanged as one raw job titled title, and returns once the server holds them all:
    // the job's id, or 0 with the server's reason in error.
    virtual int32_t submitRawFile(const QString& queueName, const QString& path, const QString& title,
                                  QString* error = nullptr);
    // The user name this program's requests carry, under which the server records its jobs.
    virtual QString userName();

    // True for a text that can be a queue's name (printable, no blank, '/', '\\', '?', '#' or quotes, at most
    // 127 bytes); anything else names no queue and is never sent to the server.
    static bool isQueueName(const QString& name);

    // The spooler in use: CUPS unless another has been set.
    static PrintSpooler& instance();
    // nullptr restores CUPS. The caller keeps the spooler alive while it is set.
    static void setInstance(PrintSpooler* spooler);
};
