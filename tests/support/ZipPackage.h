#pragma once

#include <QByteArray>
#include <QString>
#include <vector>

// Builds zip archives in memory with libzip for the tests: firmware packages good and bad.
class ZipPackage {
public:
    enum class Kind { File, Directory, Symlink, UnixDirectory };

    // A file; stored uncompressed when store is set (so its bytes can be found and patched in the archive).
    ZipPackage& add(const QByteArray& name, const QByteArray& data, bool store = false);
    // A file encrypted with AES-256.
    ZipPackage& addEncrypted(const QByteArray& name, const QByteArray& data, const char* password);
    // A directory entry ("name/").
    ZipPackage& addDirectory(const QByteArray& name);
    // A Unix symbolic link whose data is the link's target.
    ZipPackage& addSymlink(const QByteArray& name, const QByteArray& target);
    // A plain-named entry that Unix attributes mark as a directory.
    ZipPackage& addUnixDirectory(const QByteArray& name);

    // The archive's bytes; an empty array when libzip refuses.
    QByteArray bytes() const;
    bool writeTo(const QString& path) const;
    static bool writeFile(const QString& path, const QByteArray& bytes);

private:
    struct Entry {
        QByteArray name;
        QByteArray data;
        Kind kind = Kind::File;
        bool store = false;
        const char* password = nullptr;
    };
    std::vector<Entry> entries_;
};
