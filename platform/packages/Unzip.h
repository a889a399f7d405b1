#pragma once

#include "platform/com/ComObject.h"

#include <QByteArray>
#include <QString>
#include <QUuid>
#include <cstdint>

// Result codes of Unzip::UnzipExtract. Every failure has its own non-zero code; UnzipErrorText describes it.
namespace UnzipCodes {
constexpr int32_t Ok = 0;
constexpr int32_t InvalidArgument = 1;        // mask, package or target folder not given, or an unsupported option
constexpr int32_t ArchiveNotFound = 2;        // the package file cannot be opened
constexpr int32_t NotAnArchive = 3;           // not a zip archive, or its directory is damaged
constexpr int32_t NoMatchingMembers = 4;      // no member matches the mask
constexpr int32_t TargetFolderUnusable = 5;   // the target folder is missing or not a folder
constexpr int32_t AmbiguousNames = 6;         // two matching members would get the same name
constexpr int32_t EncryptedMember = 7;        // a matching member is encrypted
constexpr int32_t UnsupportedCompression = 8; // a matching member uses a method the reader lacks
constexpr int32_t MemberTooLarge = 9;         // a member or all of them together exceed the size limits
constexpr int32_t TooManyMembers = 10;        // more members match than a package can sensibly hold
constexpr int32_t DamagedMember = 11;         // CRC error, truncated or inconsistent member data
constexpr int32_t WriteFailed = 12;           // a member cannot be written to the target folder
constexpr int32_t OutOfMemory = 13;
constexpr int32_t ReaderMissing = 14; // the zip library cannot be loaded
} // namespace UnzipCodes

// Extracts the members of a firmware package whose names match a mask ("Ver_info.txt", "*.bin"; the wildcards
// are * and ?, names compared without regard to case) flat into a target folder, each under the last component of
// its name in the archive. An extraction is all or nothing: every member is read whole and checked by the zip
// reader before any of them gets its name in the target folder, and a failure leaves nothing behind.
// Member names are outside input: folders in them are dropped, so nothing is written outside the target folder;
// directories, links and special files are skipped; names that would collide are refused. A file of the same
// name already in the target folder is replaced; a link there is replaced itself, never followed.
// One instance per extraction: set the mask, option, target folder and package, then call UnzipExtract.
class Unzip : public ComObject {
public:
    static constexpr QUuid ClassId{0xDB797690, 0x40E0, 0x11D2, 0x9B, 0xD5, 0x00, 0x60, 0x08, 0x2A, 0xE3, 0x72};
    static constexpr QUuid InterfaceId{0xBAA1401E, 0x3F5F, 0x47A4, 0x87, 0x0B, 0x43, 0x1D, 0x60, 0x2D, 0x24, 0x88};

    // The firmware downloader reports progress as bytes x 100 in 32 bits, and an image that has just been written
    // counts twice until the next write starts; so all members of one extraction together stay below half of
    // 2^31 / 100 bytes.
    static constexpr int64_t MaxTotalBytes = (int64_t{INT32_MAX} / 100) / 2;
    static_assert(2 * MaxTotalBytes * 100 <= INT32_MAX);
    static constexpr int64_t MaxMemberBytes = MaxTotalBytes;
    static constexpr int MaxMembers = 64;

    Unzip() = default;

    bool supportsInterface(const QUuid& iid) const override
    {
        return iid == InterfaceId || ComObject::supportsInterface(iid);
    }

    QString UnzipFileMask() const { return mask_; }
    void setUnzipFileMask(const QString& mask) { mask_ = mask; }
    // True would ask for the archive's folders to be recreated; members are only ever extracted flat, so True is
    // refused with InvalidArgument.
    bool UnzipOption() const { return option_; }
    void setUnzipOption(bool option) { option_ = option; }
    QString UnzipTargetFolder() const { return target_; }
    void setUnzipTargetFolder(const QString& folder) { target_ = folder; }
    QString UnzipArchivePath() const { return archive_; }
    void setUnzipArchivePath(const QString& path) { archive_ = path; }

    // Extracts the matching members; 0 on success, otherwise one of UnzipCodes. Never throws.
    int32_t UnzipExtract() noexcept;
    // The same for a package held in memory instead of the file UnzipArchivePath names.
    int32_t UnzipExtractFrom(const QByteArray& package) noexcept;
    // A description of a result code, for the message that shows it.
    QString UnzipErrorText(int32_t code) const;

    // Whether name matches mask: * stands for any run of characters, ? for one; case is ignored.
    static bool maskMatches(const QString& mask, const QString& name);

private:
    // extract() with what it raises answered as a result code.
    int32_t guardedExtract(const QByteArray* package) noexcept;
    int32_t extract(const QByteArray* package);

    QString mask_;
    bool option_ = false;
    QString target_;
    QString archive_;
};
