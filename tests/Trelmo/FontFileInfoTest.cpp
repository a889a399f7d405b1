/*
 * Checks FontFileInfo on three kinds of input. A shipped TrueType face is read for its names, kind
 * and header revision. A bitmap face is written into a temporary folder and must give a combined
 * family-and-size name and no revision. Raw byte strings go to the static fontResourceName parser.
 * A path that does not exist must give an invalid object with a non-zero error().
 */
#include "Trelmo/FontFileInfo.h"
#include "support/FileBytes.h"
#include "support/TestFonts.h"
#include "TinyBitmapFont.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

TEST(FontFileInfo, ReadsNamesKindAndRevisionOfATrueTypeFace)
{
    const FontFileInfo info(TestFonts::dejaVuPath(QStringLiteral("DejaVuSans-Bold.ttf")));
    ASSERT_TRUE(info.isValid());
    EXPECT_TRUE(info.trueType());
    EXPECT_TRUE(info.scalable());
    EXPECT_EQ(info.fullName(), QStringLiteral("DejaVu Sans Bold"));
    EXPECT_EQ(info.family(), QStringLiteral("DejaVu Sans"));
    EXPECT_EQ(info.style(), QStringLiteral("Bold"));
    ASSERT_TRUE(info.revision());
    // revision() is 16.16 fixed point, so 0x00010000 is 1.0, and the shipped face must be newer
    // than that.
    EXPECT_GT(*info.revision(), 0x00010000u);
}

TEST(FontFileInfo, ABitmapFaceIsNamedByFamilyAndSizesAndAMissingFileIsInvalid)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("tiny.bdf"));
    ASSERT_TRUE(testenv::writeBytes(path, kTinyBdf));

    // The file's bytes, not its extension, decide the kind. This face reports neither scalable nor
    // TrueType.
    const FontFileInfo bitmap(path);
    ASSERT_TRUE(bitmap.isValid());
    EXPECT_FALSE(bitmap.scalable());
    EXPECT_FALSE(bitmap.trueType());
    EXPECT_EQ(bitmap.bitmapName(), QStringLiteral("Tiny 8"));
    // Only a TrueType face carries a header revision, so the bitmap face yields an empty optional.
    EXPECT_FALSE(bitmap.revision());

    const FontFileInfo missing(dir.filePath(QStringLiteral("none.ttf")));
    EXPECT_FALSE(missing.isValid());
    EXPECT_NE(missing.error(), 0);
}

TEST(FontFileInfo, FontResourceNameIsTheTextAfterTheMarker)
{
    const struct {
        QByteArray bytes;
        std::optional<QString> name;
    } cases[] = {
        {QByteArray("MZ..FONTRES 100,96,96 :  Small Fonts \0 more", 43), QStringLiteral("Small Fonts")},
        {QByteArray("FONTRES 100:Caf\xE9"), QStringLiteral("Caf\u00E9")},
        {QByteArray("FONTRES without a colon"), QString()},
        {QByteArray("no marker: here"), std::nullopt},
    };
    // The cases cover three outcomes. The first gives the text after the colon, trimmed and cut at
    // the NUL that the explicit length of 43 keeps inside the array. A marker with no colon gives
    // an empty string. No marker at all gives nullopt. The second case expects the single byte
    // 0xE9 to come back as the Latin-1 character é.
    for (const auto& c : cases)
        EXPECT_EQ(FontFileInfo::fontResourceName(c.bytes), c.name) << c.bytes.constData();
}

} // namespace
