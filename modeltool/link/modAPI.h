#pragma once

#include "modeltool/link/clsPrintJob.h"
#include "platform/base/Collection.h"

#include <QString>
#include <memory>

// The jobs of a printer's queue.
namespace modAPI {
using PrintJobs = Collection<std::shared_ptr<clsPrintJob>>;

// The most jobs one listing takes.
inline constexpr int MaxJobs = 127;

// Adds one clsPrintJob per job of the printer's queue that is not done yet (pending, held, processing or stopped),
// oldest first, each under its Key; a key already in jobs raises 457. A printer that no queue has adds nothing.
void LoadPrintJobs(PrintJobs& jobs, const QString& printerName);
} // namespace modAPI
