#pragma once

#include <QList>
#include <QString>

// Which device each port name stands for: "COMn" and "LPTn", n = 1 to 32.
// In order: an explicit entry in the registry store (HKEY_LOCAL_MACHINE\SOFTWARE\Nudo\Ports, value "COM5" =
// "/dev/ttyUSB3") wins; a built-in UART /dev/ttySk that really exists is COM(k+1); a USB serial device gets the
// lowest COM number still free the first time it is seen and keeps it, remembered per id text (value "<id text>" =
// "COM5" below ...\Ports\Adapters); LPTn is /dev/lp(n-1).
class PortMap {
public:
    static constexpr int MaxPort = 32;

    // The device for "COM3" or "LPT1" (no colon, any letter case); empty when the port stands for nothing.
    static QString devicePath(const QString& portName);
    // The COM number of a USB serial device by its id text, assigning one when it is new; 0 when all are taken.
    static int comNumberOf(const QString& adapterIdText);
    // The id text of the USB serial device behind COMn, or empty.
    static QString adapterAt(int comNumber);

    static void setExplicit(const QString& portName, const QString& devicePath);
};
