/*
 * Each pass of the loop opens the port, writes the query, reads, closes the port and maps the
 * parsed part number through a fixed prefix table. The single port object is created on the first
 * pass. A retry repeats the whole cycle, and two counters allow one retry for an unparsable reply
 * and one for a long first field. An exception from any step ends the call with a box.
 */
#include "launcher/ReadID.h"

#include "launcher/LauncherPortIO.h"
#include "modeltool/common/Globals.h"
#include "modeltool/common/MyCommon.h"
#include "modeltool/common/PrinterReplies.h"
#include "modeltool/link/EnumUSBPrinters.h"
#include "platform/system/MessageBoxService.h"

#include <exception>
#include <memory>

namespace {

constexpr int32_t ReadTimeoutMs = 500;

struct PartNumber {
    const char* prefix;
    const char* model;
};
constexpr PartNumber PartNumbers[] = {
    {"5-318641", "RM3"},   {"5-318646", "RM3"},   {"5-318660", "RS5"}, {"5-318665", "RS5"}, {"5-318670", "RS5"},
    {"5-318671", "RS5"},   {"5-318640", "R2USB"}, {"5-318645", "R2USB"}, {"5-318600", "R2"}, {"5-318662", "R2"},
    {"5-318605", "R2"},    {"5-318620", "R2"},    {"5-318625", "R2"},  {"617-204-", "RX7"},
};

const char CannotWrite[] = "Can't write to port! Printer is switched off, busy or connection cable is damaged.";

void box(const char* text)
{
    MessageBoxService::instance().show(QString::fromLatin1(text), MessageBoxService::Exclamation, Globals::AppTitle);
}

} // namespace

QString ReadID::ModelOfPartNumber(const QString& firstField)
{
    // Every prefix in the table is 8 characters long, so a field shorter than 8 never matches and
    // gives an empty string.
    const QString head = firstField.left(8);
    for (const PartNumber& p : PartNumbers)
        if (head == QLatin1String(p.prefix))
            return QString::fromLatin1(p.model);
    return QString();
}

bool ReadID::ReadPrinterID(const QString& sPort, QString& sIdValue)
{
    int longFields = 0;
    int withoutComma = 0;
    std::unique_ptr<LauncherPortIO> port;
    for (;;) {
        QByteArray query(2, '\0');
        try {
            MyCommon::StringToBytes(query, QStringLiteral("UV"));
            if (!port)
                port = std::make_unique<LauncherPortIO>();
            port->setPortName(sPort);
            // A port text keeps what comes before its first colon, so "COM1:" becomes "COM1"; text
            // without a colon stays whole, since left(-1) returns the entire string.
            Globals::CurrentPort = EnumUSBPrinters::IsUSBPrinter(sPort)
                                       ? sPort
                                       : sPort.left(sPort.indexOf(QLatin1Char(':'), 0, Qt::CaseInsensitive));
            const int32_t opened = port->OpenPort(false, ReadTimeoutMs);
            // This is checked after opening, so the opened port is closed before the box, and
            // sIdValue is emptied.
            if (Globals::IsSpooledPort()) {
                port->ClosePort();
                box("Can't read port. (spooled)");
                sIdValue.clear();
                return false;
            }
            if (opened != 0) {
                box("Can't open port!");
                return false;
            }
            if (port->WritePort(query, static_cast<int32_t>(query.size())) != 0) {
                box(CannotWrite);
                port->ClosePort();
                return false;
            }
            QString reply;
            if (port->ReadPort(reply) != 0) {
                box("Can't read port");
                port->ClosePort();
                return false;
            }
            port->ClosePort();
            PrinterReplies::Version version;
            if (PrinterReplies::parseVersion(reply, version) == PrinterReplies::VersionOutcome::Parsed) {
                // A long first field is asked again once.
                if (version.longPartNumber && ++longFields < 2)
                    continue;
                // On the second long first field, the part number is mapped as it stands.
                sIdValue = ModelOfPartNumber(version.partNumber);
                return true;
            }
            // A reply the parser could not read is asked once more; a second such reply is
            // reported with the write-failure text.
            if (++withoutComma < 2)
                continue;
            box(CannotWrite);
            return false;
        } catch (const std::exception&) {
            // The port object is destroyed here rather than closed through ClosePort.
            port.reset();
            box("Can't read port");
            return false;
        }
    }
}
