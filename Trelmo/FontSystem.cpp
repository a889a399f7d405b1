/*
 * Answers font questions through fontconfig: where the user's fonts folder is, which font files a
 * freshly loaded configuration lists, and which files this process alone was told about. Listing
 * and rescanning each load their own configuration and destroy it before returning. The
 * process-font list is a function-local static guarded by one mutex; it mirrors the application
 * fonts added to the current configuration, and removal rebuilds that set from the list.
 */
#include "Trelmo/FontSystem.h"

#include "platform/raster/FontCatalog.h"

#include <QDir>
#include <QFile>
#include <QSet>
#include <fontconfig/fontconfig.h>
#include <mutex>

namespace {

// Held across both the fontconfig call and the list change so that the two stay in step between
// threads.
std::mutex g_processFontsMutex;
QStringList& processFontList()
{
    static QStringList fonts;
    return fonts;
}

QByteArray fcPath(const QString& path)
{
    return QFile::encodeName(path);
}

const FcChar8* fcText(const QByteArray& bytes)
{
    return reinterpret_cast<const FcChar8*>(bytes.constData());
}

} // namespace

QString FontSystem::fontsFolder()
{
    const QString dataHome = qEnvironmentVariable("XDG_DATA_HOME");
    QString base = !dataHome.isEmpty() && QDir::isAbsolutePath(dataHome)
                       ? dataHome
                       : QDir::homePath() + QStringLiteral("/.local/share");
    // Trailing slashes are dropped before "/fonts/" is added, but a lone "/" is kept:
    // XDG_DATA_HOME "/data//" gives "/data/fonts/", while "/" gives "//fonts/".
    while (base.endsWith(QLatin1Char('/')) && base.size() > 1)
        base.chop(1);
    return base + QStringLiteral("/fonts/");
}

std::vector<FontSystem::Font> FontSystem::installedFonts()
{
    std::vector<Font> fonts;
    FcConfig* config = FontCatalog::loadConfiguration(QString(), true);
    if (!config)
        return fonts;
    FcPattern* pattern = FcPatternCreate();
    FcObjectSet* objects = FcObjectSetBuild(FC_FILE, FC_INDEX, FC_SCALABLE, FC_FONTFORMAT, static_cast<char*>(nullptr));
    // A failed pattern or object set leaves set null, so the loop is skipped and an empty list
    // comes back.
    FcFontSet* set = pattern && objects ? FcFontList(config, pattern, objects) : nullptr;
    QSet<QString> seen;
    for (int i = 0; set && i < set->nfont; ++i) {
        FcPattern* font = set->fonts[i];
        const QString file = FontCatalog::fcString(font, FC_FILE);
        // fontconfig lists one pattern per face; the later faces of a collection share its file
        // and are skipped here.
        if (file.isEmpty() || seen.contains(file))
            continue;
        seen.insert(file);
        fonts.push_back(Font{file, FontCatalog::isScalable(font), FontCatalog::fcString(font, FC_FONTFORMAT)});
    }
    if (set)
        FcFontSetDestroy(set);
    if (objects)
        FcObjectSetDestroy(objects);
    if (pattern)
        FcPatternDestroy(pattern);
    FcConfigDestroy(config);
    return fonts;
}

bool FontSystem::rescanFolder(const QString& folder)
{
    FcConfig* config = FontCatalog::loadConfiguration(QString(), false);
    if (!config)
        return false;
    const QByteArray path = fcPath(folder);
    // Scanned afresh and written back, whether or not the folder had a cache before.
    FcCache* cache = FcDirCacheRead(fcText(path), FcTrue, config);
    if (cache)
        FcDirCacheUnload(cache);
    FcConfigDestroy(config);
    const bool ok = cache != nullptr;
    return ok;
}

bool FontSystem::addProcessFont(const QString& file)
{
    std::lock_guard lock(g_processFontsMutex);
    const QByteArray path = fcPath(file);
    // A null configuration means fontconfig's current one; on failure the list is left as it was.
    if (!FcConfigAppFontAddFile(nullptr, fcText(path)))
        return false;
    if (!processFontList().contains(file))
        processFontList().append(file);
    return true;
}

bool FontSystem::removeProcessFont(const QString& file)
{
    std::lock_guard lock(g_processFontsMutex);
    QStringList& fonts = processFontList();
    // removeAll returns how many entries matched; zero means the file is not in the list.
    if (!fonts.removeAll(file))
        return false;
    // fontconfig forgets application fonts only all at once; the others are told again.
    FcConfigAppFontClear(nullptr);
    QStringList kept;
    for (const QString& other : fonts) {
        const QByteArray path = fcPath(other);
        if (FcConfigAppFontAddFile(nullptr, fcText(path)))
            kept.append(other);
    }
    // A file that fontconfig no longer takes on re-adding is dropped from the list as well.
    fonts = kept;
    return true;
}

QStringList FontSystem::processFonts()
{
    std::lock_guard lock(g_processFontsMutex);
    return processFontList();
}
