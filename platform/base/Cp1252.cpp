/*
 * Converts between the code page and UTF-16 through one table for bytes 0x80 to 0x9F; every other
 * byte equals its code point. byteOf inverts the table by a linear search and answers -1 for a
 * character the code page lacks, which encodeChar turns into '?'.
 */
#include "platform/base/Cp1252.h"

#include <array>

namespace {
// Bytes 0x80 to 0x9F; the undefined ones (81, 8D, 8F, 90, 9D) stand for themselves.
constexpr std::array<char16_t, 32> kHigh = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,
    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
};

int byteOf(char16_t u)
{
    // Characters below 0x80 and from 0xA0 to 0xFF are their own bytes; anything else must appear
    // in the table.
    if (u < 0x80 || (u >= 0xA0 && u <= 0xFF))
        return u;
    // The undefined bytes are found here too, because their table entries hold their own values;
    // this is what lets decoded bytes encode back unchanged.
    for (int i = 0; i < 32; ++i)
        if (kHigh[i] == u)
            return 0x80 + i;
    return -1;
}
} // namespace

namespace Cp1252 {

QChar decodeByte(unsigned char b)
{
    if (b >= 0x80 && b < 0xA0)
        return QChar(kHigh[b - 0x80]);
    return QChar(char16_t(b));
}

QString decode(const QByteArray& bytes)
{
    QString out;
    // There is one character per byte, so sizing first lets each index be written in place.
    out.resize(bytes.size());
    for (qsizetype i = 0; i < bytes.size(); ++i)
        out[i] = decodeByte(static_cast<unsigned char>(bytes[i]));
    return out;
}

bool canEncode(QChar c) { return byteOf(c.unicode()) >= 0; }

char encodeChar(QChar c)
{
    const int b = byteOf(c.unicode());
    return static_cast<char>(b < 0 ? '?' : b);
}

QByteArray encode(const QString& text)
{
    QByteArray out;
    out.resize(text.size());
    for (qsizetype i = 0; i < text.size(); ++i)
        out[i] = encodeChar(text[i]);
    return out;
}

QString decodeToNul(const QByteArray& bytes)
{
    const qsizetype nul = bytes.indexOf('\0');
    // Without a NUL the whole array is decoded.
    return decode(nul < 0 ? bytes : bytes.left(nul));
}

QByteArray encodeWithNul(const QString& text)
{
    return encode(text) + '\0';
}

} // namespace Cp1252
