// The firmware package reader on arbitrary bytes: a package may be refused with its code, never crash, hang,
// touch memory it does not own or write outside its extraction folder; what it unpacked reads back whole.
#include "platform/packages/ExtractionFolder.h"
#include "platform/packages/Unzip.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <cstddef>
#include <cstdint>
#include <cstdlib>

namespace {
QTemporaryDir& parent()
{
    static QTemporaryDir dir;
    return dir;
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray package(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    ExtractionFolder folder(parent().path());
    Unzip unzip;
    unzip.setUnzipFileMask(QStringLiteral("*.bin"));
    unzip.setUnzipTargetFolder(folder.path());
    if (unzip.UnzipExtractFrom(package) == UnzipCodes::Ok) {
        for (const QString& name : QDir(folder.path()).entryList(QDir::Files)) {
            QFile image(folder.filePath(name));
            if (!image.open(QIODevice::ReadOnly))
                std::abort();
            (void)image.readAll();
        }
    }
    // Nothing is ever written beside the extraction folder.
    if (QDir(parent().path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden).size() != 1)
        std::abort();
    return 0;
}
