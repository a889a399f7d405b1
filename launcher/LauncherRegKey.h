#pragma once

#include "modeltool/common/RegKey.h"

#include <QString>
#include <QStringList>

// The launcher's adapter lookup: which printer model the USB-serial adapter on a COM port stands for. It walks the
// adapters the driver key tree lists (HKEY_LOCAL_MACHINE\SYSTEM\CurrentControlSet\Enum\FTDIBUS, made from sysfs)
// and maps each adapter's id text to a model through the launcher's own list file beside the program, lines of
// the form id-part ":" model ("VID_0B7A+PID_000F:R2"). The model is written as the code the launcher shows after
// the port and reads back from the list text ("R2", "RS5", "RM3").
class LauncherRegKey {
public:
    static constexpr char ListFileName[] = "VIDPIDNUDO.txt";
    // The list's lines when there is no list file; the file is then written with them for the user to edit.
    static QStringList DefaultLines();

    // The model of the listed adapter whose port is portName (without colon, such as COM3), or "" when none is:
    // the first adapter in the driver tree's order whose port name equals it exactly.
    QString Get_PortName(const QString& portName);

private:
    // The model the list's lines give the adapter id text, or "". Each line with a colon sets the model (the text
    // between its first colon and the next one, or the end) and its id part (the text before the colon); a line
    // without one is an id part that keeps the model of the line before. The first id part the id text contains
    // (letter case counts) gives the answer, so an empty line matches every adapter.
    QString ModelFromVidPid(const QString& deviceKeyName, const QStringList& lines);

    RegKey shared_; // the registry text routines of the model tools
};
