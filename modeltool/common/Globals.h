#pragma once

#include "modeltool/common/PortFlags.h"
#include "platform/base/Variant.h"

#include <QString>
#include <QStringView>
#include <cstdint>

// Program-wide state of a model tool: what the main window learns about the printer and its options, what the
// firmware wizard reads back, and the ports the port object last found held by a driver or print queue.
// Everything lives for the whole run and starts at its initial value; nothing is saved.
namespace Globals {
// Title of every message box (language text 1000, set at start-up).
extern QString AppTitle;
// Identification reply of the printer on the chosen port.
extern QString PrinterIdent;
extern bool UsbEquipped;
// The memory cartridge, not the printer's flash, is the firmware target.
extern bool CartridgeMode;
extern bool ExtraMemory;
extern bool CartridgeMemory;
// Cartridge reply text kept between the wizard's pages.
extern Variant CartridgeInfo;
// Number of the font being sent (1 for the first): the held-port notice is shown for the first font only.
extern int16_t NoticeHeldFontPort;
// 1 while the firmware port is held and its notice is still to be shown.
extern int16_t NoticeHeldFirmwarePort;
// 200 or 300 once known; 0 before.
extern int16_t PrinterDpi;
// The port text that IsSpooledPort looks at: a bare port ("COM1:") or a list text holding one ("USB (COM3:)").
extern QString CurrentPort;
// The parallel and serial port that the port object last found held; at most one flag is set at a time.
extern PortFlags SpooledLpt;
extern PortFlags SpooledCom;
// Not 0 while the printer's firmware is of an older generation than the firmware tab supports.
extern int16_t OldFirmware;
// The kind of port the last OpenPort of any port object opened, in the tools whose port class knows printers on
// USB (and in the firmware downloader that reads it): 0 serial, 1 parallel, 2 print file, 3 printer on USB.
extern int32_t PortKind;
// Set when the last firmware package had no board image; until the next firmware download starts, every block
// written to a serial or parallel port pauses 200 ms more.
extern bool BoardImageMissing;

// Every value above back to its initial one.
void Reset();

// True when text names port n of the kind given by prefix ("LPT" or "COM"): the prefix followed by exactly the
// number n, not followed by a further digit, anywhere in text and in any case ("USB (COM3:)" and "com3:" name
// COM3; "LPT12:" does not name LPT1).
bool NamesPort(QStringView text, QStringView prefix, int n);

// Rewrites all 64 held-port flags so that only the port portName names is flagged (none for "FILE:" or a
// printer name): what the port object does each time it finds a port held.
void SetHeldPort(const QString& portName);

// True when CurrentPort names a port whose held flag is set.
bool IsSpooledPort();

// Waits n seconds while the program's events keep running (a Cancel button can act, progress can be drawn).
void WaitSeconds(int16_t n);

// Waits more than ms milliseconds without letting any event run.
void WaitMilliseconds(int32_t ms);
} // namespace Globals
