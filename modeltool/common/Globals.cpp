/*
 * Defines the program-wide values declared in the header, and Reset returns each to its initial
 * value. NamesPort is the single matching rule: SetHeldPort uses it to rewrite the held flags from
 * a port name, and IsSpooledPort uses it to test CurrentPort against those flags. Two waits
 * follow, one pumping events and one spinning.
 */
#include "modeltool/common/Globals.h"

#include "platform/system/Clock.h"
#include "platform/system/EventPump.h"

#include <chrono>

namespace Globals {
QString AppTitle;
QString PrinterIdent;
bool UsbEquipped = false;
bool CartridgeMode = false;
bool ExtraMemory = false;
bool CartridgeMemory = false;
Variant CartridgeInfo;
int16_t NoticeHeldFontPort = 0;
int16_t NoticeHeldFirmwarePort = 0;
int16_t PrinterDpi = 0;
QString CurrentPort;
PortFlags SpooledLpt;
PortFlags SpooledCom;
int16_t OldFirmware = 0;
int32_t PortKind = 0;
bool BoardImageMissing = false;

void Reset()
{
    AppTitle.clear();
    PrinterIdent.clear();
    UsbEquipped = false;
    CartridgeMode = false;
    ExtraMemory = false;
    CartridgeMemory = false;
    CartridgeInfo = Variant();
    NoticeHeldFontPort = 0;
    NoticeHeldFirmwarePort = 0;
    PrinterDpi = 0;
    CurrentPort.clear();
    SpooledLpt.clear();
    SpooledCom.clear();
    OldFirmware = 0;
    PortKind = 0;
    BoardImageMissing = false;
}

bool NamesPort(QStringView text, QStringView prefix, int n)
{
    // Port texts are taken in any case, as OpenPort takes them.
    const QString wanted = prefix.toString() + QString::number(n);
    // Every occurrence is tried. In "LPT12: LPT1:" with wanted "LPT1", the match at 0 is followed
    // by the digit '2' and is rejected, while the match at 7 is followed by ':' and is accepted.
    for (qsizetype at = text.indexOf(wanted, 0, Qt::CaseInsensitive); at >= 0;
         at = text.indexOf(wanted, at + 1, Qt::CaseInsensitive)) {
        const qsizetype after = at + wanted.size();
        // Reaching the end of the text right after the number also counts as a match.
        if (after >= text.size() || text.at(after) < u'0' || text.at(after) > u'9')
            return true;
    }
    return false;
}

void SetHeldPort(const QString& portName)
{
    for (int n = 1; n <= PortFlags::Count; ++n) {
        SpooledLpt(n) = NamesPort(portName, u"LPT", n);
        SpooledCom(n) = NamesPort(portName, u"COM", n);
    }
}

bool IsSpooledPort()
{
    if (CurrentPort.isEmpty())
        return false;
    for (int n = 1; n <= PortFlags::Count; ++n) {
        if (SpooledLpt(n) && NamesPort(CurrentPort, u"LPT", n))
            return true;
        if (SpooledCom(n) && NamesPort(CurrentPort, u"COM", n))
            return true;
    }
    return false;
}

void WaitSeconds(int16_t n)
{
    // A steady clock: neither midnight nor a change of the wall clock can end the wait early or stretch it.
    Clock& clock = Clock::instance();
    EventPump& pump = EventPump::instance();
    const auto start = clock.now();
    const auto span = std::chrono::seconds(n);
    // With n at 0 or below, the condition is false at once and no events are pumped.
    while (clock.now() - start < span) {
        pump.pump();
        pump.rest();
    }
}

void WaitMilliseconds(int32_t ms)
{
    Clock& clock = Clock::instance();
    const auto start = clock.now();
    const auto span = std::chrono::milliseconds(ms);
    // The comparison is <=, so the loop spins until more than ms has passed, even for 0, and never
    // rests or pumps.
    while (clock.now() - start <= span) {
    }
}
} // namespace Globals
