#include "launcher/LauncherRegKey.h"

#include "modeltool/common/LineInput.h"
#include "modeltool/common/ModelParams.h"
#include "platform/registry/Registry.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace {

const QString kFtdiBus = QStringLiteral("SYSTEM\\CurrentControlSet\\Enum\\FTDIBUS");

} // namespace

QStringList LauncherRegKey::DefaultLines()
{
    return {QStringLiteral("VID_0B7A+PID_000F:R2"), QStringLiteral("VID_0B7A+PID_0010:RS5"),
            QStringLiteral("VID_0B7A+PID_0011:RM3")};
}

QString LauncherRegKey::Get_PortName(const QString& portName)
{
    HKEY bus = 0;
    if (Registry::OpenKey(HKEY_LOCAL_MACHINE, kFtdiBus, bus) != ERROR_SUCCESS)
        return QString();
    QString found;
    QString name;
    for (int32_t i = 0; found.isEmpty() && Registry::EnumKey(bus, i, name) == ERROR_SUCCESS; ++i) {
        name = shared_.StripTerminator(name);
        const QString model = ModelFromVidPid(name);
        if (model.isEmpty())
            continue;
        QString path = kFtdiBus + QLatin1Char('\\') + name + QStringLiteral("\\0000\\Device Parameters");
        HKEY params = 0;
        if (Registry::OpenKey(HKEY_LOCAL_MACHINE, path, params) != ERROR_SUCCESS)
            continue;
        QString valueName;
        for (int32_t v = 0; found.isEmpty() && Registry::EnumValue(params, v, valueName) == ERROR_SUCCESS; ++v) {
            if (shared_.StripTerminator(valueName) != QLatin1String("PortName"))
                continue;
            HKEY root = HKEY_LOCAL_MACHINE;
            QString value = QStringLiteral("PortName");
            if (shared_.GetString(root, path, value).toText() == portName)
                found = model;
        }
        Registry::CloseKey(params);
    }
    Registry::CloseKey(bus);
    return found;
}

QString LauncherRegKey::ModelFromVidPid(const QString& deviceKeyName)
{
    const QString path = QDir(ModelParams::programFolder()).filePath(QLatin1String(ListFileName));
    QStringList lines;
    QFile list(path);
    if (list.open(QIODevice::ReadOnly)) {
        while (!list.atEnd())
            lines << LineInput(list);
    } else if (!QFileInfo::exists(path)) {
        // A missing list answers from the default lines at once, and is written for the user to edit.
        lines = DefaultLines();
        RegKey::WriteDefaultList(path, lines);
    } else {
        return QString(); // there but unreadable: leave it alone
    }
    QString model;
    for (const QString& line : lines) {
        QString key = line;
        const qsizetype colon = line.indexOf(QLatin1Char(':'));
        if (colon >= 0) {
            key = line.left(colon);
            model = line.mid(colon + 1).section(QLatin1Char(':'), 0, 0);
        }
        if (deviceKeyName.contains(key))
            return model;
    }
    return QString();
}
