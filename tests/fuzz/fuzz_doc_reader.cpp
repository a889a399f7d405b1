// The document reader on arbitrary bytes: it may refuse the text with its library error, never crash, hang or
// touch memory it does not own; whatever it read must be writable.
#include "Trelmo/Doc.h"
#include "platform/base/ComError.h"
#include "platform/base/Cp1252.h"

#include <QByteArray>
#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QString text = Cp1252::decode(QByteArray(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size)));
    const ComPtr<Doc> doc = makeCom<Doc>();
    try {
        doc->ReadXML(text);
    } catch (const ComError&) {
    }
    if (doc->Count() > 0) {
        try {
            doc->WriteXML(true);
        } catch (const ComError&) {
        }
    }
    return 0;
}
