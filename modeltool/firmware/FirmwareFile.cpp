/*
 * Reads firmware images out of an extraction folder. ImagesOf names the images a write needs,
 * ReadFirmwareFile loads one image and deletes its file, and ShowMissingImage reports an image the
 * folder lacks. Read failures are raised as error 75 and caught in the same function, so callers
 * see only true or false.
 */
#include "modeltool/firmware/FirmwareFile.h"

#include "modeltool/common/CInfo.h"
#include "modeltool/common/Globals.h"
#include "modeltool/common/MyCommon.h"
#include "modeltool/forms/ErrorBox.h"
#include "platform/base/ComError.h"
#include "platform/packages/ExtractionFolder.h"
#include "platform/system/MessageBoxService.h"

#include <QFile>
#include <QFileInfo>
#include <new>

namespace {
[[noreturn]] void raiseAccessError()
{
    throw ComError::standard(75, QStringLiteral("ReadFirmwareFile"));
}
} // namespace

QStringList FirmwareFile::ImagesOf(bool cartridgeMode)
{
    // Cartridge mode puts the card image in front of the board and boot images.
    if (cartridgeMode)
        return {CardImage, BoardImage, BootImage};
    return {BoardImage, BootImage};
}

void FirmwareFile::ShowMissingImage(const QString& fileName)
{
    const CInfo& texts = MyCommon::AppInfo();
    MessageBoxService::instance().show(texts.GetLanguage(1022) + QStringLiteral("  ") + fileName + QLatin1Char(' ') +
                                           texts.GetLanguage(1023),
                                       MessageBoxService::Exclamation, Globals::AppTitle);
}

bool FirmwareFile::ReadFirmwareFile(const ExtractionFolder& folder, const QString& fileName, QByteArray& data)
{
    try {
        const QString path = folder.filePath(fileName);
        // An empty path means the folder has no such image. That case gets its own message instead
        // of the read error.
        if (path.isEmpty()) {
            ShowMissingImage(fileName);
            return false;
        }
        // Only a plain file: a pipe or socket there would hang or fail the read.
        if (!QFileInfo(path).isFile())
            raiseAccessError();
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly))
            raiseAccessError();
        QByteArray bytes = file.readAll();
        // A short read counts as a failure: the byte count must match the file size.
        if (file.error() != QFileDevice::NoError || bytes.size() != file.size())
            raiseAccessError();
        file.close();
        // The file is deleted only after a full read. A failed delete is an error too, and data
        // stays unchanged.
        if (!file.remove())
            raiseAccessError();
        data = std::move(bytes);
        return true;
    } catch (const ComError& e) {
        ErrorBox::Show(e, 1);
    } catch (const std::bad_alloc&) {
        // Running out of memory on a large image is shown as error 7.
        ErrorBox::Show(ComError::standard(7), 1);
    }
    return false;
}
