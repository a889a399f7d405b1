#pragma once

#include <QString>

namespace testenv {
// The source folder of the project and the folder the programs and their side files are built into.
QString sourceDir();
QString binDir();
// Takes away the adapters' registry view (UsbSerialAdapters::mountRegistryView) a test mounted.
void unmountAdapterRegistryView();
} // namespace testenv
