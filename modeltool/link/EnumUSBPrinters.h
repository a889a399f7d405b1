#pragma once

#include <QString>
#include <QStringList>
#include <cstdint>

// The printers of the RX7 driver among the system's print queues. A queue stands for a printer: its name is the
// printer's name (and the text of its item in the port lists), its make-and-model the driver's name, and its port
// the text PortText makes from its device URI, so "USB..." is a printer on USB and "LPTn:" one on a parallel
// port. A stopped queue is a printer set to work offline. Spooler failures answer 0, False or nothing.
namespace EnumUSBPrinters {
// The driver name every printer of the RX7 driver starts with.
inline constexpr char DriverPrefix[] = "Zelvanix RX7";

// Attribute bits of GetPrinterAttribute.
inline constexpr int32_t AttributeShared = 0x8;
inline constexpr int32_t AttributeLocal = 0x40;
inline constexpr int32_t AttributeWorkOffline = 0x400;

// The port text of a device URI: "usb://..." becomes "USB://...", "parallel:/dev/lpN" "LPT<N+1>:" (other
// parallel devices "LPT" and the rest), "serial:/dev/ttySN" "COM<N+1>:"; any other URI stays as it is.
QString PortText(const QString& deviceUri);

// Appends the names of the RX7 printers on USB that are not set to work offline, in the spooler's order.
void AddUsbPrinters(QStringList& list);
// The printer's attribute bits: always AttributeLocal, AttributeShared for a shared queue, AttributeWorkOffline
// for a stopped one; 0 for a name that no queue has.
int32_t GetPrinterAttribute(const QString& printerName);
// True for a printer of the RX7 driver whose port is not a parallel port (also when it is set to work offline).
bool IsUSBPrinter(const QString& printerName);
} // namespace EnumUSBPrinters
