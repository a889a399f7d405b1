#pragma once

#include <QByteArray>
#include <QString>

// The one 8-bit code page of the suite (Windows-1252). Language files, printer commands and file texts are one
// byte per character. The five bytes the code page leaves undefined map to the control characters of the same
// number, so any byte sequence survives decode() then encode() unchanged.
namespace Cp1252 {
QString decode(const QByteArray& bytes);
// Characters the code page lacks become '?', as the system's conversion does.
QByteArray encode(const QString& text);
// One character's byte; '?' when the code page lacks it.
char encodeChar(QChar c);
QChar decodeByte(unsigned char b);
bool canEncode(QChar c);
// A string value's text: its bytes up to the first NUL (all of them when there is none), decoded.
QString decodeToNul(const QByteArray& bytes);
// A string value's bytes: the text encoded, ended by a NUL.
QByteArray encodeWithNul(const QString& text);
} // namespace Cp1252
