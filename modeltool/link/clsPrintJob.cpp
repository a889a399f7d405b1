/*
 * Turns status bits into words and passes the four job controls to the print spooler by job id,
 * emitting JobUpdated after each request.
 */
#include "modeltool/link/clsPrintJob.h"

#include "platform/devices/PrintSpooler.h"

#include <utility>

QString clsPrintJob::StatusWords(int32_t status)
{
    // The table's order, not the bit order, sets the order of the words; a bit missing from the
    // table adds nothing, so 0x100 alone gives empty text.
    static const std::pair<int32_t, const char*> words[] = {
        {Deleting, "Deleting "}, {Error, "Error "},     {Offline, "Offline "},   {PaperOut, "PaperOut "},
        {Paused, "Paused "},     {Printed, "Printed "}, {Printing, "Printing "}, {Spooling, "Spooling "},
    };
    QString text;
    for (const auto& [bit, word] : words)
        if (status & bit)
            text += QLatin1String(word);
    return text;
}

void clsPrintJob::CancelPrinting()
{
    PrintSpooler::instance().controlJob(JobId_, PrintSpooler::JobControl::Cancel);
    emit JobUpdated();
}

void clsPrintJob::PausePrinting()
{
    PrintSpooler::instance().controlJob(JobId_, PrintSpooler::JobControl::Hold);
    emit JobUpdated();
}

void clsPrintJob::ResumePrinting()
{
    PrintSpooler::instance().controlJob(JobId_, PrintSpooler::JobControl::Release);
    emit JobUpdated();
}

void clsPrintJob::RestartPrinting()
{
    PrintSpooler::instance().controlJob(JobId_, PrintSpooler::JobControl::Restart);
    emit JobUpdated();
}
