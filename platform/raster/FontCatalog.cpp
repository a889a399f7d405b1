/*
 * Finds and opens fonts through fontconfig and FreeType. Each FontCatalog owns one fontconfig
 * configuration and one FreeType library in its Data. system() builds the shared catalog from the
 * default configuration, fromConfigFile builds one from a given file, and current() returns
 * whatever setCurrent installed, else the system catalog. match turns a family, weight and slant
 * into a font file and face index, plus two flags telling whether the face is lighter than a bold
 * request or upright for an italic one, and caches each answer. fileBytes keeps the most recent
 * font files mapped or read into memory.
 */
#include "platform/raster/FontCatalog.h"

#include "platform/base/Cp1252.h"

#include <fontconfig/fontconfig.h>
#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_DRIVER_H
#include FT_MODULE_H
#include FT_SFNT_NAMES_H
#include FT_TRUETYPE_IDS_H
#include FT_TRUETYPE_TABLES_H

#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <algorithm>
#include <cstring>
#include <list>
#include <map>
#include <mutex>
#include <tuple>

// The QFile stays open while mapped because Qt unmaps on close. path, fileSize and modified decide
// whether a later request may reuse these bytes.
struct FontCatalog::MappedFile : FontCatalog::FileBytes {
    QString path;
    qint64 fileSize = -1;
    QDateTime modified;
    QFile file;
    QByteArray copy; // when the file cannot be mapped
};

// Owns the configuration and the FreeType library and releases both in its destructor; either may
// still be null when construction failed partway.
struct FontCatalog::Data {
    FcConfig* config = nullptr;
    FT_Library library = nullptr;
    // Fonts are made again and again with the same few descriptions.
    mutable std::map<std::tuple<QString, int, bool>, std::optional<Face>> matches;
    // The files used last, the most recent first; a font keeps its own file alive after it leaves the list.
    mutable std::list<std::shared_ptr<MappedFile>> files;
    static constexpr size_t kKeptFiles = 8;

    ~Data()
    {
        if (library)
            FT_Done_FreeType(library);
        if (config)
            FcConfigDestroy(config);
    }
};

namespace {
// Guards g_current; system() is called outside this lock.
std::mutex g_currentMutex;
std::shared_ptr<FontCatalog> g_current;

FT_Library newLibrary()
{
    FT_Library library = nullptr;
    if (FT_Init_FreeType(&library) != 0)
        return nullptr;
    // Selects the version 35 TrueType bytecode interpreter; the result of setting the property is
    // not checked.
    FT_UInt version = TT_INTERPRETER_VERSION_35;
    FT_Property_Set(library, "truetype", "interpreter-version", &version);
    return library;
}

// Reads byte pairs big-endian, so 0x00 0x41 gives 'A'. An odd trailing byte is dropped.
QString utf16BigEndian(const FT_SfntName& name)
{
    QString text;
    for (FT_UInt i = 0; i + 1 < name.string_len; i += 2)
        text.append(QChar(char16_t((name.string[i] << 8) | name.string[i + 1])));
    return text;
}

// Windows lists a family for the ANSI character set when its Unicode map covers code page 1252. fontconfig's
// character set of the face stands for the map: a face with the Latin letters A and e acute is listed. Asked of
// fontconfig in the listing's pattern, so that the listing need not hand back and compare every face's set.
FcPattern* trueTypeAnsiPattern()
{
    FcPattern* pattern = FcPatternBuild(nullptr, FC_FONTFORMAT, FcTypeString, "TrueType", FC_SCALABLE, FcTypeBool,
                                        FcTrue, static_cast<char*>(nullptr));
    FcCharSet* ansi = FcCharSetCreate();
    // The chars are only requested, so the face need not hold exactly this set. The pattern keeps
    // its own copy of the set, which is why ansi is destroyed either way.
    const bool built = pattern && ansi && FcCharSetAddChar(ansi, 'A') && FcCharSetAddChar(ansi, 0xE9) &&
                       FcPatternAddCharSet(pattern, FC_CHARSET, ansi);
    if (ansi)
        FcCharSetDestroy(ansi);
    if (!built && pattern) {
        FcPatternDestroy(pattern);
        return nullptr;
    }
    return pattern;
}

// The face's legacy family (name 1 of its name table) as fontconfig gives it: fontconfig lists a face's families
// the WWS family first, then the typographic family, then the legacy one, so the legacy family is the last
// English one (the first family when none is English).
QString listedFamily(FcPattern* font)
{
    QString first;
    QString english;
    FcChar8* value = nullptr;
    // Example: families "Foo Display" (en) then "Foo" (en) give "Foo". With no English entry, the
    // first family is kept.
    for (int n = 0; FcPatternGetString(font, FC_FAMILY, n, &value) == FcResultMatch; ++n) {
        if (!value)
            continue;
        const QString family = QString::fromUtf8(reinterpret_cast<const char*>(value));
        if (n == 0)
            first = family;
        FcChar8* lang = nullptr;
        if (FcPatternGetString(font, FC_FAMILYLANG, n, &lang) == FcResultMatch && lang &&
            (std::strcmp(reinterpret_cast<const char*>(lang), "en") == 0 ||
             std::strncmp(reinterpret_cast<const char*>(lang), "en-", 3) == 0))
            english = family;
    }
    return english.isEmpty() ? first : english;
}

// fallback is returned unchanged when the object is absent from the pattern.
int fcInteger(FcPattern* pattern, const char* object, int fallback)
{
    int value = fallback;
    FcPatternGetInteger(pattern, object, 0, &value);
    return value;
}
} // namespace

// Returns the n-th value of object, or an empty string when there is none.
QString FontCatalog::fcString(FcPattern* pattern, const char* object, int n)
{
    FcChar8* value = nullptr;
    if (FcPatternGetString(pattern, object, n, &value) != FcResultMatch || !value)
        return QString();
    return QString::fromUtf8(reinterpret_cast<const char*>(value));
}

// A pattern without FC_SCALABLE counts as not scalable.
bool FontCatalog::isScalable(FcPattern* pattern)
{
    FcBool scalable = FcFalse;
    return FcPatternGetBool(pattern, FC_SCALABLE, 0, &scalable) == FcResultMatch && scalable;
}

FcConfig* FontCatalog::loadConfiguration(const QString& path, bool withFonts)
{
    FcConfig* config = FcConfigCreate();
    if (!config)
        return nullptr;
    const QByteArray file = QFile::encodeName(path);
    const auto* name = path.isEmpty() ? nullptr : reinterpret_cast<const FcChar8*>(file.constData());
    // withFonts also scans the font folders. On any failure the half-built configuration is
    // destroyed and null returned.
    if (!FcConfigParseAndLoad(config, name, FcTrue) || (withFonts && !FcConfigBuildFonts(config))) {
        FcConfigDestroy(config);
        return nullptr;
    }
    return config;
}

FontCatalog::FontCatalog(std::unique_ptr<Data> data) : d(std::move(data)) {}

FontCatalog::~FontCatalog() = default;

std::shared_ptr<FontCatalog> FontCatalog::system()
{
    // Built once. A failure is kept as nullptr for the program's life, so later calls do not
    // retry.
    static const std::shared_ptr<FontCatalog> catalog = []() -> std::shared_ptr<FontCatalog> {
        auto data = std::make_unique<Data>();
        // FcConfigReference(nullptr) returns fontconfig's current default configuration with an
        // added reference, which Data's destructor drops.
        data->config = FcConfigReference(nullptr);
        data->library = newLibrary();
        if (!data->config || !data->library)
            return nullptr;
        return std::shared_ptr<FontCatalog>(new FontCatalog(std::move(data)));
    }();
    return catalog;
}

std::shared_ptr<FontCatalog> FontCatalog::fromConfigFile(const QString& path)
{
    if (!QFile::exists(path))
        return nullptr;
    auto data = std::make_unique<Data>();
    data->config = loadConfiguration(path, true);
    if (!data->config)
        return nullptr;
    // If this fails, Data's destructor still destroys the configuration loaded above.
    data->library = newLibrary();
    if (!data->library)
        return nullptr;
    return std::shared_ptr<FontCatalog>(new FontCatalog(std::move(data)));
}

std::shared_ptr<FontCatalog> FontCatalog::current()
{
    {
        std::lock_guard lock(g_currentMutex);
        // The lock is released before system() runs, so the one-time build never happens under
        // this mutex.
        if (g_current)
            return g_current;
    }
    return system();
}

void FontCatalog::setCurrent(std::shared_ptr<FontCatalog> catalog)
{
    std::lock_guard lock(g_currentMutex);
    g_current = std::move(catalog);
}

FT_LibraryRec_* FontCatalog::library() const
{
    return d->library;
}

std::shared_ptr<const FontCatalog::FileBytes> FontCatalog::fileBytes(const QString& path) const
{
    const QFileInfo info(path);
    const qint64 size = info.size();
    const QDateTime modified = info.lastModified();
    auto& files = d->files;
    // An entry for the same path is reused only when size and modification time are unchanged, and
    // it moves to the front. A stale entry is dropped and the file is read again.
    for (auto it = files.begin(); it != files.end(); ++it) {
        if ((*it)->path != path)
            continue;
        if ((*it)->fileSize == size && (*it)->modified == modified) {
            files.splice(files.begin(), files, it);
            return files.front();
        }
        files.erase(it);
        break;
    }
    auto mapped = std::make_shared<MappedFile>();
    mapped->path = path;
    mapped->fileSize = size;
    mapped->modified = modified;
    mapped->file.setFileName(path);
    if (!mapped->file.open(QIODevice::ReadOnly))
        return nullptr;
    const qint64 length = mapped->file.size();
    // An empty or unreadable file gives nullptr and is not added to the list.
    if (length <= 0)
        return nullptr;
    // Falls back to reading the whole file into copy when mapping fails. The file is then closed
    // because copy holds the bytes.
    if (uchar* view = mapped->file.map(0, length)) {
        mapped->data = view;
    } else {
        mapped->copy = mapped->file.readAll();
        if (mapped->copy.size() != length)
            return nullptr;
        mapped->data = reinterpret_cast<const unsigned char*>(mapped->copy.constData());
        mapped->file.close();
    }
    mapped->size = length;
    files.push_front(mapped);
    // Keeps at most kKeptFiles entries. An evicted file lives on as long as any font still holds
    // its shared pointer.
    if (files.size() > Data::kKeptFiles)
        files.pop_back();
    return mapped;
}

QString FontCatalog::sfntName(FT_FaceRec_* face, unsigned nameId)
{
    QString best;
    int bestRank = 0;
    const FT_UInt count = FT_Get_Sfnt_Name_Count(face);
    for (FT_UInt i = 0; i < count; ++i) {
        FT_SfntName name;
        if (FT_Get_Sfnt_Name(face, i, &name) != 0 || name.name_id != nameId)
            continue;
        int rank = 0;
        QString text;
        // Ranks are 3 for Windows US English, 2 for other Windows Unicode entries and 1 for
        // Macintosh Roman English. The comparison is strict, so the first entry of the highest
        // rank wins.
        if (name.platform_id == TT_PLATFORM_MICROSOFT &&
            (name.encoding_id == TT_MS_ID_UNICODE_CS || name.encoding_id == TT_MS_ID_SYMBOL_CS ||
             name.encoding_id == TT_MS_ID_UCS_4)) {
            rank = name.language_id == TT_MS_LANGID_ENGLISH_UNITED_STATES ? 3 : 2;
            text = utf16BigEndian(name);
        } else if (name.platform_id == TT_PLATFORM_MACINTOSH && name.encoding_id == TT_MAC_ID_ROMAN &&
                   name.language_id == TT_MAC_LANGID_ENGLISH) {
            rank = 1;
            text = QString::fromLatin1(reinterpret_cast<const char*>(name.string), name.string_len);
        }
        if (rank > bestRank && !text.isEmpty()) {
            best = text;
            bestRank = rank;
        }
    }
    return best;
}

QString FontCatalog::legacyFamily(FT_FaceRec_* face)
{
    // Name 1 in the Windows table, US English first; a Macintosh Roman name only when there is no Windows one.
    const QString best = sfntName(face, TT_NAME_ID_FONT_FAMILY);
    // Falls back to FreeType's family_name when the name table has no usable family entry.
    return best.isEmpty() && face->family_name ? QString::fromUtf8(face->family_name) : best;
}

QStringList FontCatalog::trueTypeFamilies() const
{
    // From fontconfig's answers alone: no font file is opened to list the faces.
    QStringList names;
    FcPattern* pattern = trueTypeAnsiPattern();
    FcObjectSet* objects = FcObjectSetBuild(FC_INDEX, FC_FAMILY, FC_FAMILYLANG, static_cast<char*>(nullptr));
    FcFontSet* fonts = pattern && objects ? FcFontList(d->config, pattern, objects) : nullptr;
    for (int i = 0; fonts && i < fonts->nfont; ++i) {
        FcPattern* font = fonts->fonts[i];
        // The upper 16 bits of FC_INDEX hold a named-instance number; 0 means the font itself.
        if (fcInteger(font, FC_INDEX, 0) >> 16) // a named instance of a variable font: listed with the font itself
            continue;
        const QString family = listedFamily(font);
        // A family is listed only when every character encodes in code page 1252 and it is at most
        // 31 characters long.
        const bool fits = std::all_of(family.begin(), family.end(), [](QChar c) { return Cp1252::canEncode(c); }) &&
                          family.size() <= 31;
        if (!family.isEmpty() && fits)
            names.append(family);
    }
    if (fonts)
        FcFontSetDestroy(fonts);
    if (objects)
        FcObjectSetDestroy(objects);
    if (pattern)
        FcPatternDestroy(pattern);

    // Sorted case-insensitively, then by exact comparison, so the order is fixed. "ARIAL" sorts
    // before "Arial" because 'R' < 'r', and unique keeps the first of each case-insensitive group.
    std::sort(names.begin(), names.end(), [](const QString& a, const QString& b) {
        const int c = a.compare(b, Qt::CaseInsensitive);
        return c != 0 ? c < 0 : a < b;
    });
    names.erase(std::unique(names.begin(), names.end(),
                            [](const QString& a, const QString& b) { return a.compare(b, Qt::CaseInsensitive) == 0; }),
                names.end());
    return names;
}

std::optional<FontCatalog::Face> FontCatalog::match(const QString& family, int weight, bool italic) const
{
    // Same key as the cache, so "Arial" and "ARIAL" share an entry.
    const auto key = std::make_tuple(family.toCaseFolded(), weight, italic);
    if (const auto found = d->matches.find(key); found != d->matches.end())
        return found->second;

    // A weight of 0 or less becomes 400 and anything above 1000 becomes 1000, so 1200 is asked as
    // 1000.
    const int asked = weight <= 0 ? 400 : std::min(weight, 1000);
    FcPattern* pattern = FcPatternCreate();
    if (!pattern)
        return std::nullopt;
    if (!family.isEmpty())
        FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(family.toUtf8().constData()));
    FcPatternAddDouble(pattern, FC_WEIGHT, FcWeightFromOpenTypeDouble(asked));
    FcPatternAddInteger(pattern, FC_SLANT, italic ? FC_SLANT_ITALIC : FC_SLANT_ROMAN);
    FcPatternAddBool(pattern, FC_SCALABLE, FcTrue);
    // Applies the configuration's rules and fontconfig's defaults, as FcFontMatch expects.
    FcConfigSubstitute(d->config, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);

    // The best match, unless it is a bitmap font: then the best scalable one of the sorted list.
    FcResult result = FcResultNoMatch;
    FcPattern* chosen = FcFontMatch(d->config, pattern, &result);
    if (chosen && !isScalable(chosen)) {
        FcPatternDestroy(chosen);
        chosen = nullptr;
        if (FcFontSet* sorted = FcFontSort(d->config, pattern, FcFalse, nullptr, &result)) {
            for (int i = 0; i < sorted->nfont && !chosen; ++i)
                if (isScalable(sorted->fonts[i])) {
                    chosen = sorted->fonts[i];
                    // Referenced because the sorted set that owns it is destroyed just below.
                    FcPatternReference(chosen);
                }
            FcFontSetDestroy(sorted);
        }
    }
    FcPatternDestroy(pattern);

    std::optional<Face> face;
    if (chosen) {
        const QString file = fcString(chosen, FC_FILE);
        if (!file.isEmpty()) {
            double fcWeight = FC_WEIGHT_REGULAR;
            FcPatternGetDouble(chosen, FC_WEIGHT, 0, &fcWeight);
            // The third value is true when at least 600 was asked but the face is lighter than
            // 600. The fourth is true when italic was asked but the face is roman.
            face = Face{file, fcInteger(chosen, FC_INDEX, 0), asked >= 600 && FcWeightToOpenTypeDouble(fcWeight) < 600,
                        italic && fcInteger(chosen, FC_SLANT, FC_SLANT_ROMAN) == FC_SLANT_ROMAN};
        }
        FcPatternDestroy(chosen);
    }
    // Stored even when empty, so a description with no usable face is not searched again.
    d->matches.emplace(key, face);
    return face;
}
