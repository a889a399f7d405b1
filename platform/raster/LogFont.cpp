/*
 * Converts the fixed 32-byte face name to and from text: decoding stops at the first NUL or the
 * last byte, and encoding clears the array first so the last byte stays NUL.
 */
#include "platform/raster/LogFont.h"

#include "platform/base/Cp1252.h"

#include <algorithm>

QString LogFont::faceNameText() const
{
    const auto end = std::find(faceName.begin(), faceName.end() - 1, '\0');
    return Cp1252::decode(QByteArray(faceName.data(), end - faceName.begin()));
}

void LogFont::setFaceName(const QString& name)
{
    const QByteArray bytes = Cp1252::encode(name);
    faceName.fill('\0');
    std::copy_n(bytes.constData(), std::min<qsizetype>(bytes.size(), faceName.size() - 1), faceName.begin());
}
