/*
 * Implements Unzip in two passes over one opened archive. The planning pass picks each plain
 * member whose last name component matches the mask. It checks encryption, compression, size
 * limits, member count and case-folded name collisions, and returns before anything is written.
 * The writing pass streams each planned member through one 64 KiB buffer into its own hidden
 * temporary file, then renames them all to their final names. Leftovers records every name created
 * in the target folder and unlinks them all unless keep() is reached, so a failure in the second
 * pass removes what was written.
 */
#include "platform/packages/Unzip.h"

#include "platform/base/ReplacingFile.h"
#include "platform/packages/ZipLibrary.h"

#include <QFile>
#include <QRandomGenerator>

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <memory>
#include <new>
#include <set>
#include <string>
#include <vector>

namespace {

// Only reached once extract() has found the library loaded.
const ZipLibrary& zipLib() { return *ZipLibrary::get(); }

// Owns a POSIX file descriptor, where -1 means none. The destructor closes but drops the result,
// so a caller that must know whether its writes landed calls close() itself.
class Descriptor {
public:
    explicit Descriptor(int fd = -1) : fd_(fd) {}
    ~Descriptor() { close(); }
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;

    int get() const { return fd_; }
    bool valid() const { return fd_ >= 0; }
    // Closes now and tells whether the last writes reached the file system.
    bool close()
    {
        if (fd_ < 0)
            return true;
        const int rc = ::close(fd_);
        fd_ = -1;
        return rc == 0;
    }

private:
    int fd_;
};

// zip_discard frees the archive without writing anything back; archives are only read here.
struct ArchiveCloser {
    void operator()(zip_t* archive) const { zipLib().zip_discard(archive); }
};
// Closes a member on an early return; the success path releases the pointer and calls zip_fclose
// itself to see its result.
struct MemberCloser {
    void operator()(zip_file_t* member) const { zipLib().zip_fclose(member); }
};
using ArchivePtr = std::unique_ptr<zip_t, ArchiveCloser>;
using MemberPtr = std::unique_ptr<zip_file_t, MemberCloser>;

// One member chosen by the planning pass: its archive index, the size from its stat, and tempName,
// which createTemporary fills during the writing pass.
struct Planned {
    zip_uint64_t index = 0;
    std::string name; // last component of the member's name, UTF-8, as it is written to the target folder
    zip_uint64_t size = 0;
    std::string tempName;
};

// Removes whatever an unfinished extraction left in the target folder: the temporary files and the members that
// already got their names.
class Leftovers {
public:
    // dirFd is only borrowed, so the caller must keep it open until this object is destroyed.
    explicit Leftovers(int dirFd) : dirFd_(dirFd) {}
    ~Leftovers()
    {
        if (kept_)
            return;
        // Errors from unlinkat are ignored; with flags 0 it removes files, not folders.
        for (const std::string& name : names_)
            ::unlinkat(dirFd_, name.c_str(), 0);
    }
    Leftovers(const Leftovers&) = delete;
    Leftovers& operator=(const Leftovers&) = delete;

    void add(const std::string& name) { names_.push_back(name); }
    void keep() { kept_ = true; }

private:
    int dirFd_;
    std::vector<std::string> names_;
    bool kept_ = false;
};

// Text after the last / or \: archives made on Windows may use either separator.
std::string lastComponent(const char* rawName)
{
    // For "fw\\boot.bin" or "a/b/boot.bin" the result is "boot.bin"; a name ending in a separator
    // gives an empty string.
    const std::string name(rawName);
    const std::string::size_type cut = name.find_last_of("/\\");
    return cut == std::string::npos ? name : name.substr(cut + 1);
}

// Only plain files are extracted: directories, links, devices and pipes are skipped.
bool isPlainFile(zip_t* archive, zip_uint64_t index, const char* rawName)
{
    const std::string name(rawName);
    // A trailing separator marks a directory entry whatever the attributes say.
    if (!name.empty() && (name.back() == '/' || name.back() == '\\'))
        return false;
    zip_uint8_t system = 0;
    zip_uint32_t attributes = 0;
    // A member whose attributes cannot be read is skipped rather than failing the whole
    // extraction.
    if (zipLib().zip_file_get_external_attributes(archive, index, 0, &system, &attributes) != 0)
        return false;
    constexpr zip_uint32_t DosDirectory = 0x10;
    if (attributes & DosDirectory)
        return false;
    // Unix archivers keep st_mode in the upper 16 bits. A type of 0 means none was recorded, and
    // the member is then taken as a plain file.
    if (system == ZIP_OPSYS_UNIX) {
        const zip_uint32_t type = (attributes >> 16) & S_IFMT;
        if (type != 0 && type != S_IFREG)
            return false;
    }
    return true;
}

int32_t openFailure(int zipError)
{
    switch (zipError) {
    case ZIP_ER_NOENT:
    case ZIP_ER_OPEN: return UnzipCodes::ArchiveNotFound;
    case ZIP_ER_MEMORY: return UnzipCodes::OutOfMemory;
    default: return UnzipCodes::NotAnArchive;
    }
}

int32_t readFailure(int zipError)
{
    switch (zipError) {
    case ZIP_ER_COMPNOTSUPP: return UnzipCodes::UnsupportedCompression;
    case ZIP_ER_ENCRNOTSUPP:
    case ZIP_ER_NOPASSWD:
    case ZIP_ER_WRONGPASSWD: return UnzipCodes::EncryptedMember;
    case ZIP_ER_MEMORY: return UnzipCodes::OutOfMemory;
    default: return UnzipCodes::DamagedMember;
    }
}

// Creates a new file under a random name that no member is expected to carry; never opens an existing file or
// follows a link.
int createTemporary(int dirFd, std::string& name)
{
    // Each try uses a fresh 64-bit random tag, and only a name clash (EEXIST) leads to another
    // try. Any other error returns -1 at once with errno set, and after 100 clashes -1 is
    // returned. Either way, name keeps the last name tried.
    for (int attempt = 0; attempt < 100; ++attempt) {
        const quint64 tag = QRandomGenerator::global()->generate64();
        name = ".unzip-" + QByteArray::number(tag, 16).toStdString() + ".part";
        const int fd = ::openat(dirFd, name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
        if (fd >= 0 || errno != EEXIST)
            return fd;
    }
    return -1;
}

int32_t extractMember(zip_t* archive, int dirFd, Planned& member, Leftovers& leftovers, std::vector<char>& buffer)
{
    // The temporary name is recorded before any reading, so a failed read still gets the partial
    // file removed.
    Descriptor file(createTemporary(dirFd, member.tempName));
    if (!file.valid())
        return UnzipCodes::WriteFailed;
    leftovers.add(member.tempName);

    MemberPtr data(zipLib().zip_fopen_index(archive, member.index, 0));
    if (!data)
        return readFailure(zipLib().zip_error_code_zip(zipLib().zip_get_error(archive)));
    // Read to the end: the zip reader checks the CRC only once it has delivered the last byte.
    zip_uint64_t total = 0;
    for (;;) {
        const zip_int64_t n = zipLib().zip_fread(data.get(), buffer.data(), buffer.size());
        if (n < 0)
            return readFailure(zipLib().zip_error_code_zip(zipLib().zip_file_get_error(data.get())));
        if (n == 0)
            break;
        total += static_cast<zip_uint64_t>(n);
        // Checked before writing, so a member that delivers more than its directory entry claims
        // never writes past the planned size.
        if (total > member.size)
            return UnzipCodes::DamagedMember;
        if (ReplacingFile::writeAll(file.get(), buffer.data(), qsizetype(n)) != 0)
            return UnzipCodes::WriteFailed;
    }
    // Fewer bytes than announced also counts as damage.
    if (total != member.size)
        return UnzipCodes::DamagedMember;
    // Closed here rather than by MemberCloser, so that an error zip_fclose reports is not lost.
    if (zipLib().zip_fclose(data.release()) != 0)
        return UnzipCodes::DamagedMember;
    // close() can report write errors the file system deferred; a failure here keeps the member
    // from ever being renamed.
    if (!file.close())
        return UnzipCodes::WriteFailed;
    return UnzipCodes::Ok;
}

} // namespace

int32_t Unzip::UnzipExtract() noexcept
{
    return guardedExtract(nullptr);
}

// package must stay alive for the whole call, because the archive reads its bytes in place.
int32_t Unzip::UnzipExtractFrom(const QByteArray& package) noexcept
{
    return guardedExtract(&package);
}

int32_t Unzip::guardedExtract(const QByteArray* package) noexcept
{
    // A bad_alloc becomes OutOfMemory and any other exception becomes WriteFailed, so callers
    // always get a code.
    try {
        return extract(package);
    } catch (const std::bad_alloc&) {
        return UnzipCodes::OutOfMemory;
    } catch (...) {
        return UnzipCodes::WriteFailed;
    }
}

int32_t Unzip::extract(const QByteArray* package)
{
    // A true option_ is refused because members are only extracted flat. A package in memory
    // stands in for an empty archive path.
    if (mask_.isEmpty() || target_.isEmpty() || (archive_.isEmpty() && !package) || option_)
        return UnzipCodes::InvalidArgument;
    if (!ZipLibrary::get())
        return UnzipCodes::ReaderMissing;

    // O_DIRECTORY makes a path that names a file fail here. Every later create, rename and unlink
    // is relative to this descriptor, so all of them act in the same folder.
    Descriptor dir(::open(QFile::encodeName(target_).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (!dir.valid())
        return UnzipCodes::TargetFolderUnusable;

    int zipError = 0;
    ArchivePtr archive;
    if (package) {
        zip_error_t error;
        zipLib().zip_error_init(&error);
        // The archive reads the caller's bytes in place; they outlive it.
        zip_source_t* source = zipLib().zip_source_buffer_create(package->constData(),
                                                                 static_cast<zip_uint64_t>(package->size()), 0, &error);
        if (source) {
            // ZIP_CHECKCONS asks libzip for extra consistency checks of the archive directory.
            // When opening fails, the source still belongs to this code and is freed here.
            archive.reset(zipLib().zip_open_from_source(source, ZIP_RDONLY | ZIP_CHECKCONS, &error));
            if (!archive)
                zipLib().zip_source_free(source);
        }
        // The code comes from error whichever step failed, and it is 0 when both succeeded.
        zipError = zipLib().zip_error_code_zip(&error);
        zipLib().zip_error_fini(&error);
    } else {
        archive.reset(
            zipLib().zip_open(QFile::encodeName(archive_).constData(), ZIP_RDONLY | ZIP_CHECKCONS, &zipError));
    }
    if (!archive)
        return openFailure(zipError);

    // Decide on every member before writing anything, so a refusal leaves the target folder untouched.
    std::vector<Planned> plan;
    std::set<QString> foldedNames;
    int64_t totalBytes = 0;
    const zip_int64_t count = zipLib().zip_get_num_entries(archive.get(), 0);
    for (zip_int64_t i = 0; i < count; ++i) {
        const auto index = static_cast<zip_uint64_t>(i);
        const char* rawName = zipLib().zip_get_name(archive.get(), index, ZIP_FL_ENC_GUESS);
        // A member without a readable name makes the whole archive count as damaged.
        if (!rawName)
            return UnzipCodes::NotAnArchive;
        if (!isPlainFile(archive.get(), index, rawName))
            continue;
        std::string name = lastComponent(rawName);
        // Folder-only names and the special names . and .. cannot become files in the target
        // folder.
        if (name.empty() || name == "." || name == "..")
            continue;
        const QString displayName = QString::fromStdString(name);
        if (!maskMatches(mask_, displayName))
            continue;

        zip_stat_t stat;
        zipLib().zip_stat_init(&stat);
        // The size is required because extractMember compares the bytes it reads against it.
        if (zipLib().zip_stat_index(archive.get(), index, 0, &stat) != 0 || !(stat.valid & ZIP_STAT_SIZE))
            return UnzipCodes::NotAnArchive;
        if ((stat.valid & ZIP_STAT_ENCRYPTION_METHOD) && stat.encryption_method != ZIP_EM_NONE)
            return UnzipCodes::EncryptedMember;
        if ((stat.valid & ZIP_STAT_COMP_METHOD) && !zipLib().zip_compression_method_supported(stat.comp_method, 0))
            return UnzipCodes::UnsupportedCompression;
        // Names are compared case-folded, so "FW.BIN" and "dir/fw.bin" are refused together as
        // AmbiguousNames rather than one overwriting the other.
        if (!foldedNames.insert(displayName.toCaseFolded()).second)
            return UnzipCodes::AmbiguousNames;
        // Checked before appending, so with MaxMembers 64 the 65th matching member is refused.
        if (static_cast<int>(plan.size()) >= MaxMembers)
            return UnzipCodes::TooManyMembers;
        if (stat.size > static_cast<zip_uint64_t>(MaxMemberBytes))
            return UnzipCodes::MemberTooLarge;
        // MaxTotalBytes is (2147483647 / 100) / 2 = 10737418. Two members of 6,000,000 bytes each
        // pass the per-member test but fail here at 12,000,000.
        totalBytes += static_cast<int64_t>(stat.size);
        if (totalBytes > MaxTotalBytes)
            return UnzipCodes::MemberTooLarge;
        plan.push_back(Planned{index, std::move(name), stat.size, {}});
    }
    // Skipped, non-plain and non-matching members all end here as no match.
    if (plan.empty())
        return UnzipCodes::NoMatchingMembers;

    // Declared after dir, so it is destroyed first and unlinks while the folder descriptor is
    // still open.
    Leftovers leftovers(dir.get());
    std::vector<char> buffer(64 * 1024);
    // Every member is written whole to a temporary file first; none of them gets its final name
    // until all have been read and checked.
    for (Planned& member : plan) {
        const int32_t code = extractMember(archive.get(), dir.get(), member, leftovers, buffer);
        if (code != UnzipCodes::Ok)
            return code;
    }
    for (const Planned& member : plan) {
        // renameat replaces an existing entry of that name, and a link there is replaced itself,
        // not followed. Each member is added to leftovers once renamed, so a later failed rename
        // also removes the members already placed.
        if (::renameat(dir.get(), member.tempName.c_str(), dir.get(), member.name.c_str()) != 0)
            return UnzipCodes::WriteFailed;
        leftovers.add(member.name);
    }
    // Reached only when every rename succeeded, so the files stay.
    leftovers.keep();
    return UnzipCodes::Ok;
}

QString Unzip::UnzipErrorText(int32_t code) const
{
    switch (code) {
    case UnzipCodes::Ok: return QStringLiteral("The package was unpacked.");
    case UnzipCodes::InvalidArgument:
        return QStringLiteral("The unpack request is incomplete or asks for an option that is not supported.");
    case UnzipCodes::ArchiveNotFound: return QStringLiteral("The package cannot be opened.");
    case UnzipCodes::NotAnArchive: return QStringLiteral("The package is not a zip archive, or it is damaged.");
    case UnzipCodes::NoMatchingMembers:
        return mask_.isEmpty() ? QStringLiteral("The package holds no matching file.")
                               : QStringLiteral("The package holds no file named %1.").arg(mask_);
    case UnzipCodes::TargetFolderUnusable: return QStringLiteral("The folder to unpack into cannot be used.");
    case UnzipCodes::AmbiguousNames: return QStringLiteral("The package holds two files of the same name.");
    case UnzipCodes::EncryptedMember: return QStringLiteral("The package holds an encrypted file.");
    case UnzipCodes::UnsupportedCompression:
        return QStringLiteral("The package holds a file compressed with a method that cannot be read.");
    case UnzipCodes::MemberTooLarge: return QStringLiteral("The files in the package are too large.");
    case UnzipCodes::TooManyMembers: return QStringLiteral("The package holds too many files.");
    case UnzipCodes::DamagedMember:
        return QStringLiteral("A file in the package is damaged (CRC error or truncated data).");
    case UnzipCodes::WriteFailed: return QStringLiteral("A file of the package cannot be written to the disk.");
    case UnzipCodes::OutOfMemory: return QStringLiteral("Out of memory.");
    case UnzipCodes::ReaderMissing:
        // Includes the loader's own message, kept from ZipLibrary's first load attempt.
        return QStringLiteral("The zip library cannot be loaded: %1").arg(ZipLibrary::loadError());
    default: return QStringLiteral("Unknown unpack error %1.").arg(code);
    }
}

bool Unzip::maskMatches(const QString& mask, const QString& name)
{
    // Both sides are case-folded first, so "*.BIN" matches "fw.bin".
    const QString m = mask.toCaseFolded();
    const QString n = name.toCaseFolded();
    // Linear wildcard match: on a mismatch, let the last * swallow one more character.
    qsizetype mi = 0, ni = 0, star = -1, resume = 0;
    // Example with mask "*.bin" and name "fw.bin". The * sets star=0 and resume=0. The '.' then
    // fails against 'f' and 'w', and each failure restarts at mi=1 with ni one further on. From
    // ni=2, ".bin" matches, ending with ni=6 and mi=5.
    while (ni < n.size()) {
        if (mi < m.size() && m[mi] == u'*') {
            star = mi++;
            resume = ni;
        } else if (mi < m.size() && (m[mi] == u'?' || m[mi] == n[ni])) {
            ++mi;
            ++ni;
        } else if (star >= 0) {
            mi = star + 1;
            ni = ++resume;
        } else {
            return false;
        }
    }
    // Trailing stars match the empty rest, so "fw*" matches "fw".
    while (mi < m.size() && m[mi] == u'*')
        ++mi;
    return mi == m.size();
}
