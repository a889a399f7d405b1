#pragma once

#include "platform/devices/PrintSpooler.h"

#include <QByteArray>
#include <QList>
#include <deque>

// A spooler for tests: installed while it lives, it answers from the queues and jobs set here and records what
// it is asked to do. Each listing of jobs takes the next entry of jobScript while there is one (so a test can
// say "3 jobs, then 1, then none"), else the jobs in jobs.
class ScriptedSpooler : public PrintSpooler {
public:
    struct Submitted {
        QString queue;
        QByteArray data;
        QString title;
    };
    struct Control {
        int32_t jobId;
        JobControl what;
    };

    ScriptedSpooler();
    ~ScriptedSpooler() override;
    ScriptedSpooler(const ScriptedSpooler&) = delete;
    ScriptedSpooler& operator=(const ScriptedSpooler&) = delete;

    QList<Queue> localQueues() override { return queues; }
    std::optional<Queue> queue(const QString& name) override;
    QList<Job> activeJobs(const QString& queueName) override;
    bool controlJob(int32_t jobId, JobControl what) override;
    int32_t submitRawFile(const QString& queueName, const QString& path, const QString& title,
                          QString* error) override;
    QString userName() override { return user; }

    // A queue of the RX7 driver.
    Queue& addQueue(const QString& name, const QString& deviceUri,
                    const QString& makeAndModel = QStringLiteral("Zelvanix RX7 300 dpi"));
    // A job of this program's user in the named queue.
    Job& addJob(const QString& queueName, int32_t id, const QString& title);

    QList<Queue> queues;
    QList<Job> jobs;
    std::deque<QList<Job>> jobScript;
    QString user = QStringLiteral("tester");
    bool refuseJobs = false;
    int listings = 0;
    QList<Submitted> submitted;
    QList<Control> controls;

private:
    PrintSpooler* previous_;
};
