/*
 * Creates a uniquely named firmware-XXXXXX folder under a parent folder and owns it until it is
 * destroyed. Removal opens the parent and deletes the folder by name, relative to descriptors, and
 * never follows links. Moving transfers ownership and empties the source, so only one object ever
 * removes the folder. filePath() finds a regular file in it by name, ignoring case.
 */
#include "platform/packages/ExtractionFolder.h"

#include "platform/base/ComError.h"

#include <QDir>
#include <QFile>

#include <cerrno>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

namespace {

// Deeper than anything an unpacked package makes; the limit only keeps a planted tree from exhausting descriptors.
constexpr int MaxDepth = 64;

// Removes the entry name of the folder open as parentFd. A folder is entered through a descriptor opened without
// following links, so a link is removed itself and never what it points to.
bool removeEntry(int parentFd, const char* name, int depth)
{
    // A link fails with ELOOP and a file with ENOTDIR; either one is then unlinked as an entry
    // itself. An entry that is already gone counts as removed.
    const int fd = ::openat(parentFd, name, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) {
        if (errno == ENOENT)
            return true;
        if (errno == ENOTDIR || errno == ELOOP)
            return ::unlinkat(parentFd, name, 0) == 0 || errno == ENOENT;
        return false;
    }
    // On success the DIR owns fd, and closedir() later closes it; on failure fd is closed here.
    DIR* dir = ::fdopendir(fd);
    if (!dir) {
        ::close(fd);
        return false;
    }
    // Names first, removal afterwards: a folder changed while it is read may skip entries.
    std::vector<std::string> names;
    while (const dirent* entry = ::readdir(dir)) {
        const std::string entryName(entry->d_name);
        if (entryName != "." && entryName != "..")
            names.push_back(entryName);
    }
    bool ok = true;
    for (const std::string& entryName : names) {
        struct stat st;
        // An entry that has vanished is fine; any other stat error marks a failure, but the
        // remaining entries are still removed.
        if (::fstatat(fd, entryName.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0) {
            ok = ok && errno == ENOENT;
            continue;
        }
        // ok comes last so the removal always runs, even after an earlier failure. A folder deeper
        // than MaxDepth is left in place and counts as a failure.
        if (S_ISDIR(st.st_mode))
            ok = (depth < MaxDepth && removeEntry(fd, entryName.c_str(), depth + 1)) && ok;
        else
            ok = (::unlinkat(fd, entryName.c_str(), 0) == 0 || errno == ENOENT) && ok;
    }
    ::closedir(dir);
    // Removing the folder itself fails while anything is left inside it.
    return (::unlinkat(parentFd, name, AT_REMOVEDIR) == 0 || errno == ENOENT) && ok;
}

} // namespace

ExtractionFolder::ExtractionFolder(const QString& parentFolder)
{
    // An empty parent and a failed mkdtemp raise the same error.
    if (parentFolder.isEmpty())
        throw ComError::standard(75, QStringLiteral("ExtractionFolder"));
    // mkdtemp replaces the XXXXXX in place, so pattern afterwards holds the created path.
    QByteArray pattern = QFile::encodeName(QDir::cleanPath(parentFolder) + QStringLiteral("/firmware-XXXXXX"));
    if (!::mkdtemp(pattern.data()))
        throw ComError::standard(75, QStringLiteral("ExtractionFolder"));
    path_ = QFile::decodeName(pattern);
    // The parent and the name are kept apart so remove() can open the parent and delete by name
    // relative to it.
    parent_ = QDir::cleanPath(parentFolder);
    name_ = path_.mid(path_.lastIndexOf(QLatin1Char('/')) + 1);
}

ExtractionFolder::~ExtractionFolder()
{
    remove();
}

// The source is left empty, so its destructor removes nothing.
ExtractionFolder::ExtractionFolder(ExtractionFolder&& other) noexcept
    : parent_(std::exchange(other.parent_, QString())), name_(std::exchange(other.name_, QString())),
      path_(std::exchange(other.path_, QString()))
{
}

ExtractionFolder& ExtractionFolder::operator=(ExtractionFolder&& other) noexcept
{
    if (this != &other) {
        // The folder this object already owns is removed before it takes over the other one.
        remove();
        parent_ = std::exchange(other.parent_, QString());
        name_ = std::exchange(other.name_, QString());
        path_ = std::exchange(other.path_, QString());
    }
    return *this;
}

QString ExtractionFolder::filePath(const QString& name) const
{
    if (path_.isEmpty() || name.isEmpty())
        return QString();
    // Only regular files are considered, hidden ones included, and links are excluded; an empty
    // name or an emptied object gives an empty result.
    const QStringList entries = QDir(path_).entryList(QDir::Files | QDir::Hidden | QDir::System | QDir::NoSymLinks);
    for (const QString& entry : entries) {
        if (entry.compare(name, Qt::CaseInsensitive) == 0)
            return path_ + QLatin1Char('/') + entry;
    }
    return QString();
}

bool ExtractionFolder::remove() noexcept
{
    // An object that was moved from or already removed has nothing to delete.
    if (path_.isEmpty())
        return true;
    bool ok = false;
    // The catch keeps the function noexcept even if a Qt conversion throws.
    try {
        const int parentFd = ::open(QFile::encodeName(parent_).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        if (parentFd >= 0) {
            ok = removeEntry(parentFd, QFile::encodeName(name_).constData(), 0);
            ::close(parentFd);
        }
    } catch (...) {
        ok = false;
    }
    // The fields are cleared even after a failure, so the destructor never tries the removal
    // again.
    parent_.clear();
    name_.clear();
    path_.clear();
    return ok;
}
