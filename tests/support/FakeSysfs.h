#pragma once

#include <QString>
#include <QTemporaryDir>

// A small sysfs tree in a temporary folder with built-in UARTs and USB serial devices, for the adapter scan and
// the port map. Installs itself as the sysfs and /dev roots and uses its own registry store; restores on exit.
class FakeSysfs {
public:
    FakeSysfs();
    ~FakeSysfs();
    FakeSysfs(const FakeSysfs&) = delete;
    FakeSysfs& operator=(const FakeSysfs&) = delete;

    // A UART ttyS<index>; present=false gives the port type 0 the kernel reports for a missing one.
    void addUart(int index, bool present = true);
    // A USB serial device (ttyUSBn or ttyACMn) with its ids; an empty serial leaves the attribute out.
    void addUsbSerial(const QString& tty, const QString& vid, const QString& pid, const QString& serial,
                      const QString& busPath = QStringLiteral("1-1"));
    void remove(const QString& tty);
    // A USB printer lp<n> (/dev/usb/lp<n>) whose device id names maker, model and serial; an empty serial leaves
    // it out of the device id and the USB descriptors.
    void addUsbPrinter(int n, const QString& make, const QString& model, const QString& serial,
                       const QString& busPath = QStringLiteral("2-1"));

    QString sysfs() const { return dir_.path() + QStringLiteral("/sys"); }
    QString dev() const { return dir_.path() + QStringLiteral("/dev"); }
    QString registry() const { return dir_.path() + QStringLiteral("/registry"); }

private:
    QTemporaryDir dir_;
};
