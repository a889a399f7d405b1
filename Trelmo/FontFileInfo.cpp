/*
 * Reads a font file's facts once, in the constructor, with a FreeType library of its own that is
 * closed before the constructor returns, so the object holds only copied names and numbers. The
 * name table comes first, and FreeType's family and style names fill any gap. fontResourceName
 * works on raw bytes without FreeType.
 */
#include "Trelmo/FontFileInfo.h"

#include "platform/base/Cp1252.h"
#include "platform/raster/FontCatalog.h"

#include <QFile>
#include <QStringList>
#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_SFNT_NAMES_H
#include FT_TRUETYPE_IDS_H
#include FT_TRUETYPE_TABLES_H

FontFileInfo::FontFileInfo(const QString& path)
{
    FT_Library library = nullptr;
    // If the library fails to start, error_ keeps that error and every other field keeps its
    // default.
    if ((error_ = FT_Init_FreeType(&library)) != 0)
        return;
    FT_Face face = nullptr;
    const QByteArray file = QFile::encodeName(path);
    error_ = FT_New_Face(library, file.constData(), 0, &face);
    if (error_ == 0) {
        scalable_ = FT_IS_SCALABLE(face);
        // TrueType here means an SFNT face that has a head table.
        trueType_ = FT_IS_SFNT(face) && FT_Get_Sfnt_Table(face, FT_SFNT_HEAD) != nullptr;
        const QString ftFamily = face->family_name ? QString::fromUtf8(face->family_name) : QString();
        const QString ftStyle = face->style_name ? QString::fromUtf8(face->style_name) : QString();
        family_ = FontCatalog::sfntName(face, TT_NAME_ID_FONT_FAMILY);
        style_ = FontCatalog::sfntName(face, TT_NAME_ID_FONT_SUBFAMILY);
        fullName_ = FontCatalog::sfntName(face, TT_NAME_ID_FULL_NAME);
        if (family_.isEmpty())
            family_ = ftFamily;
        if (style_.isEmpty())
            style_ = ftStyle;
        // Example: the family Fixed with the style Bold gives Fixed Bold; the style Regular, or no
        // style, gives the family alone.
        if (fullName_.isEmpty())
            fullName_ =
                style_.isEmpty() || style_ == QLatin1String("Regular") ? family_ : family_ + QLatin1Char(' ') + style_;
        if (const auto* head = static_cast<const TT_Header*>(FT_Get_Sfnt_Table(face, FT_SFNT_HEAD)))
            revision_ = static_cast<uint32_t>(head->Font_Revision);
        QStringList sizes;
        // The pixel heights of the fixed sizes, joined as 13,15; empty for a face without fixed
        // sizes.
        for (FT_Int i = 0; i < face->num_fixed_sizes; ++i)
            sizes.append(QString::number(face->available_sizes[i].height));
        sizes_ = sizes.join(QLatin1Char(','));
        FT_Done_Face(face);
    }
    FT_Done_FreeType(library);
}

QString FontFileInfo::bitmapName() const
{
    return sizes_.isEmpty() ? family_ : family_ + QLatin1Char(' ') + sizes_;
}

std::optional<QString> FontFileInfo::fontResourceName(const QByteArray& bytes)
{
    const qsizetype marker = bytes.indexOf("FONTRES");
    if (marker < 0)
        return std::nullopt;
    // The colon is searched from just past the seven marker letters. A marker with no colon after
    // it gives an empty name rather than none.
    const qsizetype colon = bytes.indexOf(':', marker + 7);
    if (colon < 0)
        return QString();
    qsizetype end = bytes.indexOf('\0', colon + 1);
    if (end < 0)
        end = bytes.size();
    // Example: FONTRES 100,96,96 : Courier 10,12,15 followed by a NUL gives Courier 10,12,15.
    return Cp1252::decode(bytes.mid(colon + 1, end - colon - 1)).trimmed();
}
