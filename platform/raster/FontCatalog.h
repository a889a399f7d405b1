#pragma once

#include <QString>
#include <QStringList>
#include <memory>
#include <optional>

struct FT_FaceRec_;
struct FT_LibraryRec_;
typedef struct _FcConfig FcConfig;
typedef struct _FcPattern FcPattern;

// The installed fonts, as fontconfig knows them, and the FreeType library that draws them. Stands in for the
// system's font table: the list of TrueType families and the choice of the face a logical font is drawn with.
// Fonts keep their catalog alive; one catalog is used by one thread at a time.
//
// Hinting: the library runs the classic TrueType interpreter (version 35), the one whose bi-level results
// match the Windows rasteriser: full grid-fitting in both directions, dropout control as the font asks.
// (FreeType's default, version 40, ignores horizontal hints for anti-aliased targets but falls back to the
// same behaviour for monochrome ones; naming version 35 keeps that independent of the build's default.)
class FontCatalog {
public:
    // The face that draws a logical font, and what must be synthesised because the family lacks it.
    struct Face {
        QString file;
        int index = 0;
        bool embolden = false; // bold asked for, the family has no bold face: outlines are thickened
        bool oblique = false;  // italic asked for, the family has no italic face: outlines are slanted
    };

    // fontconfig's usual configuration (FONTCONFIG_FILE and the system files); null when fontconfig fails.
    static std::shared_ptr<FontCatalog> system();
    // Only what one configuration file lists (tests point one at a folder of their own fonts); null when the
    // file cannot be read or FreeType cannot start.
    static std::shared_ptr<FontCatalog> fromConfigFile(const QString& path);
    // The catalog fonts are made from when the caller names none: the one set last, else system().
    static std::shared_ptr<FontCatalog> current();
    static void setCurrent(std::shared_ptr<FontCatalog> catalog);

    ~FontCatalog();
    FontCatalog(const FontCatalog&) = delete;
    FontCatalog& operator=(const FontCatalog&) = delete;

    // The families a font list offers, as an ANSI enumeration of TrueType fonts lists them: scalable TrueType
    // faces that cover the Windows-1252 (Latin 1) code page, one entry per family under its legacy name (the
    // English name-table family, "DejaVu Sans Condensed" for a condensed bold face), names that fit a face name
    // (31 bytes of Windows-1252) only, sorted without regard to case, each once. Made from fontconfig's cached
    // answers (one FcFontList); no font file is opened until a font is made from it.
    QStringList trueTypeFamilies() const;

    // The face fontconfig picks for a family, weight (100 to 900, 0 = 400) and slant. An unknown family gets
    // the best match of the others, as Windows substitutes a face. Bold means a weight of 600 or more.
    std::optional<Face> match(const QString& family, int weight, bool italic) const;

    // One name of a face's name table: the US English Windows name, else any Windows name, else the English
    // Macintosh one; "" when it has none of them.
    static QString sfntName(FT_FaceRec_* face, unsigned nameId);

    // A new fontconfig configuration read from the file at path (FONTCONFIG_FILE or the system's files when path
    // is empty), its fonts listed when withFonts; null when it cannot be read, with no fallback to fontconfig's
    // built-in folders. The caller destroys it.
    static FcConfig* loadConfiguration(const QString& path, bool withFonts);
    // Value n of a text property of a fontconfig pattern; "" when it has none.
    static QString fcString(FcPattern* pattern, const char* object, int n = 0);
    static bool isScalable(FcPattern* pattern);

private:
    friend class RasterFont;
    struct Data;
    struct MappedFile;
    explicit FontCatalog(std::unique_ptr<Data> data);
    FT_LibraryRec_* library() const;
    // A font file's bytes, mapped once and shared by the fonts made from it, so that making a font again does
    // not open and map its file again; mapped anew when the file changed. Null when the file cannot be read.
    struct FileBytes {
        const unsigned char* data = nullptr;
        long long size = 0;
    };
    std::shared_ptr<const FileBytes> fileBytes(const QString& path) const;
    // The English legacy family of a face, opened with this catalog's library.
    static QString legacyFamily(FT_FaceRec_* face);

    std::unique_ptr<Data> d;
};
