// The code-table text reader on arbitrary text: it may refuse the text with its error (9 or 13), never crash,
// hang or touch memory it does not own.
#include "modeltool/fonts/CodePages.h"
#include "platform/base/ComError.h"
#include "platform/base/Cp1252.h"

#include <QByteArray>
#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QString text = Cp1252::decode(QByteArray(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size)));
    for (int32_t count : {CodePages::AsciiSize, CodePages::TableSize}) {
        try {
            CodePages::values(text, count);
        } catch (const ComError&) {
        }
    }
    try {
        for (int32_t entry : CodePages::codeList(text))
            (void)CodePages::entryCharacter(entry);
    } catch (const ComError&) {
    }
    return 0;
}
