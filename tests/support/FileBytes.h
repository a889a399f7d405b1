#pragma once

#include <QByteArray>
#include <QFile>
#include <QString>

namespace testenv {
// A file's whole contents; "<missing>" for a file that cannot be read, so a missing file never equals an empty one.
inline QByteArray fileBytes(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

// Writes bytes as a file's whole contents; true when all of them were written.
[[nodiscard]] inline bool writeBytes(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    return f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.write(bytes) == bytes.size();
}
} // namespace testenv
