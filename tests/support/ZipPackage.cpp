/*
 * Records entries and builds the archive only in bytes(): each entry goes into an in-memory libzip
 * archive, gets its compression, encryption or Unix mode, and then the closed archive's buffer is
 * read back.
 */
#include "support/ZipPackage.h"

#include "support/FileBytes.h"

#include <QFile>

#include <sys/stat.h>
#include <zip.h>

ZipPackage& ZipPackage::add(const QByteArray& name, const QByteArray& data, bool store)
{
    // Entries are only recorded here, so every bytes() call builds a fresh archive from them.
    entries_.push_back(Entry{name, data, Kind::File, store, nullptr});
    return *this;
}

ZipPackage& ZipPackage::addEncrypted(const QByteArray& name, const QByteArray& data, const char* password)
{
    entries_.push_back(Entry{name, data, Kind::File, false, password});
    return *this;
}

ZipPackage& ZipPackage::addDirectory(const QByteArray& name)
{
    entries_.push_back(Entry{name, {}, Kind::Directory, false, nullptr});
    return *this;
}

ZipPackage& ZipPackage::addSymlink(const QByteArray& name, const QByteArray& target)
{
    // Links are stored uncompressed, and the target text is the entry's data.
    entries_.push_back(Entry{name, target, Kind::Symlink, true, nullptr});
    return *this;
}

ZipPackage& ZipPackage::addUnixDirectory(const QByteArray& name)
{
    entries_.push_back(Entry{name, {}, Kind::UnixDirectory, true, nullptr});
    return *this;
}

QByteArray ZipPackage::bytes() const
{
    zip_error_t error;
    zip_error_init(&error);
    zip_source_t* target = zip_source_buffer_create(nullptr, 0, 0, &error);
    if (!target)
        return {};
    // The extra reference keeps the buffer alive after zip_close, so its bytes can be read back
    // below.
    zip_source_keep(target);
    zip_t* archive = zip_open_from_source(target, ZIP_TRUNCATE, &error);
    if (!archive) {
        zip_source_free(target);
        return {};
    }
    bool ok = true;
    for (const Entry& e : entries_) {
        if (e.kind == Kind::Directory) {
            ok = ok && zip_dir_add(archive, e.name.constData(), ZIP_FL_ENC_UTF_8) >= 0;
            continue;
        }
        // The source refers to the entry's bytes without copying them (freep is 0); entries_
        // outlives zip_close.
        zip_source_t* data = zip_source_buffer(archive, e.data.constData(), e.data.size(), 0);
        const zip_int64_t index = data ? zip_file_add(archive, e.name.constData(), data, ZIP_FL_ENC_UTF_8) : -1;
        if (index < 0) {
            // zip_file_add did not take the source, so it is freed here; a null source is
            // accepted.
            zip_source_free(data);
            ok = false;
            continue;
        }
        const auto i = static_cast<zip_uint64_t>(index);
        if (e.store)
            ok = ok && zip_set_file_compression(archive, i, ZIP_CM_STORE, 0) == 0;
        if (e.password)
            ok = ok && zip_file_set_encryption(archive, i, ZIP_EM_AES_256, e.password) == 0;
        if (e.kind == Kind::Symlink)
            ok = ok && zip_file_set_external_attributes(archive, i, 0, ZIP_OPSYS_UNIX, (S_IFLNK | 0777u) << 16) == 0;
        if (e.kind == Kind::UnixDirectory)
            ok = ok && zip_file_set_external_attributes(archive, i, 0, ZIP_OPSYS_UNIX, (S_IFDIR | 0755u) << 16) == 0;
    }
    if (!ok || zip_close(archive) != 0) {
        zip_discard(archive);
        zip_source_free(target);
        return {};
    }
    QByteArray result;
    if (zip_source_open(target) == 0) {
        // Seeking to the end gives the archive's length before it is read from the start.
        zip_source_seek(target, 0, SEEK_END);
        const zip_int64_t size = zip_source_tell(target);
        zip_source_seek(target, 0, SEEK_SET);
        if (size > 0) {
            result.resize(size);
            if (zip_source_read(target, result.data(), static_cast<zip_uint64_t>(size)) != size)
                result.clear();
        }
        zip_source_close(target);
    }
    zip_source_free(target);
    return result;
}

bool ZipPackage::writeTo(const QString& path) const
{
    const QByteArray data = bytes();
    // An empty result from bytes() means libzip failed, so nothing is written.
    return !data.isEmpty() && writeFile(path, data);
}

bool ZipPackage::writeFile(const QString& path, const QByteArray& bytes)
{
    return testenv::writeBytes(path, bytes);
}
