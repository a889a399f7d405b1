// The identification reply on arbitrary bytes: what is handed back is the reply's own first two fields.
#include "modeltool/common/PrinterReplies.h"
#include "platform/base/Cp1252.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray reply(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    PrinterReplies::Version version;
    if (PrinterReplies::parseVersion(reply, version) != PrinterReplies::VersionOutcome::Parsed)
        return 0;
    const QString text = Cp1252::decode(reply);
    if (!text.startsWith(version.identification) || version.partNumber.contains(QLatin1Char(',')) ||
        version.version.contains(QLatin1Char(',')) || (version.dpi != 200 && version.dpi != 300))
        std::abort();
    return 0;
}
