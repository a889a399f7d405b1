#pragma once

#include "platform/base/Variant.h"
#include "platform/registry/Registry.h"

#include <QString>
#include <QStringList>

// Tells which COM ports belong to the printers' USB-serial adapters: the adapters the driver key tree lists whose
// id text holds a line of the model's USB id list (the list file beside the program).
class RegKey {
public:
    // True when a listed adapter has the COM port strComPortName (text without a colon, such as COM3).
    bool Get_PortName_info(Variant& strComPortName);
    // The text before the first NUL, or all of it.
    QString StripTerminator(QString& sInput);
    // Opens strPath below hKey, reads the value as text and closes the key; "" when anything is missing.
    Variant GetString(HKEY& hKey, QString& strPath, QString& strValue);
    QString RegQueryStringValue(HKEY hKey, QString strValueName);
    // Writes a USB id list with these lines for the user to edit; never over an existing file, and only where the
    // folder lets us.
    static void WriteDefaultList(const QString& path, const QStringList& lines);

private:
    bool IsListedVidPid(const QString& keyName);
};
