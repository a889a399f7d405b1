// The registry store's hive parser on arbitrary bytes: it reads what it can and drops the rest, never crashing,
// hanging or touching memory it does not own.
#include "platform/registry/Registry.h"

#include <QByteArray>
#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    bool damaged = false;
    const RegistryNode tree =
        Registry::parseHive(QByteArray(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size)), &damaged);
    (void)tree.findSubkey(QStringLiteral("SOFTWARE"));
    return 0;
}
