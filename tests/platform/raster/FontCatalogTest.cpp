/*
 * Tests how the font catalog lists families, refuses a missing configuration and picks faces by
 * weight and slant. It also checks how LogFont stores face names and how RasterFont shares font
 * file bytes. The tests that query a catalog build a TestFonts fixture and stop unless it is
 * valid. A match answers a file plus embolden and oblique flags, which are set where the family
 * has no face of the asked style. The last test replaces a font file on disk between font
 * creations and checks that older fonts keep the bytes they were made with.
 */
#include "platform/raster/FontCatalog.h"
#include "platform/raster/LogFont.h"
#include "platform/raster/RasterFont.h"
#include "platform/raster/RasterSurface.h"
#include "support/TestFonts.h"

#include <QFile>
#include <QFileInfo>
#include <gtest/gtest.h>

TEST(FontCatalog, ListsEachTrueTypeFamilyOnceUnderItsLegacyName)
{
    TestFonts fonts;
    ASSERT_TRUE(fonts.isValid());
    // Eight DejaVu Sans and Sans Mono faces give two entries; the condensed bold face is listed under the
    // family of its name table, not fontconfig's first family ("DejaVu Sans").
    EXPECT_EQ(fonts.catalog()->trueTypeFamilies(),
              QStringList({"DejaVu Math TeX Gyre", "DejaVu Sans", "DejaVu Sans Condensed", "DejaVu Sans Mono"}));

    // With only these two files, the extra-light face is listed as its own family, not folded into
    // "DejaVu Sans".
    TestFonts light({QStringLiteral("DejaVuSans-ExtraLight.ttf"), QStringLiteral("DejaVuSerif.ttf")});
    ASSERT_TRUE(light.isValid());
    EXPECT_EQ(light.catalog()->trueTypeFamilies(), QStringList({"DejaVu Sans Light", "DejaVu Serif"}));
}

TEST(FontCatalog, MissingConfigurationIsRefused)
{
    EXPECT_EQ(FontCatalog::fromConfigFile(QStringLiteral("/nonexistent/fonts.conf")), nullptr);
}

TEST(FontCatalog, StylesPickTheFamilysFacesOrAreSynthesised)
{
    TestFonts fonts;
    ASSERT_TRUE(fonts.isValid());
    struct Case {
        const char* family;
        int weight;
        bool italic;
        const char* file;
        bool embolden;
        bool oblique;
    };
    const Case cases[] = {
        {"DejaVu Sans", 400, false, "DejaVuSans.ttf", false, false},
        {"DejaVu Sans", 0, false, "DejaVuSans.ttf", false, false},
        {"DejaVu Sans", 700, false, "DejaVuSans-Bold.ttf", false, false},
        {"DejaVu Sans", 400, true, "DejaVuSans-Oblique.ttf", false, false},
        {"DejaVu Sans", 700, true, "DejaVuSans-BoldOblique.ttf", false, false},
        {"dejavu sans mono", 700, false, "DejaVuSansMono-Bold.ttf", false, false},
        {"DejaVu Sans Mono", 400, true, "DejaVuSansMono-Oblique.ttf", false, false},
        {"DejaVu Sans Mono", 700, true, "DejaVuSansMono-BoldOblique.ttf", false, false},
        {"DejaVu Sans Condensed", 700, false, "DejaVuSansCondensed-Bold.ttf", false, false},
        {"DejaVu Math TeX Gyre", 700, false, "DejaVuMathTeXGyre.ttf", true, false},
        {"DejaVu Math TeX Gyre", 400, true, "DejaVuMathTeXGyre.ttf", false, true},
        {"DejaVu Math TeX Gyre", 700, true, "DejaVuMathTeXGyre.ttf", true, true},
    };
    for (const Case& c : cases) {
        const auto face = fonts.catalog()->match(QString::fromLatin1(c.family), c.weight, c.italic);
        ASSERT_TRUE(face.has_value()) << c.family;
        EXPECT_EQ(QFileInfo(face->file).fileName(), QString::fromLatin1(c.file))
            << c.family << " " << c.weight << " " << c.italic;
        EXPECT_EQ(face->embolden, c.embolden) << c.family << " " << c.weight;
        EXPECT_EQ(face->oblique, c.oblique) << c.family << " " << c.italic;
    }
    // A name no font has still gets a face, as the system substitutes one.
    const auto substitute = fonts.catalog()->match(QStringLiteral("No Such Face"), 400, false);
    ASSERT_TRUE(substitute.has_value());
    // Only the folder is checked, since which family stands in is left to the substitution.
    EXPECT_TRUE(substitute->file.startsWith(fonts.fontFolder()));
}

TEST(LogFont, FaceNamesAreWindows1252BytesCutTo31)
{
    LogFont lf;
    // The é becomes the single byte 0xE9 at index 3, and the euro sign reads back unchanged. The
    // last character has no Windows-1252 byte and reads back as '?'.
    lf.setFaceName(QStringLiteral("Caf\u00e9 \u20ac \u4e2d"));
    EXPECT_EQ(lf.faceName[3], char(0xE9));
    EXPECT_EQ(lf.faceNameText(), QStringLiteral("Caf\u00e9 \u20ac ?"));
    // Forty characters keep only 31, leaving index 31 for the terminating zero.
    lf.setFaceName(QString(40, QLatin1Char('x')));
    EXPECT_EQ(lf.faceNameText(), QString(31, QLatin1Char('x')));
    EXPECT_EQ(lf.faceName[31], '\0');
}

// Fonts share their file's bytes through the catalog; a file changed on disk is read anew, and a font made before
// the change keeps drawing from the bytes it was made with.
TEST(FontCatalog, AChangedFontFileIsReadAnew)
{
    TestFonts fonts({QStringLiteral("DejaVuSans.ttf")});
    ASSERT_TRUE(fonts.isValid());
    LogFont lf{.height = -40};
    lf.setFaceName(QStringLiteral("DejaVu Sans"));
    const auto before = RasterFont::create(lf, fonts.catalog());
    // Two fonts made from the same unchanged file must agree on every advance they measure.
    const auto again = RasterFont::create(lf, fonts.catalog());
    ASSERT_TRUE(before && again);
    EXPECT_FALSE(before->metrics().fixedPitch);
    EXPECT_NE(*before->charWidth(U'i'), *before->charWidth(U'W'));
    EXPECT_EQ(again->charWidth(U'W'), before->charWidth(U'W'));

    const QString path = fonts.fontFolder() + QStringLiteral("/DejaVuSans.ttf");
    // The monospaced face is copied in under the proportional file's name. A font created
    // afterwards must report fixed pitch, which shows the catalog read the file anew.
    ASSERT_TRUE(QFile::remove(path));
    ASSERT_TRUE(QFile::copy(TestFonts::dejaVuPath(QStringLiteral("DejaVuSansMono.ttf")), path));
    const auto after = RasterFont::create(lf, fonts.catalog());
    ASSERT_TRUE(after);
    EXPECT_TRUE(after->metrics().fixedPitch);
    EXPECT_EQ(*after->charWidth(U'i'), *after->charWidth(U'W'));

    RasterSurface surface;
    // Å and g are drawn from the proportional bytes that before was made with, so before's width
    // for Å must still equal again's.
    EXPECT_TRUE(surface.textOut(*before, 0, 0, u"\u00C5g"));
    EXPECT_EQ(before->charWidth(U'\u00C5'), again->charWidth(U'\u00C5'));
}
