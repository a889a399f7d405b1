// The memory reply on arbitrary bytes: a parsed reply holds an Asian-font size exactly when it names a font.
#include "modeltool/common/PrinterReplies.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray reply(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    PrinterReplies::Memory memory;
    const auto outcome = PrinterReplies::parseMemory(PrinterReplies::arrived(reply), memory);
    if (outcome == PrinterReplies::MemoryOutcome::Parsed) {
        if (!memory.hasAsianFont() && (memory.asianSize != QStringLiteral("000") || !memory.asianName.isEmpty()))
            std::abort();
        if (memory.asianLetter.size() > 1 || memory.asianSize.size() > 3)
            std::abort();
    } else if (memory.sizes != PrinterReplies::Memory{}.sizes || memory.hasAsianFont()) {
        std::abort(); // a refused reply leaves nothing behind
    }
    return 0;
}
