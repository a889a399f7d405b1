/*
 * Decides whether a COM port belongs to a listed USB-serial adapter by walking the FTDIBUS
 * enumeration key in the registry. Each adapter subkey name is tested against the lines of a USB
 * id list file. For a match, the adapter's Device Parameters key is searched for a PortName equal
 * to the wanted port. FindListedAdapter does the walk with a caller-given line splitter and answer
 * callback. Get_PortName_info supplies the model's list file, its default lines and a plain
 * substring test.
 */
#include "modeltool/common/RegKey.h"

#include "modeltool/common/ModelParams.h"
#include "modeltool/common/MyCommonRegistry.h"
#include "platform/base/Cp1252.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace {

const QString kFtdiBus = QStringLiteral("SYSTEM\\CurrentControlSet\\Enum\\FTDIBUS");

// The list's lines as a line reader sees them: split at CR LF or LF, nothing after the last line end.
QStringList linesOf(QIODevice& file)
{
    // Splitting at LF and chopping a trailing CR reads both CR LF and LF files. "A\r\nB\r\n" gives
    // A and B, with the empty piece after the last LF dropped.
    QStringList lines = Cp1252::decode(file.readAll()).split(QLatin1Char('\n'));
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    for (QString& line : lines)
        if (line.endsWith(QLatin1Char('\r')))
            line.chop(1);
    return lines;
}

} // namespace

bool RegKey::Get_PortName_info(Variant& strComPortName)
{
    // A Variant that is not a string is compared through its toText form.
    const QString wanted = strComPortName.isString() ? strComPortName.stringValue() : strComPortName.toText();
    const ModelParams& model = ModelParams::current();
    const QString path = QDir(ModelParams::programFolder()).filePath(model.vidPidFileName);
    // The callback only tells listed from unlisted. The empty string it returns is still a present
    // answer, so has_value below means a listed adapter had the port.
    const auto listed = [this](const QString& keyName, const QStringList& lines) -> std::optional<QString> {
        if (!IsListedVidPid(keyName, lines))
            return std::nullopt;
        return QString();
    };
    return FindListedAdapter(wanted, path, model.vidPidDefaults, linesOf, listed).has_value();
}

std::optional<QStringList> RegKey::ReadList(const QString& path, const QStringList& defaultLines, LineSplitter split)
{
    QFile list(path);
    // A readable but empty file gives no lines, so no adapter matches. The default lines are used
    // only when the file does not exist.
    if (list.open(QIODevice::ReadOnly))
        return split(list);
    if (QFileInfo::exists(path))
        return std::nullopt; // there but unreadable: leave it alone
    // A missing list answers from the default lines at once, and is written for the user to edit.
    WriteDefaultList(path, defaultLines);
    return defaultLines;
}

std::optional<QString> RegKey::FindListedAdapter(const QString& portName, const QString& listPath,
                                                 const QStringList& defaultLines, LineSplitter split,
                                                 const AdapterAnswer& answer)
{
    HKEY bus = 0;
    if (Registry::OpenKey(HKEY_LOCAL_MACHINE, kFtdiBus, bus) != ERROR_SUCCESS)
        return std::nullopt;
    std::optional<QString> found;
    std::optional<QStringList> lines;
    bool read = false;
    QString name;
    // The loop stops at the first match, or when enumeration returns anything but success,
    // including at the end of the subkeys.
    for (int32_t i = 0; !found && Registry::EnumKey(bus, i, name) == ERROR_SUCCESS; ++i) {
        // The list is read only once a subkey exists. With no FTDIBUS key or an empty one, no
        // default file is written.
        if (!read) {
            lines = ReadList(listPath, defaultLines, split);
            read = true;
        }
        if (!lines)
            break;
        // The name is cut at any NUL, so only the text before it is matched and used in the path.
        name = StripTerminator(name);
        const std::optional<QString> adapter = answer(name, *lines);
        if (!adapter)
            continue;
        // Only the instance subkey 0000 of each adapter is looked at.
        QString path = kFtdiBus + QLatin1Char('\\') + name + QStringLiteral("\\0000\\Device Parameters");
        HKEY params = 0;
        // An adapter whose Device Parameters key does not open is passed by, and the walk goes on.
        if (Registry::OpenKey(HKEY_LOCAL_MACHINE, path, params) != ERROR_SUCCESS)
            continue;
        QString valueName;
        for (int32_t v = 0; !found && Registry::EnumValue(params, v, valueName) == ERROR_SUCCESS; ++v) {
            if (StripTerminator(valueName) != QLatin1String("PortName"))
                continue;
            HKEY root = HKEY_LOCAL_MACHINE;
            QString value = QStringLiteral("PortName");
            // The value is read again through GetString, which opens the key by path. The
            // comparison is exact and case-sensitive: "com3" does not match "COM3".
            if (GetString(root, path, value).toText() == portName)
                found = adapter;
        }
        Registry::CloseKey(params);
    }
    Registry::CloseKey(bus);
    return found;
}

QString RegKey::StripTerminator(QString& sInput)
{
    const qsizetype nul = sInput.indexOf(QChar(0));
    // "COM3" comes back whole; "COM3\0x" gives COM3.
    return nul < 0 ? sInput : sInput.left(nul);
}

Variant RegKey::GetString(HKEY& hKey, QString& strPath, QString& strValue)
{
    return MyCommon::GetRegSetting(hKey, strPath, strValue);
}

QString RegKey::RegQueryStringValue(HKEY hKey, QString strValueName) { return MyCommon::QueryValueText(hKey, strValueName); }

void RegKey::WriteDefaultList(const QString& path, const QStringList& lines)
{
    QByteArray text;
    for (const QString& line : lines)
        text += Cp1252::encode(line) + "\r\n";
    QFile out(path);
    // NewOnly makes the open fail if the file already exists, so an existing list is never
    // overwritten. When the open fails, nothing is written.
    if (out.open(QIODevice::WriteOnly | QIODevice::NewOnly))
        out.write(text);
}

bool RegKey::IsListedVidPid(const QString& keyName, const QStringList& lines)
{
    // This is a substring test: a line "VID_0403" matches any key name containing it. An empty
    // line matches every name.
    for (const QString& line : lines)
        if (keyName.contains(line))
            return true;
    return false;
}
