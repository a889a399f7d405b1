#pragma once

#include "platform/base/Variant.h"
#include "platform/registry/Registry.h"

#include <QIODevice>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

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
    // How a caller splits a USB id list file into its lines.
    using LineSplitter = QStringList (*)(QIODevice& file);
    // An adapter's answer from its id text and the list's lines; nullopt passes the adapter by.
    using AdapterAnswer = std::function<std::optional<QString>(const QString& keyName, const QStringList& lines)>;
    // Walks the adapters in the driver tree's order and gives the answer of the first answering one whose port
    // name equals portName exactly, or nullopt. The list at listPath is read once, at the first adapter: when it is
    // missing, defaultLines answer and are written for the user to edit; when it is there but unreadable, no
    // adapter answers.
    std::optional<QString> FindListedAdapter(const QString& portName, const QString& listPath,
                                             const QStringList& defaultLines, LineSplitter split,
                                             const AdapterAnswer& answer);

private:
    // Writes a USB id list with these lines for the user to edit; never over an existing file, and only where the
    // folder lets us.
    static void WriteDefaultList(const QString& path, const QStringList& lines);
    static std::optional<QStringList> ReadList(const QString& path, const QStringList& defaultLines,
                                               LineSplitter split);
    bool IsListedVidPid(const QString& keyName, const QStringList& lines);
};
