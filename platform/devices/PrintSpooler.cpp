/*
 * Talks to the CUPS server through the dynamically loaded client library. Each public call opens
 * its own connection, builds an IPP request that carries the user name, sends it, and walks the
 * response's attribute groups into Queue or Job values. The deleters and helpers below reach the
 * library through cups(), so they are only used after connect() has confirmed the library is
 * loaded. instance() returns the spooler put in with setInstance(), or a built-in CUPS spooler
 * when none has been set.
 */
#include "platform/devices/PrintSpooler.h"

#include "platform/devices/CupsLibrary.h"

#include <QFile>

#include <algorithm>
#include <iterator>
#include <memory>
#include <pwd.h>
#include <unistd.h>

namespace {

// Only reached through a connection, which needs the library loaded.
const CupsLibrary& cups() { return *CupsLibrary::get(); }

// Holds the spooler put in with setInstance(); it stays nullptr until then, and instance() falls
// back to the built-in one.
PrintSpooler*& installed()
{
    static PrintSpooler* spooler = nullptr;
    return spooler;
}

// Lets unique_ptr free connections and IPP messages through the library's own functions.
struct HttpClose {
    void operator()(http_t* http) const { cups().httpClose(http); }
};
struct IppDelete {
    void operator()(ipp_t* ipp) const { cups().ippDelete(ipp); }
};
using Http = std::unique_ptr<http_t, HttpClose>;
using Ipp = std::unique_ptr<ipp_t, IppDelete>;

// A connection of its own per call: the server may have been changed or restarted since the last one.
Http connect()
{
    // Without the library this returns null, so every public call stops before cups() could be
    // dereferenced.
    if (!CupsLibrary::get())
        return nullptr;
    // The connection is blocking, with a 5000 ms limit on connecting.
    return Http(cups().httpConnect2(cups().cupsServer(), cups().ippPort(), nullptr, AF_UNSPEC, cups().cupsEncryption(),
                                    1, 5000, nullptr));
}

Ipp newRequest(ipp_op_t op)
{
    Ipp request(cups().ippNewRequest(op));
    // Every request names the user from cupsUser(), which is the same name userName() reports.
    cups().ippAddString(request.get(), IPP_TAG_OPERATION, IPP_TAG_NAME, "requesting-user-name", nullptr,
                        cups().cupsUser());
    return request;
}

QByteArray printerUri(const QString& name)
{
    char uri[HTTP_MAX_URI];
    // Addresses the queue as resource /printers/<name> on localhost, with all reserved characters
    // escaped.
    cups().httpAssembleURIf(HTTP_URI_CODING_ALL, uri, sizeof uri, "ipp", nullptr, "localhost", 0, "/printers/%s",
                            name.toUtf8().constData());
    return QByteArray(uri);
}

QByteArray jobUri(int32_t id)
{
    char uri[HTTP_MAX_URI];
    cups().httpAssembleURIf(HTTP_URI_CODING_ALL, uri, sizeof uri, "ipp", nullptr, "localhost", 0, "/jobs/%d", id);
    return QByteArray(uri);
}

// The response of a request that succeeded, or nothing.
Ipp send(http_t* http, Ipp request, const char* resource)
{
    // cupsDoRequest frees the request itself, so ownership is released here to avoid freeing it
    // twice.
    Ipp response(cups().cupsDoRequest(http, request.release(), resource));
    // The IPP success codes run up to IPP_STATUS_OK_CONFLICTING, so anything above that is treated
    // as a refusal, as is a missing response.
    if (!response || cups().ippGetStatusCode(response.get()) > IPP_STATUS_OK_CONFLICTING)
        return nullptr;
    return response;
}

QString text(ipp_attribute_t* a)
{
    // Reads only the first value; a null value becomes an empty QString.
    const char* s = cups().ippGetString(a, 0, nullptr);
    return s ? QString::fromUtf8(s) : QString();
}

// Walks the groups of one tag in a response; fn gets the attributes of each group in turn.
template <class Fn> void forEachGroup(ipp_t* response, ipp_tag_t tag, Fn fn)
{
    // An attribute without a name separates two groups, so the inner loop ends a group there. For
    // example, printer-name A, device-uri, a separator, then printer-name B gives two groups.
    // Attributes with another tag are skipped.
    ipp_attribute_t* a = cups().ippFirstAttribute(response);
    while (a) {
        while (a && cups().ippGetGroupTag(a) != tag)
            a = cups().ippNextAttribute(response);
        if (!a)
            break;
        QList<ipp_attribute_t*> group;
        for (; a && cups().ippGetGroupTag(a) == tag && cups().ippGetName(a); a = cups().ippNextAttribute(response))
            group.append(a);
        fn(group);
        if (a)
            a = cups().ippNextAttribute(response);
    }
}

// These must stay the same names that queueOf() reads.
constexpr const char* QueueAttributes[] = {"printer-name", "device-uri", "printer-make-and-model", "printer-state",
                                            "printer-type", "printer-is-shared"};

// Asks for what queueOf() reads.
void requestQueueAttributes(ipp_t* request)
{
    // The count comes from std::size, so adding a name to QueueAttributes keeps the count right.
    cups().ippAddStrings(request, IPP_TAG_OPERATION, IPP_TAG_KEYWORD, "requested-attributes",
                         static_cast<int>(std::size(QueueAttributes)), nullptr, QueueAttributes);
}

// The queue a group describes; nothing for a class or a remote queue.
std::optional<PrintSpooler::Queue> queueOf(const QList<ipp_attribute_t*>& group)
{
    PrintSpooler::Queue q;
    int type = 0;
    for (ipp_attribute_t* a : group) {
        const QByteArray name = cups().ippGetName(a);
        if (name == "printer-name")
            q.name = text(a);
        else if (name == "device-uri")
            q.deviceUri = text(a);
        else if (name == "printer-make-and-model")
            q.makeAndModel = text(a);
        else if (name == "printer-state")
            q.stopped = cups().ippGetInteger(a, 0) == IPP_PSTATE_STOPPED;
        else if (name == "printer-type")
            type = cups().ippGetInteger(a, 0);
        else if (name == "printer-is-shared")
            q.shared = cups().ippGetBoolean(a, 0) != 0;
    }
    // printer-type is a bit mask. A group with either the class bit or the remote bit set is
    // dropped, and so is a group without a name.
    if (q.name.isEmpty() || (type & (CUPS_PRINTER_CLASS | CUPS_PRINTER_REMOTE)))
        return std::nullopt;
    return q;
}

constexpr const char* JobAttributes[] = {
    "job-id",       "job-printer-uri",         "job-originating-user-name", "job-originating-host-name",
    "job-name",     "document-format",         "job-state",                 "job-state-reasons",
    "job-priority", "job-impressions",         "job-impressions-completed", "time-at-creation",
};

// The printer is the name the caller asked for, not job-printer-uri. Attributes that are missing
// keep the Job defaults: id 0, state Pending, priority 50.
PrintSpooler::Job jobOf(const QList<ipp_attribute_t*>& group, const QString& queueName)
{
    PrintSpooler::Job job;
    job.printer = queueName;
    for (ipp_attribute_t* a : group) {
        const QByteArray name = cups().ippGetName(a);
        if (name == "job-id")
            job.id = cups().ippGetInteger(a, 0);
        else if (name == "job-originating-user-name")
            job.user = text(a);
        else if (name == "job-originating-host-name")
            job.host = text(a);
        else if (name == "job-name")
            job.title = text(a);
        else if (name == "document-format")
            job.format = text(a);
        else if (name == "job-state")
            job.state = cups().ippGetInteger(a, 0);
        else if (name == "job-state-reasons")
            for (int i = 0; i < cups().ippGetCount(a); ++i)
                job.reasons.append(QString::fromUtf8(cups().ippGetString(a, i, nullptr)));
        else if (name == "job-priority")
            job.priority = cups().ippGetInteger(a, 0);
        else if (name == "job-impressions")
            job.pages = cups().ippGetInteger(a, 0);
        else if (name == "job-impressions-completed")
            job.pagesPrinted = cups().ippGetInteger(a, 0);
        else if (name == "time-at-creation")
            job.submitted = QDateTime::fromSecsSinceEpoch(cups().ippGetInteger(a, 0), Qt::UTC);
    }
    return job;
}

} // namespace

// setInstance() takes precedence; the static CUPS spooler is created on first use and is the
// fallback.
PrintSpooler& PrintSpooler::instance()
{
    static PrintSpooler cups;
    PrintSpooler* p = installed();
    return p ? *p : cups;
}

void PrintSpooler::setInstance(PrintSpooler* spooler)
{
    installed() = spooler;
}

// Length and characters are checked on the UTF-8 bytes. A 64-character name made of 2-byte
// characters is 128 bytes, so it is rejected. Bytes of 0x80 and above pass, so non-ASCII names are
// allowed.
bool PrintSpooler::isQueueName(const QString& name)
{
    const QByteArray utf8 = name.toUtf8();
    if (utf8.isEmpty() || utf8.size() > 127)
        return false;
    for (const char c : utf8) {
        const auto u = static_cast<unsigned char>(c);
        // u <= 0x20 rejects space and every control byte; 0x7F is DEL.
        if (u <= 0x20 || u == 0x7F || c == '/' || c == '\\' || c == '?' || c == '#' || c == '\'' || c == '"')
            return false;
    }
    return true;
}

QList<PrintSpooler::Queue> PrintSpooler::localQueues()
{
    QList<Queue> queues;
    const Http http = connect();
    if (!http)
        return queues;
    Ipp request = newRequest(IPP_OP_CUPS_GET_PRINTERS);
    requestQueueAttributes(request.get());
    const Ipp response = send(http.get(), std::move(request), "/");
    if (!response)
        return queues;
    // Queues are appended in the order the server sent their groups.
    forEachGroup(response.get(), IPP_TAG_PRINTER, [&](const QList<ipp_attribute_t*>& group) {
        if (auto q = queueOf(group))
            queues.append(*q);
    });
    return queues;
}

std::optional<PrintSpooler::Queue> PrintSpooler::queue(const QString& name)
{
    if (!isQueueName(name))
        return std::nullopt;
    const Http http = connect();
    if (!http)
        return std::nullopt;
    Ipp request = newRequest(IPP_OP_GET_PRINTER_ATTRIBUTES);
    cups().ippAddString(request.get(), IPP_TAG_OPERATION, IPP_TAG_URI, "printer-uri", nullptr,
                        printerUri(name).constData());
    requestQueueAttributes(request.get());
    const Ipp response = send(http.get(), std::move(request), "/");
    if (!response)
        return std::nullopt;
    std::optional<Queue> found;
    forEachGroup(response.get(), IPP_TAG_PRINTER, [&](const QList<ipp_attribute_t*>& group) {
        // Only the first group that yields a queue is kept; a group dropped by queueOf() lets a
        // later one be taken.
        if (!found)
            found = queueOf(group);
    });
    return found;
}

QList<PrintSpooler::Job> PrintSpooler::activeJobs(const QString& queueName)
{
    QList<Job> jobs;
    if (!isQueueName(queueName))
        return jobs;
    const Http http = connect();
    if (!http)
        return jobs;
    Ipp request = newRequest(IPP_OP_GET_JOBS);
    cups().ippAddString(request.get(), IPP_TAG_OPERATION, IPP_TAG_URI, "printer-uri", nullptr,
                        printerUri(queueName).constData());
    // The server is asked only for jobs that are not completed.
    cups().ippAddString(request.get(), IPP_TAG_OPERATION, IPP_TAG_KEYWORD, "which-jobs", nullptr, "not-completed");
    cups().ippAddStrings(request.get(), IPP_TAG_OPERATION, IPP_TAG_KEYWORD, "requested-attributes",
                         static_cast<int>(std::size(JobAttributes)), nullptr, JobAttributes);
    const Ipp response = send(http.get(), std::move(request), "/");
    if (!response)
        return jobs;
    forEachGroup(response.get(), IPP_TAG_JOB, [&](const QList<ipp_attribute_t*>& group) {
        const Job job = jobOf(group, queueName);
        // The state and id are still checked here: a group without job-id keeps id 0, and any
        // state outside 3..6 is left out.
        if (job.id > 0 && job.state >= Pending && job.state <= ProcessingStopped)
            jobs.append(job);
    });
    // Jobs are sorted by id, lowest first. The sort is stable, so jobs with equal ids keep the
    // server's order.
    std::stable_sort(jobs.begin(), jobs.end(), [](const Job& a, const Job& b) { return a.id < b.id; });
    return jobs;
}

bool PrintSpooler::controlJob(int32_t jobId, JobControl what)
{
    if (jobId <= 0)
        return false;
    const Http http = connect();
    if (!http)
        return false;
    // Starts as Cancel, so a value the switch does not list still yields a valid operation.
    ipp_op_t op = IPP_OP_CANCEL_JOB;
    switch (what) {
    case JobControl::Cancel: op = IPP_OP_CANCEL_JOB; break;
    case JobControl::Hold: op = IPP_OP_HOLD_JOB; break;
    case JobControl::Release: op = IPP_OP_RELEASE_JOB; break;
    case JobControl::Restart: op = IPP_OP_RESTART_JOB; break;
    }
    Ipp request = newRequest(op);
    cups().ippAddString(request.get(), IPP_TAG_OPERATION, IPP_TAG_URI, "job-uri", nullptr, jobUri(jobId).constData());
    // The request is sent to /jobs/, and the result is true only when the server reports a success
    // status.
    return send(http.get(), std::move(request), "/jobs/") != nullptr;
}

// The order is: check the name, open the file before connecting, create the job, start one raw
// document, stream the file, then finish the document. Any failure after the job exists cancels
// that job and returns 0.
int32_t PrintSpooler::submitRawFile(const QString& queueName, const QString& path, const QString& title, QString* error)
{
    // fail() returns 0, so return fail(...) yields job id 0 and fills error only when the caller
    // passed one.
    auto fail = [&](const QString& why) {
        if (error)
            *error = why;
        return 0;
    };
    if (!isQueueName(queueName))
        return fail(QStringLiteral("no such print queue: ") + queueName);
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return fail(file.errorString());
    const Http http = connect();
    // When the library could not be loaded there is no CUPS error to report, so the library's load
    // error is used instead.
    if (!http)
        return fail(CupsLibrary::get() ? QString::fromUtf8(cups().cupsLastErrorString()) : CupsLibrary::loadError());
    const QByteArray queue = queueName.toUtf8();
    const QByteArray name = title.toUtf8();
    // The job is created with no options; an id of 0 or less means the server refused it.
    const int id = cups().cupsCreateJob(http.get(), queue.constData(), name.constData(), 0, nullptr);
    if (id <= 0)
        return fail(QString::fromUtf8(cups().cupsLastErrorString()));
    // The final 1 marks this as the job's last document. HTTP_STATUS_CONTINUE means the server is
    // ready for the data.
    bool ok = cups().cupsStartDocument(http.get(), queue.constData(), id, name.constData(), CUPS_FORMAT_RAW, 1) ==
              HTTP_STATUS_CONTINUE;
    QString why;
    char buffer[65536];
    while (ok) {
        const qint64 n = file.read(buffer, sizeof buffer);
        if (n < 0) {
            why = file.errorString();
            ok = false;
        } else if (n == 0) {
            break;
        } else {
            // For example, a 100 KiB file goes out as one write of 65536 bytes and one of 36864
            // bytes; the next read returns 0 and ends the loop. Any reply other than CONTINUE
            // stops the loop.
            ok = cups().cupsWriteRequestData(http.get(), buffer, static_cast<size_t>(n)) == HTTP_STATUS_CONTINUE;
        }
    }
    // The document is finished in every case, so the connection is ready for the cancel below.
    const bool finished = cups().cupsFinishDocument(http.get(), queue.constData()) <= IPP_STATUS_OK_CONFLICTING;
    // Success needs both the complete data transfer and a success status from finishing the
    // document.
    if (ok && finished)
        return id;
    // why is already set only for a file read error; otherwise the library's last error explains
    // the failure.
    if (why.isEmpty())
        why = QString::fromUtf8(cups().cupsLastErrorString());
    // A job whose data did not all arrive must not print half of it.
    controlJob(id, JobControl::Cancel);
    return fail(why);
}

// Uses the library's user when the library is loaded; otherwise it uses the account of the
// process's real user id, or empty when that has no entry.
QString PrintSpooler::userName()
{
    if (CupsLibrary::get())
        return QString::fromUtf8(cups().cupsUser());
    // As the print service names a user without a setting of its own.
    const passwd* user = ::getpwuid(::getuid());
    return user ? QString::fromLocal8Bit(user->pw_name) : QString();
}
