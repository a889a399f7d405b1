/*
 * Writes a replacement file through a temporary one. create() makes the file with mkostemp from
 * the prefix plus six random characters, and write() passes data to writeAll. commit() sets the
 * mode, syncs, closes and renames the file over the target. A failure in commit() and the
 * destructor both end in discard(), which closes the descriptor and unlinks the temporary file
 * while made_ says it exists.
 */
#include "platform/base/ReplacingFile.h"

#include <QFile>

#include <cerrno>
#include <cstdlib>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

ReplacingFile::ReplacingFile(const QString& target, const QString& temporaryPrefix)
    : target_(QFile::encodeName(target)), temporary_(QFile::encodeName(temporaryPrefix) + ".XXXXXX")
{
}

ReplacingFile::~ReplacingFile()
{
    discard();
}

int ReplacingFile::create()
{
    // mkostemp writes the random characters into temporary_'s own buffer, so the name that
    // commit() and discard() use afterwards is the file's real name.
    fd_ = ::mkostemp(temporary_.data(), O_CLOEXEC);
    if (fd_ < 0)
        return errno;
    made_ = true;
    return 0;
}

int ReplacingFile::write(const char* data, qsizetype size)
{
    return writeAll(fd_, data, size);
}

int ReplacingFile::writeAll(int fd, const char* data, qsizetype size)
{
    for (qsizetype done = 0; done < size;) {
        const ssize_t n = ::write(fd, data + done, static_cast<size_t>(size - done));
        if (n > 0)
            done += n;
        else if (n == 0)
            return EIO;
        else if (errno != EINTR)
            return errno;
    }
    return 0;
}

int ReplacingFile::commit(mode_t mode)
{
    int error = 0;
    if (::fchmod(fd_, mode) != 0 || ::fsync(fd_) != 0)
        error = errno;
    const int fd = fd_;
    // fd_ is cleared before close, so the discard() after a failed close does not close the same
    // number a second time.
    fd_ = -1;
    if (::close(fd) != 0 && error == 0)
        error = errno;
    if (error == 0 && ::rename(temporary_.constData(), target_.constData()) != 0)
        error = errno;
    if (error != 0) {
        discard();
        return error;
    }
    made_ = false;
    return 0;
}

void ReplacingFile::discard() noexcept
{
    if (fd_ >= 0)
        ::close(fd_);
    fd_ = -1;
    if (made_)
        ::unlink(temporary_.constData());
    made_ = false;
}
