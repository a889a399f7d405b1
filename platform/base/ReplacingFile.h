#pragma once

#include <QByteArray>
#include <QString>
#include <sys/types.h>

// A new file written under a temporary name beside its target and renamed over the target only once all of it
// is on disk, so that a failure at any step leaves the target as it was. Every step answers 0 or the errno of
// what failed; a file neither committed nor already removed is removed when the object goes.
class ReplacingFile {
public:
    // temporaryPrefix: the temporary file's path up to the random part (the target's own path, or a hidden name
    // beside it), in the target's folder so that the rename stays on one file system.
    ReplacingFile(const QString& target, const QString& temporaryPrefix);
    ~ReplacingFile();
    ReplacingFile(const ReplacingFile&) = delete;
    ReplacingFile& operator=(const ReplacingFile&) = delete;

    int create();
    // The open temporary file, for what the caller sets on it before commit(); -1 before create().
    int fd() const { return fd_; }
    int write(const char* data, qsizetype size);
    // Writes all of the bytes to an open file, going on after interruptions: 0, or the errno of the failure (EIO
    // for a write that took nothing).
    static int writeAll(int fd, const char* data, qsizetype size);
    // Gives the file mode, flushes it to disk, closes it and renames it over the target.
    int commit(mode_t mode);

private:
    void discard() noexcept;

    QByteArray target_;
    QByteArray temporary_;
    int fd_ = -1;
    bool made_ = false;
};
