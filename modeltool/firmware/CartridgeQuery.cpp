/*
 * Runs the cartridge query over a serial port and turns the reply into report lines and a display
 * text. Read opens a TPortIO made on first use, writes the command, reads a fixed-size reply and
 * passes it to PrinterReplies::parseCartridge. Every failure restores the pointer and shows a
 * message. Info calls Read and maps the status in the first report entry to a language text and
 * the download answer.
 */
#include "modeltool/firmware/CartridgeQuery.h"

#include "modeltool/common/CInfo.h"
#include "modeltool/common/Globals.h"
#include "modeltool/common/MyCommon.h"
#include "modeltool/common/PrinterReplies.h"
#include "modeltool/forms/Hourglass.h"
#include "modeltool/link/TPortIO.h"
#include "platform/base/ComError.h"
#include "platform/system/MessageBoxService.h"

namespace {
const QString CrLf = QStringLiteral("\r\n");

void message(int32_t textId) { MyCommon::AppInfo().MyMsg(textId, MessageBoxService::Exclamation); }
} // namespace

CartridgeQuery::CartridgeQuery(QByteArray command, int32_t readTimeoutMs, QWidget* pointerOwner)
    : command_(std::move(command)), readTimeoutMs_(readTimeoutMs), pointerOwner_(pointerOwner)
{
}

CartridgeQuery::~CartridgeQuery() = default;

void CartridgeQuery::Read(const QString& sPort, Report& sMemData)
{
    // A held port is never opened. Its fixed report starts with "001", which Info treats as a
    // report, showing the two held lines followed by two empty lines.
    if (Globals::IsSpooledPort()) {
        sMemData[0] = HeldStatus;
        sMemData[1] = HeldLine1;
        sMemData[2] = HeldLine2;
        return;
    }
    Hourglass hourglass(pointerOwner_);
    // fail restores the pointer before the message box appears. `return fail(...)` both reports
    // and leaves Read.
    const auto fail = [&](int32_t textId) {
        hourglass.restore();
        message(textId);
    };
    try {
        // The port object outlives a single Read, so later queries reuse it.
        if (!port_)
            port_ = TPortIO::create();
        TPortIO& io = *port_;
        io.setPortName(sPort);
        if (io.OpenPort(false, readTimeoutMs_) != 0)
            return fail(1007);
        if (io.WritePort(command_, static_cast<int32_t>(command_.size())) != 0) {
            io.ClosePort();
            return fail(1008);
        }
        // The buffer starts zero-filled; bytes that never arrive stay NUL.
        QByteArray reply(ReplyBytes, '\0');
        if (io.ReadPort(reply, ReplyBytes) != 0) {
            io.ClosePort();
            return fail(1011);
        }
        // The port is closed before parsing, on this path as on each failing one above.
        io.ClosePort();

        const PrinterReplies::Cartridge cartridge = PrinterReplies::parseCartridge(reply);
        switch (cartridge.status) {
        case PrinterReplies::Cartridge::Status::NotAvailable: sMemData[0] = QStringLiteral("NA"); break;
        case PrinterReplies::Cartridge::Status::Empty: sMemData[0] = QStringLiteral("000"); break;
        case PrinterReplies::Cartridge::Status::Report:
            // The report fills what fits; a longer one is not a reply the query knows.
            for (qsizetype i = 0; i < cartridge.lines.size() && i < qsizetype(sMemData.size()); ++i)
                sMemData[size_t(i)] = cartridge.lines[i];
            // A report longer than six lines is still copied in part before the failure message.
            if (cartridge.tooManyLines)
                return fail(1011);
            break;
        }
    } catch (const ComError&) {
        // CloseAfterError receives the owning pointer itself, so the next query can get a fresh
        // port object.
        TPortIO::CloseAfterError(port_);
        fail(1011);
    }
}

bool CartridgeQuery::Info(const QString& sFrmPort, QString& sCartInfo)
{
    const CInfo& texts = MyCommon::AppInfo();
    // A parallel port cannot be read.
    if (sFrmPort.left(3) == u"LPT") {
        sCartInfo = texts.GetLanguage(4019) + CrLf;
        return true;
    }
    sCartInfo.clear();
    // If Read fails before filling anything, all entries stay empty. They fall to the report
    // branch and give four CR LF with the result true.
    Report info;
    Read(sFrmPort, info);
    if (info[0] == u"NA") {
        sCartInfo = texts.GetLanguage(4017);
        return false;
    }
    if (info[0] == u"000") {
        sCartInfo = texts.GetLanguage(4018);
        return true;
    }
    // Entry 0 is the status and entry 5 is not shown.
    sCartInfo = info[1] + CrLf + info[2] + CrLf + info[3] + CrLf + info[4] + CrLf;
    return true;
}
