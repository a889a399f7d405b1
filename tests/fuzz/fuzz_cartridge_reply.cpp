// The cartridge reply on arbitrary bytes: at most six report lines, none holding a line end.
#include "modeltool/common/PrinterReplies.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray reply(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    const PrinterReplies::Cartridge cartridge = PrinterReplies::parseCartridge(reply);
    if (cartridge.lines.size() > PrinterReplies::MaxCartridgeLines)
        std::abort();
    for (const QString& line : cartridge.lines)
        if (line.contains(QStringLiteral("\r\n")))
            std::abort();
    return 0;
}
