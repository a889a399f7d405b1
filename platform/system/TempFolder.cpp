#include "platform/system/TempFolder.h"

#include "platform/base/ComError.h"

#include <QFile>
#include <QFileInfo>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <unistd.h>
#include <vector>

namespace {
constexpr int MaxDepth = 256;

// Removes the entry name of the open folder dirFd and, for a folder, all it holds. A symbolic link is removed as
// a link; folders are opened with O_NOFOLLOW, so a link put in place of a folder is never walked into.
void removeEntry(int dirFd, const char* name, int depth)
{
    if (unlinkat(dirFd, name, 0) == 0 || errno == ENOENT)
        return;
    if ((errno != EISDIR && errno != EPERM) || depth > MaxDepth)
        return;
    const int fd = openat(dirFd, name, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0)
        return;
    DIR* dir = fdopendir(fd);
    if (!dir) {
        close(fd);
        return;
    }
    // Names are gathered first: removing while reading a folder may skip entries.
    std::vector<std::string> names;
    while (const dirent* e = readdir(dir)) {
        if (std::strcmp(e->d_name, ".") != 0 && std::strcmp(e->d_name, "..") != 0)
            names.emplace_back(e->d_name);
    }
    for (const std::string& n : names)
        removeEntry(dirfd(dir), n.c_str(), depth + 1);
    closedir(dir);
    unlinkat(dirFd, name, AT_REMOVEDIR);
}

} // namespace

std::vector<QString> TempFolder::candidates()
{
    std::vector<QString> bases;
    for (const char* var : {"TEMP", "TMPDIR"}) {
        const QString value = qEnvironmentVariable(var);
        if (!value.isEmpty())
            bases.push_back(QFileInfo(value).absoluteFilePath());
    }
    bases.push_back(QStringLiteral("/tmp"));
    return bases;
}

TempFolder::~TempFolder()
{
    remove();
}

QString TempFolder::path()
{
    std::lock_guard lock(mutex_);
    if (path_.empty()) {
        for (const QString& base : candidates()) {
            QByteArray pattern = QFile::encodeName(base);
            if (!pattern.endsWith('/'))
                pattern += '/';
            pattern += "nudo-XXXXXX";
            // mkdtemp makes the folder with mode 0700 under a name nobody could have taken before.
            if (mkdtemp(pattern.data())) {
                path_ = pattern.toStdString();
                owner_ = getpid();
                break;
            }
        }
        if (path_.empty())
            throw ComError::standard(75, QStringLiteral("TempFolder"));
    }
    return QFile::decodeName(QByteArray::fromStdString(path_));
}

void TempFolder::remove() noexcept
{
    try {
        std::lock_guard lock(mutex_);
        if (path_.empty())
            return;
        if (owner_ == getpid()) {
            const size_t slash = path_.find_last_of('/');
            const std::string parent = slash == 0 ? std::string("/") : path_.substr(0, slash);
            const std::string name = path_.substr(slash + 1);
            const int parentFd = open(parent.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
            if (parentFd >= 0) {
                removeEntry(parentFd, name.c_str(), 0);
                close(parentFd);
            }
        }
        path_.clear();
        owner_ = 0;
    } catch (...) {
        // Leaving a temporary folder behind is better than ending the program on the way out.
    }
}

TempFolder& TempFolder::run()
{
    static TempFolder folder;
    return folder;
}
