// The ini reader on arbitrary bytes: it may refuse a line with its error, never crash, hang or touch memory it
// does not own; whatever it read, written out and read again, writes out the same.
#include "Trelmo/Inifile.h"
#include "platform/base/ComError.h"

#include <QByteArray>
#include <cstddef>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    const ComPtr<Inifile> ini = makeCom<Inifile>();
    try {
        ini->MergeText(bytes);
    } catch (const ComError&) {
    }
    const QByteArray written = ini->Text();
    const ComPtr<Inifile> again = makeCom<Inifile>();
    again->MergeText(written);
    if (again->Text() != written)
        std::abort();
    return 0;
}
