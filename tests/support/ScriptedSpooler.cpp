/*
 * Replaces the program's print spooler with one a test scripts: the constructor installs it and
 * remembers the previous instance, which the destructor puts back. Queries answer from the public
 * lists, and every control and submission is recorded.
 */
#include "support/ScriptedSpooler.h"

#include <QFile>

ScriptedSpooler::ScriptedSpooler() : previous_(&PrintSpooler::instance())
{
    PrintSpooler::setInstance(this);
}

ScriptedSpooler::~ScriptedSpooler() { PrintSpooler::setInstance(previous_); }

std::optional<PrintSpooler::Queue> ScriptedSpooler::queue(const QString& name)
{
    // Names match without regard to case; the first matching queue is returned as a copy.
    for (const Queue& q : queues)
        if (q.name.compare(name, Qt::CaseInsensitive) == 0)
            return q;
    return std::nullopt;
}

QList<PrintSpooler::Job> ScriptedSpooler::activeJobs(const QString& queueName)
{
    ++listings;
    QList<Job> listed;
    // Each listing uses up one jobScript entry; when the script is empty, jobs is listed instead.
    if (!jobScript.empty()) {
        listed = jobScript.front();
        jobScript.pop_front();
    } else {
        listed = jobs;
    }
    QList<Job> result;
    // Only jobs of the asked queue are returned, compared without regard to case.
    for (const Job& j : listed)
        if (j.printer.compare(queueName, Qt::CaseInsensitive) == 0)
            result.append(j);
    return result;
}

bool ScriptedSpooler::controlJob(int32_t jobId, JobControl what)
{
    controls.append({jobId, what});
    // Cancelling removes the job from jobs only; entries still waiting in jobScript are left as
    // they are.
    if (what == JobControl::Cancel)
        jobs.removeIf([&](const Job& j) { return j.id == jobId; });
    return true;
}

int32_t ScriptedSpooler::submitRawFile(const QString& queueName, const QString& path, const QString& title,
                                       QString* error)
{
    QFile f(path);
    // Refused when refuseJobs is set, the queue is unknown or the file cannot be read; error then
    // says so and the result is 0.
    if (refuseJobs || !queue(queueName) || !f.open(QIODevice::ReadOnly)) {
        if (error)
            *error = QStringLiteral("refused");
        return 0;
    }
    submitted.append({queueName, f.readAll(), title});
    // Ids count from 101: the first accepted submission gets 101, the second 102.
    return 100 + static_cast<int32_t>(submitted.size());
}

PrintSpooler::Queue& ScriptedSpooler::addQueue(const QString& name, const QString& deviceUri,
                                               const QString& makeAndModel)
{
    Queue q;
    q.name = name;
    q.deviceUri = deviceUri;
    q.makeAndModel = makeAndModel;
    queues.append(q);
    return queues.last();
}

PrintSpooler::Job& ScriptedSpooler::addJob(const QString& queueName, int32_t id, const QString& title)
{
    Job j;
    j.id = id;
    j.printer = queueName;
    // The job belongs to the spooler's current user.
    j.user = user;
    j.title = title;
    j.format = QStringLiteral("application/vnd.cups-raw");
    jobs.append(j);
    return jobs.last();
}
