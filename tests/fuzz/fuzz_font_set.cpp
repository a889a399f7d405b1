// The font-set file reader on arbitrary bytes: it may refuse the file with its error, never crash, hang or touch
// memory it does not own; a set it read can be written again.
#include "modeltool/fonts/CFntCollection.h"
#include "platform/base/ComError.h"

#include <QBuffer>
#include <QByteArray>
#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    CFntCollection set;
    try {
        set.ReadBytes(QByteArray(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size)));
    } catch (const ComError&) {
        return 0;
    }
    QByteArray written;
    QBuffer out(&written);
    out.open(QIODevice::WriteOnly);
    for (int32_t i = 1; i <= set.Count(); ++i)
        set.Item(i)->WriteXML(out);
    return 0;
}
