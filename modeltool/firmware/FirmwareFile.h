#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

class ExtractionFolder;

// The firmware images of a package once it has been unpacked into its own extraction folder.
class FirmwareFile {
public:
    static inline const QString CardImage = QStringLiteral("cardfirm.bin");
    static inline const QString BoardImage = QStringLiteral("boardfirm.bin");
    static inline const QString BootImage = QStringLiteral("bootload.bin");

    // The images a download reads, in the order it reads them: card, board and boot image for a memory cartridge,
    // board and boot image for the printer's flash.
    static QStringList ImagesOf(bool cartridgeMode);
    // Texts 1022 and 1023 around the image's name, with the exclamation icon.
    static void ShowMissingImage(const QString& fileName);

    // Reads the image fileName (matched without regard to case) from the folder whole into data and deletes the
    // file; True when that worked (an empty file gives an empty image). A missing image shows texts 1022 and 1023
    // around its name, any other failure the error's number and description; both give False.
    static bool ReadFirmwareFile(const ExtractionFolder& folder, const QString& fileName, QByteArray& data);
};
