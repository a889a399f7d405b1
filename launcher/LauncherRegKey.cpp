/*
 * Finds a port's model by handing the shared registry routine the list file's path beside the
 * program, the default lines, a reader that splits the file into lines until its end, and a
 * matcher over those lines. A port with no listed adapter gives an empty string.
 */
#include "launcher/LauncherRegKey.h"

#include "modeltool/common/LineInput.h"
#include "modeltool/common/ModelParams.h"

#include <QDir>

namespace {

// The list's lines as the runtime's line input reads them: up to CR, CR LF or LF.
QStringList linesOf(QIODevice& file)
{
    QStringList lines;
    while (!file.atEnd())
        lines << LineInput(file);
    return lines;
}

} // namespace

QStringList LauncherRegKey::DefaultLines()
{
    return {QStringLiteral("VID_0B7A+PID_000F:R2"), QStringLiteral("VID_0B7A+PID_0010:RS5"),
            QStringLiteral("VID_0B7A+PID_0011:RM3")};
}

QString LauncherRegKey::Get_PortName(const QString& portName)
{
    const QString path = QDir(ModelParams::programFolder()).filePath(QLatin1String(ListFileName));
    // Reports an empty model as no result rather than as an empty answer.
    const auto model = [this](const QString& keyName, const QStringList& lines) -> std::optional<QString> {
        QString answer = ModelFromVidPid(keyName, lines);
        if (answer.isEmpty())
            return std::nullopt;
        return answer;
    };
    return shared_.FindListedAdapter(portName, path, DefaultLines(), linesOf, model).value_or(QString());
}

QString LauncherRegKey::ModelFromVidPid(const QString& deviceKeyName, const QStringList& lines)
{
    QString model;
    for (const QString& line : lines) {
        QString key = line;
        const qsizetype colon = line.indexOf(QLatin1Char(':'));
        if (colon >= 0) {
            key = line.left(colon);
            // For "VID_0B7A+PID_000F:R2" the key is "VID_0B7A+PID_000F" and the model "R2"; for
            // "A:B:C" the model is "B".
            model = line.mid(colon + 1).section(QLatin1Char(':'), 0, 0);
        }
        if (deviceKeyName.contains(key))
            return model;
    }
    return QString();
}
