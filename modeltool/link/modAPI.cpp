/*
 * Fills a job collection from the spooler's listing of a printer's unfinished jobs. Each job
 * becomes a clsPrintJob with status bits derived from its state and reasons, its 1-based place in
 * the listing, and a key.
 */
#include "modeltool/link/modAPI.h"

#include "platform/devices/PrintSpooler.h"

namespace modAPI {
namespace {
// The spooler's state of a job as status bits.
int32_t statusOf(const PrintSpooler::Job& job)
{
    int32_t status = 0;
    // A held job is Paused, a processing job is Printing, and a stopped job is Printing and
    // Offline; other states add no bit.
    switch (job.state) {
    case PrintSpooler::Held: status |= clsPrintJob::Paused; break;
    case PrintSpooler::Processing: status |= clsPrintJob::Printing; break;
    case PrintSpooler::ProcessingStopped: status |= clsPrintJob::Printing | clsPrintJob::Offline; break;
    default: break;
    }
    // Each reason adds at most one bit, tested in this order: a processing job with reason
    // media-empty-error gets 0x12 (Printing, Error), not PaperOut.
    for (const QString& reason : job.reasons) {
        if (reason == QLatin1String("processing-to-stop-point") || reason == QLatin1String("job-canceled-by-user"))
            status |= clsPrintJob::Deleting;
        else if (reason == QLatin1String("job-incoming"))
            status |= clsPrintJob::Spooling;
        else if (reason.endsWith(QLatin1String("-error")))
            status |= clsPrintJob::Error;
        else if (reason.startsWith(QLatin1String("media-empty")))
            status |= clsPrintJob::PaperOut;
    }
    return status;
}
} // namespace

void LoadPrintJobs(PrintJobs& jobs, const QString& printerName)
{
    const QList<PrintSpooler::Job> listed = PrintSpooler::instance().activeJobs(printerName);
    // Jobs past the first 127 are dropped.
    const qsizetype n = std::min<qsizetype>(listed.size(), MaxJobs);
    for (qsizetype i = 0; i < n; ++i) {
        const PrintSpooler::Job& j = listed[i];
        auto job = std::make_shared<clsPrintJob>();
        job->setPrinterName(printerName);
        job->setMachineName(j.host);
        job->setUserName(j.user);
        job->setDocument(j.title);
        job->setDatatype(j.format);
        job->setJobId(j.id);
        job->setStatus(statusOf(j));
        job->setStatusStr(clsPrintJob::StatusWords(job->Status()));
        job->setPriority(j.priority);
        job->setPosition(static_cast<int32_t>(i + 1));
        job->setTotalPages(j.pages);
        job->setPagesPrinted(j.pagesPrinted);
        job->setSubmitted(j.submitted);
        // For example, printer Lab and job 42 give the key _Lab.42.
        job->setKey(QStringLiteral("_") + printerName + QLatin1Char('.') + QString::number(j.id));
        jobs.add(job, job->Key());
    }
}
} // namespace modAPI
