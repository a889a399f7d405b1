#include "platform/registry/Registry.h"

#include "platform/base/Cp1252.h"
#include "platform/base/ReplacingFile.h"

#include <QDir>
#include <QFileInfo>
#include <QFile>
#include <QHash>
#include <QStringList>
#include <QUrl>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <functional>
#include <mutex>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

struct FileStamp {
    dev_t dev = 0;
    ino_t ino = 0;
    timespec mtime{};
    timespec ctime{};
    off_t size = -1;
    bool operator==(const FileStamp& o) const
    {
        return dev == o.dev && ino == o.ino && mtime.tv_sec == o.mtime.tv_sec && mtime.tv_nsec == o.mtime.tv_nsec &&
               ctime.tv_sec == o.ctime.tv_sec && ctime.tv_nsec == o.ctime.tv_nsec && size == o.size;
    }
};

struct Hive {
    Hive(HKEY hive, const char* file) : id(hive), fileName(file) {}
    HKEY id;
    const char* fileName;
    // The file as last read or written, kept while the file is the same one, unchanged (the stamp): every change
    // is written through a new file renamed over the old, so another writer's change always shows in the stamp.
    RegistryNode tree;
    bool loaded = false;
    FileStamp stamp;
    // The file exists but could not be read: reads see an empty hive, writes are refused (this code).
    int32_t readError = ERROR_SUCCESS;
    bool readErrorLogged = false;
    // The file as read held lines that were dropped; its text is kept beside it before the first rewrite.
    bool damaged = false;
    QByteArray damagedText;
};

struct Handle {
    HKEY hive;
    QStringList path;
};

struct Mount {
    HKEY hive;
    QStringList path;
    std::shared_ptr<RegistryOverlay> overlay;
};

struct State {
    std::recursive_mutex mutex;
    QString rootOverride;
    QString loadedRoot;
    Hive hives[3] = {{HKEY_CLASSES_ROOT, "HKEY_CLASSES_ROOT.reg"},
                     {HKEY_CURRENT_USER, "HKEY_CURRENT_USER.reg"},
                     {HKEY_LOCAL_MACHINE, "HKEY_LOCAL_MACHINE.reg"}};
    QHash<HKEY, Handle> handles;
    HKEY nextHandle = 0x100;
    std::vector<Mount> mounts;
};

State& state()
{
    static State s;
    return s;
}

QStringList splitPath(const QString& path)
{
    return path.split(QLatin1Char('\\'), Qt::SkipEmptyParts);
}

bool samePrefix(const QStringList& prefix, const QStringList& path)
{
    if (prefix.size() > path.size())
        return false;
    for (qsizetype i = 0; i < prefix.size(); ++i)
        if (prefix[i].compare(path[i], Qt::CaseInsensitive) != 0)
            return false;
    return true;
}

Hive* hiveOf(HKEY id)
{
    for (Hive& h : state().hives)
        if (h.id == id)
            return &h;
    return nullptr;
}

QString hiveFile(const Hive& h)
{
    return Registry::root() + QLatin1Char('/') + QLatin1String(h.fileName);
}

FileStamp stampOf(const QString& file)
{
    FileStamp s;
    struct stat st {};
    if (::stat(QFile::encodeName(file).constData(), &st) == 0) {
        s.dev = st.st_dev;
        s.ino = st.st_ino;
        s.mtime = st.st_mtim;
        s.ctime = st.st_ctim;
        s.size = st.st_size;
    }
    return s;
}

QByteArray encodeName(const QString& name)
{
    return QUrl::toPercentEncoding(name);
}
QString decodeName(const QByteArray& text)
{
    return QUrl::fromPercentEncoding(text);
}

void writeNode(QByteArray& out, const RegistryNode& node, const QByteArray& path)
{
    out += '[' + path + "]\n";
    for (const RegistryValue& v : node.values)
        out += encodeName(v.name) + '=' + QByteArray::number(v.type) + ':' + v.data.toHex() + '\n';
    for (const RegistryNode& k : node.subkeys)
        writeNode(out, k, path.isEmpty() ? encodeName(k.name) : path + '\\' + encodeName(k.name));
}

int32_t resultOf(int error)
{
    return error == EACCES || error == EPERM ? ERROR_ACCESS_DENIED : ERROR_READ_FAULT;
}

// The whole file; false with errno set when it cannot be read (a missing file reads as empty).
bool readWhole(const QString& file, QByteArray& text, bool& exists)
{
    text.clear();
    exists = true;
    const int fd = ::open(QFile::encodeName(file).constData(), O_RDONLY | O_CLOEXEC | O_NOCTTY);
    if (fd < 0) {
        exists = errno != ENOENT;
        return !exists;
    }
    char buffer[65536];
    for (;;) {
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0) {
            const int error = errno;
            ::close(fd);
            errno = error;
            return false;
        }
        if (n == 0)
            break;
        text.append(buffer, n);
    }
    ::close(fd);
    return true;
}

void refresh(Hive& h)
{
    State& s = state();
    const QString root = Registry::root();
    if (s.loadedRoot != root) {
        for (Hive& each : s.hives) {
            each.loaded = false;
            each.readErrorLogged = false;
        }
        s.loadedRoot = root;
    }
    const QString file = hiveFile(h);
    const FileStamp now = stampOf(file);
    if (h.loaded && now == h.stamp)
        return;
    QByteArray text;
    bool exists = false;
    h.tree = RegistryNode{};
    h.damaged = false;
    h.damagedText.clear();
    h.readError = ERROR_SUCCESS;
    if (readWhole(file, text, exists)) {
        h.tree = Registry::parseHive(text, &h.damaged);
        if (h.damaged)
            h.damagedText = text;
        h.readErrorLogged = false;
    } else {
        // Taken for empty, the next change would write itself alone over every setting the file holds.
        h.readError = resultOf(errno);
        if (!h.readErrorLogged)
            qWarning("Registry: cannot read %s: %s", qPrintable(file), std::strerror(errno));
        h.readErrorLogged = true;
    }
    h.stamp = now;
    h.loaded = true;
}

// Writes text to file through a temporary file beside it, renamed over it when complete. The new file keeps
// the owner, group and mode of the one it replaces (as far as this user may set them); a new file gets the
// folder's owner and mode 0600, so a store written by another user (the superuser) stays its owner's.
bool replaceFile(const QString& file, const QByteArray& text)
{
    const QByteArray target = QFile::encodeName(file);
    const QByteArray folder = QFile::encodeName(QFileInfo(file).absolutePath());
    struct stat old {};
    const bool exists = ::stat(target.constData(), &old) == 0;
    struct stat dir {};
    if (!exists && ::stat(folder.constData(), &dir) != 0)
        return false;
    ReplacingFile out(file, file);
    if (out.create() != 0 || out.write(text.constData(), text.size()) != 0)
        return false;
    // Not permitted (an ordinary user cannot give files away): the mode is still kept.
    if (exists)
        (void)!::fchown(out.fd(), old.st_uid, old.st_gid);
    else if (dir.st_uid != ::geteuid() || dir.st_gid != ::getegid())
        (void)!::fchown(out.fd(), dir.st_uid, dir.st_gid);
    return out.commit(exists ? (old.st_mode & 07777) : 0600) == 0;
}

// Holds the store's lock file for one change, so changes from two programs are applied one after the other.
// A change made without it could undo another program's, so a lock that cannot be had fails the change.
class StoreLock {
public:
    StoreLock()
    {
        const QString root = Registry::root();
        QDir().mkpath(root);
        fd_ = ::open(QFile::encodeName(root + QStringLiteral("/.lock")).constData(),
                     O_RDONLY | O_CREAT | O_CLOEXEC | O_NOFOLLOW | O_NOCTTY, 0600);
        if (fd_ < 0)
            return;
        // Made by another user (the superuser) in this store: handed to the store's owner, who must open it too.
        struct stat lock {};
        struct stat dir {};
        if (::fstat(fd_, &lock) == 0 && ::stat(QFile::encodeName(root).constData(), &dir) == 0 &&
            (lock.st_uid != dir.st_uid || lock.st_gid != dir.st_gid))
            (void)!::fchown(fd_, dir.st_uid, dir.st_gid);
        while (::flock(fd_, LOCK_EX) != 0) {
            if (errno != EINTR) {
                ::close(fd_);
                fd_ = -1;
                return;
            }
        }
    }
    bool held() const { return fd_ >= 0; }
    ~StoreLock()
    {
        if (fd_ >= 0)
            ::close(fd_);
    }
    StoreLock(const StoreLock&) = delete;
    StoreLock& operator=(const StoreLock&) = delete;

private:
    int fd_ = -1;
};

// What a change returns when it found the store as it would leave it: the file is not written again.
constexpr int32_t kUnchanged = -1;

// Applies change to the freshest copy of the hive and writes it back; the change answers a result code or
// kUnchanged, and changes nothing when it answers an error. The copy kept is used unless the file changed since it
// was read.
int32_t mutate(HKEY hiveId, const std::function<int32_t(RegistryNode&)>& change)
{
    Hive* h = hiveOf(hiveId);
    if (!h)
        return ERROR_INVALID_HANDLE;
    StoreLock lock;
    if (!lock.held()) {
        qWarning("Registry: cannot lock %s: %s", qPrintable(Registry::root()), std::strerror(errno));
        return ERROR_LOCK_VIOLATION;
    }
    refresh(*h);
    if (h->readError != ERROR_SUCCESS)
        return h->readError;
    const int32_t rc = change(h->tree);
    if (rc == kUnchanged)
        return ERROR_SUCCESS;
    if (rc != ERROR_SUCCESS)
        return rc;
    QByteArray text = "NudoRegistry 1\n";
    writeNode(text, h->tree, QByteArray());
    // The tree now holds a change the file may not: whatever happens below, the next access reads the file.
    h->loaded = false;
    // The lines the rewrite drops are kept once, beside the hive, for whoever wants to see what was lost.
    if (h->damaged && !replaceFile(hiveFile(*h) + QStringLiteral(".damaged"), h->damagedText))
        return ERROR_WRITE_FAULT;
    if (!replaceFile(hiveFile(*h), text))
        return ERROR_WRITE_FAULT;
    h->damaged = false;
    h->damagedText.clear();
    h->stamp = stampOf(hiveFile(*h));
    h->loaded = true;
    return ERROR_SUCCESS;
}

RegistryNode* navigate(RegistryNode& tree, const QStringList& path)
{
    RegistryNode* node = &tree;
    for (const QString& part : path) {
        node = node->findSubkey(part);
        if (!node)
            return nullptr;
    }
    return node;
}

// What a key looks like to a reader: stored keys, overlays mounted at or above it, and the parents of mounts.
// A stored key is looked at in place (valid until the hive is next read or changed); overlays and keys that
// show mounts below them are copies.
struct View {
    const RegistryNode* stored = nullptr;
    RegistryNode own;
    bool exists = false;
    bool readOnly = false;
    const RegistryNode& node() const { return stored ? *stored : own; }
};

View viewOf(HKEY hiveId, const QStringList& path)
{
    View v;
    State& s = state();
    for (const Mount& m : s.mounts) {
        if (m.hive == hiveId && samePrefix(m.path, path)) {
            RegistryNode snap = m.overlay->snapshot();
            const RegistryNode* n = navigate(snap, path.mid(m.path.size()));
            v.readOnly = true;
            if (n) {
                v.own = *n;
                v.exists = true;
            }
            return v;
        }
    }
    Hive* h = hiveOf(hiveId);
    refresh(*h);
    const RegistryNode* stored = navigate(h->tree, path);
    v.stored = stored;
    v.exists = stored || path.isEmpty();
    for (const Mount& m : s.mounts) {
        if (m.hive == hiveId && m.path.size() > path.size() && samePrefix(path, m.path)) {
            if (v.stored) {
                v.own = *v.stored;
                v.stored = nullptr;
            }
            v.exists = true;
            v.own.subkey(m.path[path.size()]);
        }
    }
    return v;
}

bool resolve(HKEY key, Handle& out)
{
    if (hiveOf(key)) {
        out = Handle{key, {}};
        return true;
    }
    auto it = state().handles.find(key);
    if (it == state().handles.end())
        return false;
    out = it.value();
    return true;
}

HKEY newHandle(const Handle& h)
{
    State& s = state();
    HKEY id = s.nextHandle;
    s.nextHandle += 4;
    if (s.nextHandle <= 0 || s.nextHandle >= 0x70000000)
        s.nextHandle = 0x100;
    s.handles.insert(id, h);
    return id;
}

// What the key behind an open handle looks like now; an error code when the handle or its key is gone.
int32_t viewOfHandle(HKEY key, View& view)
{
    Handle h;
    if (!resolve(key, h))
        return ERROR_INVALID_HANDLE;
    view = viewOf(h.hive, h.path);
    return view.exists ? ERROR_SUCCESS : ERROR_KEY_DELETED;
}

// Applies change to the stored key behind an open handle; overlays are read-only.
int32_t changeKey(HKEY key, const std::function<int32_t(RegistryNode&)>& change)
{
    std::lock_guard lock(state().mutex);
    Handle h;
    if (!resolve(key, h))
        return ERROR_INVALID_HANDLE;
    if (viewOf(h.hive, h.path).readOnly)
        return ERROR_ACCESS_DENIED;
    return mutate(h.hive, [&](RegistryNode& tree) {
        RegistryNode* node = navigate(tree, h.path);
        return node ? change(*node) : ERROR_KEY_DELETED;
    });
}

} // namespace

namespace {
bool isHexText(const QByteArray& text)
{
    if (text.size() % 2 != 0)
        return false;
    for (char c : text)
        if (!std::isxdigit(static_cast<unsigned char>(c)))
            return false;
    return true;
}
} // namespace

RegistryNode Registry::parseHive(const QByteArray& text, bool* damaged)
{
    RegistryNode tree;
    RegistryNode* current = &tree;
    bool bad = false;
    bool first = true;
    for (const QByteArray& raw : text.split('\n')) {
        const QByteArray line = raw.trimmed();
        const bool header = first && line.startsWith("NudoRegistry ");
        first = false;
        if (line.isEmpty() || header)
            continue;
        if (line.startsWith('[')) {
            if (!line.endsWith(']')) {
                // A key line cut short: its values belong to no key we know, and must not land under the previous.
                current = nullptr;
                bad = true;
                continue;
            }
            current = &tree;
            for (const QByteArray& part : line.mid(1, line.size() - 2).split('\\'))
                if (!part.isEmpty())
                    current = &current->subkey(decodeName(part));
            continue;
        }
        const qsizetype eq = line.indexOf('=');
        const qsizetype colon = line.indexOf(':', eq + 1);
        bool ok = eq >= 0 && colon >= 0;
        const int32_t type = ok ? line.mid(eq + 1, colon - eq - 1).toInt(&ok) : 0;
        const QByteArray hex = line.mid(colon + 1);
        if (!ok || !isHexText(hex)) {
            bad = true; // skipped rather than losing the rest of the hive
            continue;
        }
        if (current)
            current->setValue(decodeName(line.left(eq)), type, QByteArray::fromHex(hex));
    }
    if (damaged)
        *damaged = bad;
    return tree;
}

void Registry::setRoot(const QString& folder)
{
    std::lock_guard lock(state().mutex);
    state().rootOverride = folder;
}

QString Registry::root()
{
    if (!state().rootOverride.isEmpty())
        return state().rootOverride;
    const QString env = qEnvironmentVariable("NUDO_REGISTRY_DIR");
    if (!env.isEmpty())
        return env;
    QString config = qEnvironmentVariable("XDG_CONFIG_HOME");
    if (config.isEmpty())
        config = QDir::homePath() + QStringLiteral("/.config");
    return config + QStringLiteral("/nudo/registry");
}

void Registry::mount(HKEY hive, const QString& path, std::shared_ptr<RegistryOverlay> overlay)
{
    std::lock_guard lock(state().mutex);
    unmount(hive, path);
    state().mounts.push_back(Mount{hive, splitPath(path), std::move(overlay)});
}

void Registry::unmount(HKEY hive, const QString& path)
{
    std::lock_guard lock(state().mutex);
    const QStringList parts = splitPath(path);
    auto& mounts = state().mounts;
    mounts.erase(std::remove_if(mounts.begin(), mounts.end(),
                                [&](const Mount& m) {
                                    return m.hive == hive && m.path.size() == parts.size() && samePrefix(m.path, parts);
                                }),
                 mounts.end());
}

int32_t Registry::OpenKey(HKEY key, const QString& subKey, HKEY& result)
{
    std::lock_guard lock(state().mutex);
    Handle base;
    if (!resolve(key, base))
        return ERROR_INVALID_HANDLE;
    Handle h{base.hive, base.path + splitPath(subKey)};
    if (!viewOf(h.hive, h.path).exists)
        return ERROR_FILE_NOT_FOUND;
    result = newHandle(h);
    return ERROR_SUCCESS;
}

int32_t Registry::CreateKey(HKEY key, const QString& subKey, HKEY& result)
{
    std::lock_guard lock(state().mutex);
    Handle base;
    if (!resolve(key, base))
        return ERROR_INVALID_HANDLE;
    Handle h{base.hive, base.path + splitPath(subKey)};
    const View v = viewOf(h.hive, h.path);
    if (v.readOnly) {
        if (!v.exists)
            return ERROR_ACCESS_DENIED;
    } else if (!navigate(hiveOf(h.hive)->tree, h.path)) {
        const int32_t rc = mutate(h.hive, [&](RegistryNode& tree) {
            RegistryNode* node = &tree;
            for (const QString& part : h.path)
                node = &node->subkey(part);
            return ERROR_SUCCESS;
        });
        if (rc != ERROR_SUCCESS)
            return rc;
    }
    result = newHandle(h);
    return ERROR_SUCCESS;
}

int32_t Registry::CloseKey(HKEY key)
{
    std::lock_guard lock(state().mutex);
    if (hiveOf(key))
        return ERROR_SUCCESS;
    return state().handles.remove(key) ? ERROR_SUCCESS : ERROR_INVALID_HANDLE;
}

int32_t Registry::EnumKey(HKEY key, int32_t index, QString& name)
{
    std::lock_guard lock(state().mutex);
    View v;
    if (const int32_t rc = viewOfHandle(key, v); rc != ERROR_SUCCESS)
        return rc;
    QStringList names;
    for (const RegistryNode& k : v.node().subkeys)
        names << k.name;
    std::sort(names.begin(), names.end(),
              [](const QString& a, const QString& b) { return a.compare(b, Qt::CaseInsensitive) < 0; });
    if (index < 0 || index >= names.size())
        return ERROR_NO_MORE_ITEMS;
    name = names[index];
    return ERROR_SUCCESS;
}

int32_t Registry::EnumValue(HKEY key, int32_t index, QString& name)
{
    std::lock_guard lock(state().mutex);
    View v;
    if (const int32_t rc = viewOfHandle(key, v); rc != ERROR_SUCCESS)
        return rc;
    if (index < 0 || static_cast<size_t>(index) >= v.node().values.size())
        return ERROR_NO_MORE_ITEMS;
    name = v.node().values[static_cast<size_t>(index)].name;
    return ERROR_SUCCESS;
}

int32_t Registry::QueryValue(HKEY key, const QString& valueName, int32_t* type, QByteArray* data)
{
    std::lock_guard lock(state().mutex);
    View v;
    if (const int32_t rc = viewOfHandle(key, v); rc != ERROR_SUCCESS)
        return rc;
    const RegistryValue* value = v.node().findValue(valueName);
    if (!value)
        return ERROR_FILE_NOT_FOUND;
    if (type)
        *type = value->type;
    if (data)
        *data = value->data;
    return ERROR_SUCCESS;
}

int32_t Registry::SetValue(HKEY key, const QString& valueName, int32_t type, const QByteArray& data)
{
    return changeKey(key, [&](RegistryNode& node) {
        // Programs save their settings again at every start; the same value is not written again.
        if (const RegistryValue* had = node.findValue(valueName); had && had->type == type && had->data == data)
            return kUnchanged;
        node.setValue(valueName, type, data);
        return ERROR_SUCCESS;
    });
}

int32_t Registry::DeleteValue(HKEY key, const QString& valueName)
{
    return changeKey(
        key, [&](RegistryNode& node) { return node.removeValue(valueName) ? ERROR_SUCCESS : ERROR_FILE_NOT_FOUND; });
}

int32_t Registry::DeleteKey(HKEY key, const QString& subKey)
{
    std::lock_guard lock(state().mutex);
    Handle h;
    if (!resolve(key, h))
        return ERROR_INVALID_HANDLE;
    const QStringList path = h.path + splitPath(subKey);
    if (path.isEmpty())
        return ERROR_ACCESS_DENIED;
    const View v = viewOf(h.hive, path);
    if (v.readOnly)
        return ERROR_ACCESS_DENIED;
    if (!v.exists)
        return ERROR_FILE_NOT_FOUND;
    if (!v.node().subkeys.empty())
        return ERROR_ACCESS_DENIED;
    return mutate(h.hive, [&](RegistryNode& tree) {
        RegistryNode* parent = navigate(tree, path.mid(0, path.size() - 1));
        return parent && parent->removeSubkey(path.last()) ? ERROR_SUCCESS : ERROR_FILE_NOT_FOUND;
    });
}

QString Registry::readString(HKEY root, const QString& path, const QString& valueName)
{
    HKEY key = 0;
    if (OpenKey(root, path, key) != ERROR_SUCCESS)
        return QString();
    int32_t type = 0;
    QByteArray data;
    const int32_t rc = QueryValue(key, valueName, &type, &data);
    CloseKey(key);
    if (rc != ERROR_SUCCESS || type != REG_SZ)
        return QString();
    return Cp1252::decodeToNul(data);
}

bool Registry::writeString(HKEY root, const QString& path, const QString& valueName, const QString& value)
{
    HKEY key = 0;
    if (CreateKey(root, path, key) != ERROR_SUCCESS)
        return false;
    const int32_t rc = SetValue(key, valueName, REG_SZ, Cp1252::encodeWithNul(value));
    CloseKey(key);
    return rc == ERROR_SUCCESS;
}

bool Registry::deleteTree(HKEY root, const QString& path)
{
    std::lock_guard lock(state().mutex);
    Handle base;
    if (!resolve(root, base))
        return false;
    const QStringList full = base.path + splitPath(path);
    if (full.isEmpty() || viewOf(base.hive, full).readOnly)
        return false;
    return mutate(base.hive, [&](RegistryNode& tree) {
               RegistryNode* parent = navigate(tree, full.mid(0, full.size() - 1));
               return parent && parent->removeSubkey(full.last()) ? ERROR_SUCCESS : ERROR_FILE_NOT_FOUND;
           }) == ERROR_SUCCESS;
}
