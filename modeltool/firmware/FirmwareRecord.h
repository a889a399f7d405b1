#pragma once

#include <QByteArray>
#include <QString>
#include <cstdint>

// The text records written in front of firmware images, and the line that wakes the boot loader. A record is its
// command letters, the image length in decimal digits (no sign, blank or leading zeros), CR, and where the
// printer checks the writer the access token and a second CR; 8-bit text, one byte per character.
class FirmwareRecord {
public:
    // A record without the token. A negative length raises error 1: no record may announce one.
    static QByteArray make(const QString& command, int32_t length);
    // A record carrying the access token.
    static QByteArray make(const QString& command, int32_t length, const QByteArray& token);
    // CR LF "^Boot" LF: exactly 8 bytes.
    static QByteArray WakeUpLine();
};
