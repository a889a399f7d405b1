#include "platform/system/InstanceLock.h"

#include "platform/system/TempFolder.h"

#include <QFile>
#include <QFileInfo>
#include <atomic>
#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {
std::atomic<InstanceLock*> current{nullptr};

// A folder only this user can enter: a real folder (no link), the user's own, closed to group and others.
bool isPrivateFolder(const QByteArray& path)
{
    struct stat st {};
    if (lstat(path.constData(), &st) != 0)
        return false;
    return S_ISDIR(st.st_mode) && st.st_uid == geteuid() && (st.st_mode & 077) == 0;
}

QString userFolderIn(const QString& base)
{
    QByteArray path = QFile::encodeName(QFileInfo(base).absoluteFilePath());
    if (!path.endsWith('/'))
        path += '/';
    path += "nudo-lock-" + QByteArray::number(static_cast<qulonglong>(geteuid()));
    if (mkdir(path.constData(), 0700) != 0 && errno != EEXIST)
        return QString();
    // A folder someone else made under this name is never used.
    return isPrivateFolder(path) ? QFile::decodeName(path) : QString();
}

// A program name as a plain file name.
QString fileNameFor(const QString& name)
{
    QString out;
    for (QChar c : name)
        out += (c.isLetterOrNumber() || c == u'-' || c == u'_' || c == u'.') && c.unicode() < 128 ? c : QChar(u'_');
    if (out.isEmpty() || out.startsWith(u'.'))
        out.prepend(u'_');
    return out + QStringLiteral(".lock");
}
} // namespace

InstanceLock::InstanceLock(const QString& name, const QString& folder)
{
    const QString where = folder.isEmpty() ? defaultFolder() : folder;
    if (!where.isEmpty())
        path_ = where + QLatin1Char('/') + fileNameFor(name);
}

InstanceLock::~InstanceLock()
{
    release();
}

bool InstanceLock::acquire()
{
    if (fd_ >= 0)
        return true;
    if (path_.isEmpty())
        return true;
    const QByteArray path = QFile::encodeName(path_);
    const int fd = open(path.constData(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0)
        return true;
    if (flock(fd, LOCK_EX | LOCK_NB) != 0) {
        const bool held = errno == EWOULDBLOCK;
        close(fd);
        return !held;
    }
    fd_ = fd;
    return true;
}

void InstanceLock::release() noexcept
{
    if (fd_ < 0)
        return;
    // The file stays: removing it while another start waits to lock it would let two instances hold two files.
    close(fd_);
    fd_ = -1;
}

QString InstanceLock::defaultFolder()
{
    const QString runtime = qEnvironmentVariable("XDG_RUNTIME_DIR");
    if (!runtime.isEmpty() && QFileInfo(runtime).isAbsolute() && QFileInfo(runtime).isDir())
        return runtime;
    // Where the runs' private temporary folders are made.
    for (const QString& base : TempFolder::candidates()) {
        const QString folder = userFolderIn(base);
        if (!folder.isEmpty())
            return folder;
    }
    return QString();
}

void InstanceLock::install(InstanceLock* lock)
{
    current.store(lock, std::memory_order_release);
}

InstanceLock* InstanceLock::installed()
{
    return current.load(std::memory_order_acquire);
}
