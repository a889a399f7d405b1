/*
 * Answers questions about font files and installs or removes them, showing failures in message
 * boxes when asked. A permanent install compares the source with the copy in the fonts folder,
 * checks the source's kind, copies it into place through a temporary name, registers it with the
 * process and rescans the folder. A process-only install copies the file into a fresh private
 * folder instead. installedNamedFonts reads the installed fonts once per call and feeds the
 * lookups by name, family and style. A missing file can surface as error 53 rather than as a box.
 */
#include "Trelmo/FontFunctions.h"

#include "Trelmo/FontFileInfo.h"
#include "Trelmo/FontSystem.h"
#include "Trelmo/SessionManager.h"
#include "platform/base/ComError.h"
#include "platform/base/ReplacingFile.h"
#include "platform/system/MessageBoxService.h"
#include "platform/system/TempFolder.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringList>
#include <cerrno>
#include <fcntl.h>
#include <optional>
#include <sys/stat.h>
#include <unistd.h>

namespace {

const QString kBoxTitle = QStringLiteral("Trelmo");

// Nothing is shown when show is false. Each box has only the OK button and the title Trelmo.
void showBox(bool show, const QString& text)
{
    if (show)
        MessageBoxService::instance().show(text, MessageBoxService::OkOnly, kBoxTitle);
}

// A number as the runtime's Str writes it: a leading blank unless negative.
QString withSignBlank(int number)
{
    // Example: 2 gives " 2" and -2 gives "-2", so dllErrorText(2) reads DLL-Error followed by two
    // blanks and 2.
    return (number >= 0 ? QStringLiteral(" ") : QString()) + QString::number(number);
}

QString dllErrorText(int error)
{
    return QStringLiteral("DLL-Error ") + withSignBlank(error);
}

void showDllError(bool show, int error)
{
    showBox(show, dllErrorText(error));
}

[[noreturn]] void raiseFileNotFound()
{
    // Raises error 53 with the source FontFunctions, outside any library error wrapper; callers
    // that want a false answer catch ComError.
    throw ComError::standard(53, QStringLiteral("FontFunctions"));
}

// Folder (up to and including the last "/") and file name of a path.
void splitPath(const QString& path, QString& folder, QString& file)
{
    // Example: /fonts/a.ttf gives /fonts/ and a.ttf. A path without a slash gives an empty folder
    // and the whole path as the file name.
    const qsizetype slash = path.lastIndexOf(QLatin1Char('/'));
    folder = path.left(slash + 1);
    file = path.mid(slash + 1);
}

QDateTime modifiedTime(const QString& path)
{
    const QFileInfo info(path);
    if (!info.exists())
        raiseFileNotFound();
    return info.lastModified();
}

// A bitmap font's name: a Windows bitmap font's module description, else the face's family and sizes. None when
// the file is no bitmap font; a missing file is the caller's error.
std::optional<QString> bitmapFontName(const QString& path)
{
    // The file is read whole. A FONTRES marker decides on its own, even without a colon, in which
    // case the name is empty. Otherwise only a readable face that is not scalable counts.
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        raiseFileNotFound();
    if (const auto name = FontFileInfo::fontResourceName(file.readAll()))
        return name;
    const FontFileInfo info(path);
    if (!info.isValid() || info.scalable())
        return std::nullopt;
    return info.bitmapName();
}

// FreeType's "unknown file format", the answer for a readable file that is no font of the kind asked for.
constexpr int kNotThatKind = 2;

// Gives 0 for a readable, scalable TrueType face, FreeType's own number for a file it cannot read,
// and 2 for a readable font of another kind.
int trueTypeError(const FontFileInfo& info)
{
    if (!info.isValid())
        return info.error();
    return info.trueType() && info.scalable() ? 0 : kNotThatKind;
}

// Whether the file at path is a font of the kind asked for; when not, a box says why (bitmapRefusal for a bitmap
// font). A bitmap font file that cannot be read is the caller's error.
bool isFontOfKind(const QString& path, bool trueType, bool show, const QString& bitmapRefusal)
{
    // Only the bitmap check can raise: bitmapFontName raises error 53 for a file it cannot open.
    // On the TrueType path, an unreadable file shows its FreeType number instead.
    if (trueType) {
        if (const int error = trueTypeError(FontFileInfo(path))) {
            showBox(show, QStringLiteral("Error ") + withSignBlank(error));
            return false;
        }
    } else if (!bitmapFontName(path)) {
        showBox(show, bitmapRefusal);
        return false;
    }
    return true;
}

// An installed font with the names its file gives (a bitmap font's in FontName alone).
struct NamedFont {
    QString file;
    FONTINFO names;
};

// The installed TrueType and bitmap fonts, from one walk of the installed fonts, each file read once; a kind not
// asked for stays empty.
struct NamedFonts {
    std::vector<NamedFont> trueType;
    std::vector<NamedFont> bitmap;
};

NamedFonts installedNamedFonts(bool trueType, bool bitmap)
{
    NamedFonts lists;
    // Scalable fonts of any other format are skipped, and each TrueType file must also pass
    // trueTypeError. Fonts that are not scalable go to the bitmap test.
    for (const FontSystem::Font& font : FontSystem::installedFonts()) {
        if (font.scalable) {
            if (!trueType || font.format != QLatin1String("TrueType"))
                continue;
            const FontFileInfo info(font.file);
            if (trueTypeError(info) == 0)
                lists.trueType.push_back({font.file, FONTINFO{info.fullName(), info.family(), info.style()}});
        } else if (bitmap) {
            try {
                if (const auto name = bitmapFontName(font.file))
                    lists.bitmap.push_back({font.file, FONTINFO{*name, QString(), QString()}});
            } catch (const ComError&) {
                // listed but gone since: not installed any more
            }
        }
    }
    return lists;
}

// Copies source onto target through a new file beside the target, renamed over it only when complete, with the
// source's modification time (as a file copy keeps it). Answers 0 or the error number.
int copyThroughTemporaryName(const QString& source, const QString& target)
{
    // The source is opened and its times taken before the temporary file exists, so a missing
    // source leaves the target folder untouched.
    const QByteArray from = QFile::encodeName(source);
    const int in = ::open(from.constData(), O_RDONLY | O_CLOEXEC);
    if (in < 0)
        return errno;
    struct stat sourceStat {};
    if (::fstat(in, &sourceStat) != 0) {
        const int error = errno;
        ::close(in);
        return error;
    }
    QString folder, name;
    splitPath(target, folder, name);
    // The temporary name is the target's name with a leading dot, in the target's own folder.
    ReplacingFile out(target, folder + QLatin1Char('.') + name);
    int error = out.create();
    char buffer[65536];
    while (error == 0) {
        const ssize_t got = ::read(in, buffer, sizeof buffer);
        // A read interrupted by a signal is retried. A read of 0 bytes ends the copy, and a failed
        // read keeps its errno.
        if (got < 0 && errno == EINTR)
            continue;
        if (got <= 0) {
            error = got < 0 ? errno : 0;
            break;
        }
        error = out.write(buffer, got);
    }
    ::close(in);
    // Access and modification times come from the source's stat, so later time comparisons in
    // isNewerFontFile see the source's time on the installed copy.
    const struct timespec times[2] = {sourceStat.st_atim, sourceStat.st_mtim};
    if (error == 0 && ::futimens(out.fd(), times) != 0)
        error = errno;
    // The new file replaces the target, with mode 0644, only when nothing failed.
    return error != 0 ? error : out.commit(0644);
}

// A folder of its own in the run's private temporary folder, for one font installed for this process; empty, with
// the error number in error, when none can be made.
QString newProcessFontFolder(int& error)
{
    // mkdtemp replaces the six X characters with unique ones and creates the folder. The answer
    // ends with a slash so that a file name can be appended.
    QByteArray pattern = QFile::encodeName(TempFolder::run().path() + QStringLiteral("/font.XXXXXX"));
    if (!::mkdtemp(pattern.data())) {
        error = errno;
        return QString();
    }
    return QFile::decodeName(pattern) + QLatin1Char('/');
}

} // namespace

FontFunctions::FontFunctions() = default;

QUuid FontFunctions::classId()
{
    static const QUuid id = QUuid::fromString(u"{377D60F6-FBF7-4A18-8740-071A71294923}");
    return id;
}

QUuid FontFunctions::interfaceId()
{
    static const QUuid id = QUuid::fromString(u"{1274620F-DE39-45B6-BA4C-B6CA5B08021F}");
    return id;
}

bool FontFunctions::supportsInterface(const QUuid& iid) const
{
    return iid == interfaceId() || ComObject::supportsInterface(iid);
}

FontFunctions& FontFunctions::global()
{
    // Made once, on first use, with a reference held so its count never drops to zero during the
    // run.
    static FontFunctions* const shared = [] {
        auto* object = new FontFunctions();
        object->AddRef(); // never released: it serves the whole run
        return object;
    }();
    return *shared;
}

// A path that ends in a slash or backslash after trimming comes back unchanged, trailing blanks
// included. Otherwise trailing blanks are cut and a slash is appended: "fonts  " gives fonts/, and
// an empty path gives /.
QString FontFunctions::EnsureTrailingSlash(const QString& path)
{
    const QString trimmed = path.trimmed();
    if (trimmed.endsWith(QLatin1Char('/')) || trimmed.endsWith(QLatin1Char('\\')))
        return path;
    qsizetype end = path.size();
    while (end > 0 && path[end - 1] == QLatin1Char(' '))
        --end;
    return path.left(end) + QLatin1Char('/');
}

QString FontFunctions::GetRegFontsPath()
{
    return FontSystem::fontsFolder();
}

// Any ComError, such as error 53 for a missing file, answers false. On success the family and
// style are emptied, because a bitmap font gives only a name.
bool FontFunctions::GetBitmapFontInfo(const QString& strSourcePath, const QString& strFontFileName,
                                      FONTINFO& BitmapInfo, bool)
{
    try {
        const auto name = bitmapFontName(EnsureTrailingSlash(strSourcePath) + strFontFileName);
        if (!name)
            return false;
        BitmapInfo.FontName = *name;
        BitmapInfo.FontFamily.clear();
        BitmapInfo.FontStyle.clear();
        return true;
    } catch (const ComError&) {
        return false;
    }
}

// TTFInfo is left as it was on failure; the box shows FreeType's number, or 2.
bool FontFunctions::GetTTFontInfo(const QString& strSourcePath, const QString& strFontFileName, FONTINFO& TTFInfo,
                                  bool bolShowError)
{
    const FontFileInfo info(EnsureTrailingSlash(strSourcePath) + strFontFileName);
    if (const int error = trueTypeError(info)) {
        showBox(bolShowError, QStringLiteral("Error ") + withSignBlank(error));
        return false;
    }
    TTFInfo = FONTINFO{info.fullName(), info.family(), info.style()};
    return true;
}

// Tries TrueType first, then bitmap, on the folder and file from splitPath; answers empty when
// neither reading works.
QString FontFunctions::GetFontName(const QString& strSourceName)
{
    QString folder, file;
    splitPath(strSourceName, folder, file);
    FONTINFO info;
    if (GetTTFontInfo(folder, file, info) || GetBitmapFontInfo(folder, file, info))
        return info.FontName;
    return QString();
}

// Answers the full name of a readable TrueType font. When that name is empty or the file is not a
// TrueType font, GetFontName tries again, bitmap reading included.
QString FontFunctions::GetFontFriedlyName(const QString& FileNameTTF)
{
    const FontFileInfo info(FileNameTTF);
    const QString name = trueTypeError(info) == 0 ? info.fullName() : QString();
    return name.isEmpty() ? GetFontName(FileNameTTF) : name;
}

FontFunctions::InstalledFonts FontFunctions::GetInstalledTTFonts()
{
    InstalledFonts list;
    // Example: DejaVu Sans Bold is listed as DejaVu Sans Bold (TrueType), with its file.
    for (const NamedFont& font : installedNamedFonts(true, false).trueType)
        list.push_back({font.names.FontName + QStringLiteral(" (TrueType)"), font.file});
    return list;
}

FontFunctions::InstalledFonts FontFunctions::GetInstalledBitmapFonts()
{
    InstalledFonts list;
    for (const NamedFont& font : installedNamedFonts(false, true).bitmap)
        list.push_back({font.names.FontName, font.file});
    return list;
}

QString FontFunctions::FontFamilyname(const QString& sFaceName, QString& sStyle)
{
    // TrueType fonts match on the exact full name, bitmap fonts on a name that starts with
    // sFaceName. The last match wins, and bitmap fonts are checked after TrueType ones. Example:
    // Fixed matching Fixed 13,15 answers Fixed 13,15 with an empty style. Without a match, the
    // face name comes back and sStyle is unchanged.
    const NamedFonts fonts = installedNamedFonts(true, true);
    QString family;
    bool found = false;
    for (const NamedFont& font : fonts.trueType) {
        if (font.names.FontName == sFaceName) {
            family = font.names.FontFamily;
            sStyle = font.names.FontStyle;
            found = true;
        }
    }
    for (const NamedFont& font : fonts.bitmap) {
        if (font.names.FontName.startsWith(sFaceName)) {
            family = font.names.FontName;
            sStyle.clear();
            found = true;
        }
    }
    return found ? family : sFaceName;
}

QString FontFunctions::FontFilename(const QString& sFontName, QString& sFontStyle)
{
    // An empty sFontStyle takes the style of the family's first face, so only faces of that style
    // match after it. A bitmap font matches only while the style is still empty, that is, when no
    // TrueType family matched. Without a match, the answer is the last file whose family or name
    // fitted, or empty.
    const NamedFonts fonts = installedNamedFonts(true, true);
    QString match, candidate;
    bool found = false;
    for (const NamedFont& font : fonts.trueType) {
        if (font.names.FontFamily != sFontName)
            continue;
        candidate = font.file;
        if (sFontStyle.isEmpty())
            sFontStyle = font.names.FontStyle;
        if (sFontStyle == font.names.FontStyle) {
            match = font.file;
            found = true;
        }
    }
    for (const NamedFont& font : fonts.bitmap) {
        if (!font.names.FontName.startsWith(sFontName))
            continue;
        candidate = font.file;
        if (sFontStyle.isEmpty()) {
            match = font.file;
            found = true;
        }
    }
    return found ? match : candidate;
}

void FontFunctions::GetFontStylename(QString& sBold, QString& sItalic)
{
    QStringList styles;
    // The distinct TrueType styles, in the order they are first seen.
    for (const NamedFont& font : installedNamedFonts(true, false).trueType)
        if (!styles.contains(font.names.FontStyle))
            styles.append(font.names.FontStyle);
    for (const QString& style : styles) {
        const QStringList parts = style.trimmed().split(QLatin1Char(' '));
        // Looks for a style of two or more words whose first two words are both styles in their
        // own right. The last such style wins; without one, both arguments stay unchanged.
        // Example: the styles Bold, Italic and Bold Italic give Bold and Italic.
        if (parts.size() >= 2 && styles.contains(parts[0]) && styles.contains(parts[1])) {
            sBold = parts[0];
            sItalic = parts[1];
        }
    }
}

bool FontFunctions::isNewerFontFile(const QString& sourceFolder, const QString& sourceFile, const QString& targetFolder,
                                    const QString& targetFile)
{
    const QString source = EnsureTrailingSlash(sourceFolder) + sourceFile;
    const QString target = EnsureTrailingSlash(targetFolder) + targetFile;
    // A missing target counts as older, without looking at the source.
    if (!QFileInfo::exists(target))
        return true;
    if (!QFileInfo::exists(source))
        raiseFileNotFound();
    const std::optional<uint32_t> sourceVersion = FontFileInfo(source).revision();
    const std::optional<uint32_t> targetVersion = FontFileInfo(target).revision();
    // Revisions are 16.16 fixed point, so 0x00020000 (2.0) beats 0x00018000 (1.5). When only one
    // side has a revision, that side counts as newer; when neither has one, the modification times
    // decide.
    if (sourceVersion && targetVersion)
        return *sourceVersion > *targetVersion;
    if (sourceVersion || targetVersion)
        return sourceVersion.has_value();
    return modifiedTime(source) > modifiedTime(target);
}

int32_t FontFunctions::installPermanent(const QString& sourceFolder, const QString& fileName, bool show, bool trueType)
{
    const QString fonts = FontSystem::fontsFolder();
    const QString source = EnsureTrailingSlash(sourceFolder) + fileName;
    const QString target = fonts + fileName;
    // Bitmap fonts compare modification times only. A missing source with an existing target
    // raises error 53 from modifiedTime, and any error 53 raised in this method reaches the
    // caller.
    const bool newer = trueType ? isNewerFontFile(sourceFolder, fileName, fonts, fileName)
                                : !QFileInfo::exists(target) || modifiedTime(source) > modifiedTime(target);
    if (!newer)
        return NothingToDo;

    // Only a font of the kind asked for goes into the fonts folder.
    if (!isFontOfKind(source, trueType, show, dllErrorText(kNotThatKind)))
        return NotInstalled;

    // Any failure to make the fonts folder is shown as EACCES.
    if (!QDir().mkpath(fonts)) {
        showDllError(show, EACCES);
        return NotInstalled;
    }
    // The installed font stays as it is until the new one is complete.
    if (const int error = copyThroughTemporaryName(source, target)) {
        showDllError(show, error);
        return NotInstalled;
    }
    // A copy the process cannot load is reported as 2, but the file stays in the fonts folder.
    if (!FontSystem::addProcessFont(target)) {
        showDllError(show, kNotThatKind);
        return NotInstalled;
    }
    // A failed rescan shows DLL-Error with 0, yet the answer is still Installed.
    if (!FontSystem::rescanFolder(fonts))
        showDllError(show, 0);
    return Installed;
}

int32_t FontFunctions::installForProcess(const QString& sourceFolder, const QString& fileName, bool show, bool trueType)
{
    // A font already in the fonts folder gets the permanent install, which may update it; the
    // answer is NothingToDo whatever that install did.
    if (QFileInfo::exists(FontSystem::fontsFolder() + fileName)) {
        installPermanent(sourceFolder, fileName, show, trueType);
        return NothingToDo;
    }
    // The process uses a copy of its own, so the font stays usable whatever happens to the source.
    int error = 0;
    // Each call makes a new folder, so QFile::copy, which does not overwrite, never meets an
    // existing copy.
    const QString folder = newProcessFontFolder(error);
    if (folder.isEmpty()) {
        showDllError(show, error);
        return NotInstalled;
    }
    const QString source = EnsureTrailingSlash(sourceFolder) + fileName;
    const QString copy = folder + fileName;
    if (!QFile::copy(source, copy)) {
        // A source that is missing or no font is reported as such; otherwise the copy itself failed.
        if (isFontOfKind(source, trueType, show, dllErrorText(kNotThatKind)))
            showDllError(show, EIO);
        return NotInstalled;
    }
    // The copy is checked rather than the source, so the file loaded is the file that was checked.
    if (!isFontOfKind(copy, trueType, show, dllErrorText(kNotThatKind)))
        return NotInstalled;
    if (!FontSystem::addProcessFont(copy)) {
        showDllError(show, kNotThatKind);
        return NotInstalled;
    }
    return Installed;
}

bool FontFunctions::uninstall(const QString& fileName, QString& sourceFolder, bool show, bool trueType)
{
    // The folder used, with its trailing slash, is written back to the caller; an empty folder
    // means the fonts folder.
    sourceFolder = sourceFolder.isEmpty() ? FontSystem::fontsFolder() : EnsureTrailingSlash(sourceFolder);
    const QString path = sourceFolder + fileName;
    // A file that is not a font of the kind asked for is never deleted, and a missing bitmap font
    // file raises error 53.
    if (!isFontOfKind(path, trueType, show, QStringLiteral("Error removing font resource : ") + fileName))
        return false;
    // The process registration is dropped before the file is deleted, whatever the result of that
    // call.
    FontSystem::removeProcessFont(path);
    if (!QFile::remove(path)) {
        showBox(show, QStringLiteral("Error deleting font file : ") + path);
        return false;
    }
    // A failed rescan shows DLL-Error with 0, yet the answer is still true.
    if (!FontSystem::rescanFolder(sourceFolder))
        showDllError(show, 0);
    return true;
}

int32_t FontFunctions::InstallBitmapFont(const QString& strSourcePath, const QString& strFontFileName,
                                         bool bolShowError)
{
    return installPermanent(strSourcePath, strFontFileName, bolShowError, false);
}

int32_t FontFunctions::InstallTTFont(const QString& strSourcePath, const QString& strFontFileName, bool bolShowError)
{
    return installPermanent(strSourcePath, strFontFileName, bolShowError, true);
}

int32_t FontFunctions::InstallBitmapFontTemporary(const QString& strSourcePath, const QString& strFontFileName,
                                                  bool bolShowError)
{
    return installForProcess(strSourcePath, strFontFileName, bolShowError, false);
}

int32_t FontFunctions::InstallTTFontTemporary(const QString& strSourcePath, const QString& strFontFileName,
                                              bool bolShowError)
{
    return installForProcess(strSourcePath, strFontFileName, bolShowError, true);
}

bool FontFunctions::UnInstallBitmapFont(const QString& strFontFileName, QString& strSourcePath, bool bolShowError)
{
    return uninstall(strFontFileName, strSourcePath, bolShowError, false);
}

bool FontFunctions::UnInstallBitmapFont(const QString& strFontFileName)
{
    // Passes an empty folder, so the fonts folder is used; the folder chosen is not returned to
    // the caller.
    QString folder;
    return UnInstallBitmapFont(strFontFileName, folder);
}

bool FontFunctions::UnInstallTTFont(const QString& strFontFileName, QString& strSourcePath, bool bolShowError)
{
    return uninstall(strFontFileName, strSourcePath, bolShowError, true);
}

bool FontFunctions::UnInstallTTFont(const QString& strFontFileName)
{
    QString folder;
    return UnInstallTTFont(strFontFileName, folder);
}

void FontFunctions::ShutdownSystem(eShutDown eType)
{
    // Forced and unforced kinds end the session the same way, and shut down and power off both
    // power off.
    switch (eType) {
    case eShutDown::shtLogOff:
    case eShutDown::shtForceLogOff: SessionManager::instance().end(SessionManager::Action::LogOff); break;
    case eShutDown::shtShutDown:
    case eShutDown::shtForceShutDown:
    case eShutDown::shtPowerOff:
    case eShutDown::shtForcePowerOff: SessionManager::instance().end(SessionManager::Action::PowerOff); break;
    case eShutDown::shtReboot:
    case eShutDown::shtForceReboot: SessionManager::instance().end(SessionManager::Action::Reboot); break;
    }
}
