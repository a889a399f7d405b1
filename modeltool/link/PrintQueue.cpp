/*
 * Counts and cancels this user's own jobs on a named printer by loading the printer's job list and
 * filtering it, clears the queue in at most two cancel rounds with messages to the user, and
 * checks the queue's offline attribute.
 */
#include "modeltool/link/PrintQueue.h"

#include "modeltool/common/CInfo.h"
#include "modeltool/common/Globals.h"
#include "modeltool/common/ModelParams.h"
#include "modeltool/common/MyCommon.h"
#include "modeltool/link/EnumUSBPrinters.h"
#include "modeltool/link/modAPI.h"
#include "platform/devices/IUsbChannel.h"
#include "platform/devices/PrintSpooler.h"
#include "platform/system/MessageBoxService.h"

namespace PrintQueue {
namespace {
const QString crlf = QStringLiteral("\r\n");

// A plain box under the program's own title.
void say(const QString& text)
{
    MessageBoxService::instance().show(text, MessageBoxService::OkOnly, ModelParams::current().programName);
}

template <class Fn> void forEachOwnJob(const QString& printerName, Fn fn)
{
    // The job list is loaded afresh on each call and read from 1 to count, so every count sees the
    // spooler's current state.
    modAPI::PrintJobs jobs;
    modAPI::LoadPrintJobs(jobs, printerName);
    for (int i = 1; i <= jobs.count(); ++i)
        if (IsOwnJob(*jobs.item(i)))
            fn(*jobs.item(i));
}
} // namespace

bool IsOwnJob(const clsPrintJob& job)
{
    return job.Document() == IUsbChannel::jobTitle() && job.UserName() == PrintSpooler::instance().userName();
}

int32_t CountPrintJobs(const QString& printerName)
{
    int32_t count = 0;
    forEachOwnJob(printerName, [&](clsPrintJob&) { ++count; });
    return count;
}

void CancelPrintJobs(const QString& printerName)
{
    forEachOwnJob(printerName, [](clsPrintJob& job) { job.CancelPrinting(); });
}

void ClearPrintQueue(const QString& printerName)
{
    const CInfo& info = MyCommon::AppInfo();
    // The texts are fetched first, so a text missing from the language file raises before any job
    // is cancelled.
    const QString jobsLeft = info.GetLanguage(1039) + printerName + info.GetLanguage(1040);
    const QString tryAgain = info.GetLanguage(1041);
    const QString givenUp = info.GetLanguage(1046);
    if (CountPrintJobs(printerName) == 0)
        return;
    CancelPrintJobs(printerName);
    // Each cancel round is followed by a 2 s wait before counting again, giving the spooler time
    // to remove the jobs.
    Globals::WaitSeconds(2);
    if (CountPrintJobs(printerName) > 0) {
        say(jobsLeft + crlf + tryAgain);
        // The answer to text 1032 is not read, so the second cancel round always follows.
        info.MyMsg(1032, MessageBoxService::Exclamation);
        CancelPrintJobs(printerName);
        Globals::WaitSeconds(2);
    }
    if (CountPrintJobs(printerName) > 0)
        say(jobsLeft + crlf + crlf + givenUp);
}

bool CheckPrinterOffline(const QString& printerName, bool showMessage)
{
    // A name without a queue gives attribute 0 and so counts as online.
    if (!(EnumUSBPrinters::GetPrinterAttribute(printerName) & EnumUSBPrinters::AttributeWorkOffline))
        return false;
    if (showMessage) {
        const CInfo& info = MyCommon::AppInfo();
        say(info.GetLanguage(1042) + printerName + info.GetLanguage(1043) + crlf + info.GetLanguage(1044));
    }
    return true;
}
} // namespace PrintQueue
