#pragma once

#include "modeltool/link/clsPrintJob.h"

#include <QString>
#include <cstdint>

// What the tools do with a printer's queue around a transfer that goes through it: count, cancel and clear the
// jobs the suite sent, and tell whether the printer is set to work offline.
//
// Only the suite's own jobs count: those that this user sent through the USB printer component (named
// IUsbChannel::jobTitle()). Jobs of other users or other programs on the same queue are neither counted nor
// cancelled: a wait for the suite's data to reach the printer would otherwise never end while someone else's job
// waits in the queue, and clearing the queue would cancel work that is not the suite's.
namespace PrintQueue {
// True for a job the suite sent as this user.
bool IsOwnJob(const clsPrintJob& job);
// The suite's jobs still in the printer's queue (0 for a printer that no queue has).
int32_t CountPrintJobs(const QString& printerName);
// Cancels each of the suite's jobs in the printer's queue.
void CancelPrintJobs(const QString& printerName);
// Cancels the suite's jobs and waits 2 s; while jobs remain it says so, asks once more (text 1032) and tries
// again; when jobs still remain it says so and gives up. The caller is not told.
void ClearPrintQueue(const QString& printerName);
// True when the printer is set to work offline; with showMessage it also says so (texts 1042 to 1044).
bool CheckPrinterOffline(const QString& printerName, bool showMessage);
} // namespace PrintQueue
