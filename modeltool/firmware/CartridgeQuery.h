#pragma once

#include "modeltool/common/PrinterReplies.h"

#include <QByteArray>
#include <QPointer>
#include <QString>
#include <array>
#include <cstdint>
#include <memory>

class QWidget;
class TPortIO;

// The cartridge query "UDC": a command on the firmware port and a reply of up to 126 bytes, whose first line is a
// status ("NA": no cartridge can be written, "000": an empty cartridge) or the first of the report lines. The
// wizard's start and download pages each run it with their own command and time-out, on a port object of its own.
class CartridgeQuery {
public:
    // The status and report lines, from index 0.
    using Report = std::array<QString, PrinterReplies::MaxCartridgeLines>;
    static constexpr int32_t ReplyBytes = 126;

    // The report of a held port, which is never asked.
    static inline const QString HeldStatus = QStringLiteral("001");
    static inline const QString HeldLine1 = QStringLiteral("No info availabe");
    static inline const QString HeldLine2 = QStringLiteral("Another application (driver) holds port");

    // The pointer of pointerOwner shows the hourglass while the query runs.
    CartridgeQuery(QByteArray command, int32_t readTimeoutMs, QWidget* pointerOwner);
    ~CartridgeQuery();
    CartridgeQuery(const CartridgeQuery&) = delete;
    CartridgeQuery& operator=(const CartridgeQuery&) = delete;

    // Runs the query on sPort and fills sMemData from index 0, unless the port last used (CurrentPort) is held:
    // that gets the held report. The port object is made on first use, closed on every path, and replaced when an
    // error leaves it unable to close. Failures show text 1007 (no open), 1008 (no write) or 1011 (no reply, more
    // lines than fit, any error); what was read up to then stays in sMemData.
    void Read(const QString& sPort, Report& sMemData);

    // The text to show for the cartridge of the printer on sFrmPort, and whether a cartridge download can be
    // offered: a parallel port is not asked (text 4019); "NA" gives text 4017 and False, "000" text 4018;
    // otherwise report lines 1 to 4, each ended by CR LF.
    bool Info(const QString& sFrmPort, QString& sCartInfo);

private:
    QByteArray command_;
    int32_t readTimeoutMs_;
    QPointer<QWidget> pointerOwner_;
    std::unique_ptr<TPortIO> port_;
};
