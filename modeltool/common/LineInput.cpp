/*
 * Reads one byte at a time until a line end and decodes the collected bytes as code page 1252.
 */
#include "modeltool/common/LineInput.h"

#include "platform/base/ComError.h"
#include "platform/base/Cp1252.h"

QString LineInput(QIODevice& file)
{
    QByteArray bytes;
    char c = 0;
    bool any = false;
    while (file.getChar(&c)) {
        // Any byte read, even a lone line end, means a line exists, so an empty line returns ""
        // instead of raising.
        any = true;
        if (c == '\n')
            break;
        if (c == '\r') {
            char next = 0;
            // Peeking leaves a byte after CR, other than LF, for the next call.
            if (file.peek(&next, 1) == 1 && next == '\n')
                file.getChar(&next);
            break;
        }
        bytes.append(c);
    }
    if (!any)
        throw ComError(62, QString(), QStringLiteral("Input past end of file"));
    return Cp1252::decode(bytes);
}
