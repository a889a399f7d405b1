#pragma once

#include "platform/com/ComObject.h"
#include "platform/devices/IUsbCommand.h"

#include <QString>
#include <QUuid>

// The link to one printer on USB, of the USB printer component (libUsbPrint.so, created by class identifier
// through ComServer). The printer is named by its print queue. Failures raise numbered errors.
class IUsbChannel : public ComObject {
public:
    static QUuid classId() { return QUuid(QStringLiteral("{FADD7DCB-05E9-4132-B49F-B6EDBBE7775C}")); }
    static QUuid interfaceId() { return QUuid(QStringLiteral("{394026BB-4019-4756-A58E-0840A34FC439}")); }
    // The name PrintFile gives its jobs, by which the suite tells its own jobs in a queue from others'.
    static QString jobTitle() { return QStringLiteral("Nudo printer data"); }

    // Starts using the printer of the named local queue; raises when there is no such queue.
    virtual void Open(const QString& printerName) = 0;
    // Ends the use of the printer.
    virtual void Close() = 0;
    // Queues the file's bytes as one raw job on the printer's queue and returns once the spooler holds them.
    virtual void PrintFile(const QString& path) = 0;
    // Sends the command's bytes to the printer and waits for its reply with the command's time-outs; the outcome
    // is left in the command's "Status" and "ResponseString".
    virtual void Execute(IUsbCommand* command) = 0;
};
