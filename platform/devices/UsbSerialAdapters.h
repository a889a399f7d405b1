#pragma once

#include <QList>
#include <QString>

// The USB serial devices the system sees (/dev/ttyUSB*, /dev/ttyACM*), found in sysfs.
// Each has an id text "VID_vvvv+PID_pppp+serial" (upper-case hexadecimal ids), as the adapter driver names its
// devices; a device without a serial number uses its USB bus path in place of it, so the text stays stable per
// socket. Both roots are settings so tests can use a fake tree.
struct UsbSerialAdapter {
    QString idText;
    QString ttyName;    // ttyUSB0
    QString devicePath; // /dev/ttyUSB0
};

class UsbSerialAdapters {
public:
    static QList<UsbSerialAdapter> scan();

    // The registry view of the adapters: one key per adapter below
    // HKEY_LOCAL_MACHINE\SYSTEM\CurrentControlSet\Enum\FTDIBUS with "0000\Device Parameters" and its PortName.
    static void mountRegistryView();

    static void setSysfsRoot(const QString& root);
    static QString sysfsRoot();
    static void setDevRoot(const QString& root);
    static QString devRoot();
};
