/*
 * Supplies the build's source and binary folders and removes the registry mount under the FTDIBUS
 * enumeration key.
 */
#include "support/TestEnv.h"

#include "platform/registry/Registry.h"

namespace testenv {
QString sourceDir() { return QStringLiteral(NUDO_SOURCE_DIR); }
QString binDir() { return QStringLiteral(NUDO_BIN_DIR); }
void unmountAdapterRegistryView()
{
    Registry::unmount(HKEY_LOCAL_MACHINE, QStringLiteral("SYSTEM\\CurrentControlSet\\Enum\\FTDIBUS"));
}
} // namespace testenv
