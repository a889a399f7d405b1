/*
 * Drives FontFunctions against a private fontconfig setup holding four DejaVu faces, with a fake
 * message box that records what would be shown. Each test reads names, lists faces or installs and
 * removes them, then checks the files on disk, the FontSystem process list and the recorded boxes.
 * Newer TrueType faces are made by patching the head table's revision in a copy. Folder paths are
 * compared with a trailing slash, because every FontFunctions call here joins a folder and a file
 * name by plain concatenation. The session-manager test swaps in a recording instance to see which
 * D-Bus call each shutdown kind makes.
 */
#include "Trelmo/FontFunctions.h"
#include "Trelmo/FontSystem.h"
#include "Trelmo/SessionManager.h"
#include "platform/base/ComError.h"
#include "platform/system/TempFolder.h"
#include "support/FakeMessageBox.h"
#include "support/FileBytes.h"
#include "support/ScopedEnv.h"
#include "support/ScopedFontConfig.h"
#include "support/TestFonts.h"
#include "TinyBitmapFont.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <csignal>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <tuple>

namespace {

// A copy of a DejaVu face whose header says revision `revision` (16.16) and whose date is `modified`.
bool copyWithRevision(const QString& face, const QString& target, uint32_t revision,
                      const QDateTime& modified = QDateTime::currentDateTime())
{
    // The copy is made in memory. Only the head table's fontRevision field changes, so the result
    // stays a readable face of the same family.
    QByteArray bytes = testenv::fileBytes(TestFonts::dejaVuPath(face));
    const auto u16 = [&](int at) { return (uchar(bytes[at]) << 8) | uchar(bytes[at + 1]); };
    const auto u32 = [&](int at) { return uint32_t(u16(at)) << 16 | uint32_t(u16(at + 2)); };
    // In the TrueType/OpenType table directory the table count is the big-endian 16-bit value at
    // byte 4.
    const int tables = u16(4);
    for (int i = 0; i < tables; ++i) {
        // Table records start at byte 12 and are 16 bytes each: a 4-byte tag, a checksum, an
        // offset and a length.
        const int record = 12 + 16 * i;
        if (bytes.mid(record, 4) == "head") {
            // The record's offset field sits at record + 8. fontRevision is the second 4-byte
            // field of the head table, hence the + 4.
            const int at = int(u32(record + 8)) + 4;
            // Written most significant byte first. For example, 0x00013333 becomes the bytes 00 01
            // 33 33, which is 1.2 in 16.16.
            for (int b = 0; b < 4; ++b)
                bytes[at + b] = char((revision >> (24 - 8 * b)) & 0xFF);
        }
    }
    // The file is only opened after writeBytes has produced it. The && chain stops at the first
    // failing step, so a false return may leave the date unset.
    QFile file(target);
    return testenv::writeBytes(target, bytes) && file.open(QIODevice::ReadWrite) &&
           file.setFileTime(modified, QFileDevice::FileModificationTime);
}

// True only when one entry matches both the display name and the full path. A face listed under
// another file does not count.
bool listed(const FontFunctions::InstalledFonts& list, const QString& name, const QString& file)
{
    for (const auto& entry : list)
        if (entry.name == name && entry.file == file)
            return true;
    return false;
}

// Each test gets a fresh font configuration, message-box fake and FontFunctions.
class FontFunctionsTest : public ::testing::Test {
protected:
    // A configuration that could not be built would make every later expectation meaningless, so
    // the test stops here.
    void SetUp() override { ASSERT_TRUE(fonts.isValid()); }

    // Members are built in declaration order, so ff comes after fonts and boxes and is destroyed
    // before them.
    ScopedFontConfig fonts{{QStringLiteral("DejaVuSans.ttf"), QStringLiteral("DejaVuSans-Bold.ttf"),
                            QStringLiteral("DejaVuSans-Oblique.ttf"), QStringLiteral("DejaVuSans-BoldOblique.ttf")}};
    FakeMessageBox boxes;
    FontFunctions ff;
};

TEST(FontFunctionsPaths, EnsureTrailingSlash)
{
    // Pairs of input and expected output. Trailing blanks after a plain name are dropped before
    // the slash is added. A name already ending in a slash and then a blank comes back unchanged.
    // A trailing backslash counts as a separator. An empty folder becomes "/".
    const std::vector<std::pair<QString, QString>> cases = {
        {QStringLiteral("/fonts"), QStringLiteral("/fonts/")},
        {QStringLiteral("/fonts  "), QStringLiteral("/fonts/")},
        {QStringLiteral("/fonts/ "), QStringLiteral("/fonts/ ")},
        {QStringLiteral("c:\\fonts\\"), QStringLiteral("c:\\fonts\\")},
        {QString(), QStringLiteral("/")},
    };
    for (const auto& [in, out] : cases)
        EXPECT_EQ(FontFunctions::EnsureTrailingSlash(in), out) << in.toStdString();
}

TEST(FontFunctionsPaths, FontsFolderIsTheXdgDataFolder)
{
    {
        // An absolute XDG_DATA_HOME that already ends in a slash gains only "fonts/", with no
        // doubled slash.
        ScopedEnv data("XDG_DATA_HOME", QByteArray("/srv/data/"));
        EXPECT_EQ(FontFunctions().GetRegFontsPath(), QStringLiteral("/srv/data/fonts/"));
    }
    ScopedEnv home("HOME", QByteArray("/home/someone"));
    // Under the XDG base-directory rules an empty or relative XDG_DATA_HOME is ignored, so the
    // folder falls back to HOME plus .local/share/fonts/.
    for (const char* unusable : {"", "relative/data"}) {
        ScopedEnv data("XDG_DATA_HOME", QByteArray(unusable));
        EXPECT_EQ(FontFunctions().GetRegFontsPath(), QStringLiteral("/home/someone/.local/share/fonts/"));
    }
}

TEST_F(FontFunctionsTest, NamesComeFromTheFontFiles)
{
    FONTINFO info;
    // The folder argument already ends in '/', and the file name is appended to it.
    ASSERT_TRUE(ff.GetTTFontInfo(fonts.systemFonts(), QStringLiteral("DejaVuSans-Bold.ttf"), info));
    EXPECT_EQ(info.FontName, QStringLiteral("DejaVu Sans Bold"));
    EXPECT_EQ(info.FontFamily, QStringLiteral("DejaVu Sans"));
    EXPECT_EQ(info.FontStyle, QStringLiteral("Bold"));
    // Unlike GetTTFontInfo, this call takes one full path and returns only the family.
    EXPECT_EQ(ff.GetFontFriedlyName(fonts.systemFonts() + QStringLiteral("DejaVuSans.ttf")),
              QStringLiteral("DejaVu Sans"));

    // A bitmap font has only a name: its family and sizes, or a Windows bitmap font's own description.
    ASSERT_TRUE(testenv::writeBytes(fonts.scratch() + QStringLiteral("tiny.bdf"), kTinyBdf));
    // A minimal byte string with the MZ start and the FONTRES marker. GetFontName must return the
    // text after the colon up to the NUL, without the leading blank.
    ASSERT_TRUE(testenv::writeBytes(fonts.scratch() + QStringLiteral("old.fon"),
                                    QByteArray("MZ") + QByteArray(2, '\0') + " FONTRES 100,96,96 : Courier 10,12,15" +
                                        QByteArray(1, '\0') + " rest"));
    // Pre-filled so the test can show that a bitmap read clears family and style rather than
    // leaving old values.
    FONTINFO bitmap{QStringLiteral("x"), QStringLiteral("y"), QStringLiteral("z")};
    ASSERT_TRUE(ff.GetBitmapFontInfo(fonts.scratch(), QStringLiteral("tiny.bdf"), bitmap));
    EXPECT_EQ(bitmap.FontName, QStringLiteral("Tiny 8"));
    EXPECT_TRUE(bitmap.FontFamily.isEmpty() && bitmap.FontStyle.isEmpty());
    EXPECT_EQ(ff.GetFontName(fonts.scratch() + QStringLiteral("old.fon")), QStringLiteral("Courier 10,12,15"));

    // Failures leave the record alone, and speak only when asked.
    FONTINFO kept{QStringLiteral("kept"), QString(), QString()};
    // Each call fails in a different way: a bitmap file read as TrueType, a TrueType file read as
    // bitmap, and a missing file. None of them may touch kept.
    EXPECT_FALSE(ff.GetTTFontInfo(fonts.scratch(), QStringLiteral("tiny.bdf"), kept));
    EXPECT_FALSE(ff.GetBitmapFontInfo(fonts.systemFonts(), QStringLiteral("DejaVuSans.ttf"), kept));
    EXPECT_FALSE(ff.GetBitmapFontInfo(fonts.scratch(), QStringLiteral("missing.bdf"), kept));
    EXPECT_EQ(kept.FontName, QStringLiteral("kept"));
    EXPECT_TRUE(boxes.shown.empty());
    // The trailing true is the only difference from the silent calls above, and it produces
    // exactly one box.
    EXPECT_FALSE(ff.GetTTFontInfo(fonts.scratch(), QStringLiteral("missing.ttf"), kept, true));
    ASSERT_EQ(boxes.shown.size(), 1u);
    EXPECT_EQ(boxes.shown[0].text, QStringLiteral("Error  1"));
    // A missing file gives an empty name, not an exception.
    EXPECT_EQ(ff.GetFontName(fonts.scratch() + QStringLiteral("missing.ttf")), QString());
}

TEST_F(FontFunctionsTest, ListsAndSearchesCoverWhatFontconfigLists)
{
    // The user fonts folder does not exist until a test makes it. The bitmap face is placed there
    // so the lists span both folders.
    ASSERT_TRUE(QDir().mkpath(fonts.userFonts()));
    ASSERT_TRUE(testenv::writeBytes(fonts.userFonts() + QStringLiteral("tiny.bdf"), kTinyBdf));

    const auto trueType = ff.GetInstalledTTFonts();
    // Four TrueType entries, one per face in the configuration. The bitmap face in the user folder
    // is not counted here.
    EXPECT_EQ(trueType.size(), 4u);
    EXPECT_TRUE(listed(trueType, QStringLiteral("DejaVu Sans Bold (TrueType)"),
                       fonts.systemFonts() + QStringLiteral("DejaVuSans-Bold.ttf")));
    const auto bitmap = ff.GetInstalledBitmapFonts();
    ASSERT_EQ(bitmap.size(), 1u);
    EXPECT_TRUE(listed(bitmap, QStringLiteral("Tiny 8"), fonts.userFonts() + QStringLiteral("tiny.bdf")));

    QString style = QStringLiteral("unchanged");
    // A full face name is split into family and style. style is an in/out argument and is only
    // written when the face is found.
    EXPECT_EQ(ff.FontFamilyname(QStringLiteral("DejaVu Sans Bold Oblique"), style), QStringLiteral("DejaVu Sans"));
    EXPECT_EQ(style, QStringLiteral("Bold Oblique"));
    style = QStringLiteral("unchanged");
    // With no match the input name comes back unchanged and style keeps its old value.
    EXPECT_EQ(ff.FontFamilyname(QStringLiteral("No Such Face"), style), QStringLiteral("No Such Face"));
    EXPECT_EQ(style, QStringLiteral("unchanged"));
    // A bitmap face matches by family and returns its combined name, with style set to empty.
    EXPECT_EQ(ff.FontFamilyname(QStringLiteral("Tiny"), style), QStringLiteral("Tiny 8"));
    EXPECT_TRUE(style.isEmpty());

    style = QStringLiteral("Oblique");
    EXPECT_EQ(ff.FontFilename(QStringLiteral("DejaVu Sans"), style),
              fonts.systemFonts() + QStringLiteral("DejaVuSans-Oblique.ttf"));
    style.clear();
    // An empty style is filled in with the style of whichever face was chosen.
    const QString first = ff.FontFilename(QStringLiteral("DejaVu Sans"), style);
    EXPECT_FALSE(style.isEmpty());
    EXPECT_TRUE(first.startsWith(fonts.systemFonts()));
    // A style no face has still yields a file of that family rather than an empty string.
    style = QStringLiteral("Black");
    EXPECT_TRUE(ff.FontFilename(QStringLiteral("DejaVu Sans"), style).startsWith(fonts.systemFonts()));

    QString bold, italic;
    // Both names come from the faces in this configuration, which has an Oblique face rather than
    // an Italic one.
    ff.GetFontStylename(bold, italic);
    EXPECT_EQ(bold, QStringLiteral("Bold"));
    EXPECT_EQ(italic, QStringLiteral("Oblique"));
}

TEST(FontFunctionsList, ABrokenConfigurationEndsTheList)
{
    // fontconfig cannot read its file: the lists come back (empty) instead of looping.
    ScopedFontConfig fonts;
    // An unclosed element makes the configuration file unreadable.
    ASSERT_TRUE(testenv::writeBytes(fonts.configFile(), "<fontconfig><dir>"));
    FontFunctions ff;
    EXPECT_TRUE(ff.GetInstalledTTFonts().empty());
    EXPECT_TRUE(ff.GetInstalledBitmapFonts().empty());
}

TEST_F(FontFunctionsTest, PermanentInstallCopiesAndRegistersNewerFontsOnly)
{
    const QString target = fonts.userFonts() + QStringLiteral("Sans.ttf");
    const QDateTime yesterday = QDateTime::currentDateTime().addDays(-1);
    // Revision 1.2 in 16.16, dated a day back, so a later copy with the current date is newer by
    // date.
    ASSERT_TRUE(copyWithRevision(QStringLiteral("DejaVuSans.ttf"), fonts.scratch() + QStringLiteral("Sans.ttf"),
                                 0x00013333, yesterday));

    // The trailing true asks for a message box on failure. None appears here because the install
    // succeeds.
    EXPECT_EQ(ff.InstallTTFont(fonts.scratch(), QStringLiteral("Sans.ttf"), true), FontFunctions::Installed);
    EXPECT_EQ(testenv::fileBytes(target), testenv::fileBytes(fonts.scratch() + QStringLiteral("Sans.ttf")));
    // The installed file keeps the source's modification time rather than the time of the copy.
    EXPECT_EQ(QFileInfo(target).lastModified(), QFileInfo(fonts.scratch() + QStringLiteral("Sans.ttf")).lastModified());
    EXPECT_TRUE(listed(ff.GetInstalledTTFonts(), QStringLiteral("DejaVu Sans (TrueType)"), target));
    // A permanent install is also registered with the running process, not only written to disk.
    EXPECT_TRUE(FontSystem::processFonts().contains(target));
    // Hidden files are included in the listing, so a leftover temporary copy would also fail this
    // check.
    EXPECT_EQ(QDir(fonts.userFonts()).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("Sans.ttf")});

    // Same revision and same file: nothing is copied.
    EXPECT_EQ(ff.InstallTTFont(fonts.scratch(), QStringLiteral("Sans.ttf")), FontFunctions::NothingToDo);

    // The font's own revision decides, whatever the dates: 2.0 replaces 1.2, 1.1 does not.
    ASSERT_TRUE(
        copyWithRevision(QStringLiteral("DejaVuSans.ttf"), fonts.scratch() + QStringLiteral("Sans.ttf"), 0x00011999));
    // 0x00011999 is about 1.1 and is older than the installed 1.2, so the install is refused even
    // though its date is newer.
    EXPECT_EQ(ff.InstallTTFont(fonts.scratch(), QStringLiteral("Sans.ttf")), FontFunctions::NothingToDo);
    ASSERT_TRUE(copyWithRevision(QStringLiteral("DejaVuSans.ttf"), fonts.scratch() + QStringLiteral("Sans.ttf"),
                                 0x00020000, yesterday.addDays(-1)));
    // 0x00020000 is 2.0, so it replaces 1.2 even though this copy is dated two days back.
    EXPECT_EQ(ff.InstallTTFont(fonts.scratch(), QStringLiteral("Sans.ttf")), FontFunctions::Installed);
    EXPECT_EQ(testenv::fileBytes(target), testenv::fileBytes(fonts.scratch() + QStringLiteral("Sans.ttf")));

    // Bitmap fonts go by date.
    ASSERT_TRUE(testenv::writeBytes(fonts.scratch() + QStringLiteral("tiny.bdf"), kTinyBdf));
    EXPECT_EQ(ff.InstallBitmapFont(fonts.scratch(), QStringLiteral("tiny.bdf")), FontFunctions::Installed);
    // The second call sees the same modification time on both files and copies nothing.
    EXPECT_EQ(ff.InstallBitmapFont(fonts.scratch(), QStringLiteral("tiny.bdf")), FontFunctions::NothingToDo);
    EXPECT_TRUE(
        listed(ff.GetInstalledBitmapFonts(), QStringLiteral("Tiny 8"), fonts.userFonts() + QStringLiteral("tiny.bdf")));

    // A source that is missing while the font is installed is the caller's error.
    for (const QString& file : {QStringLiteral("Sans.ttf"), QStringLiteral("tiny.bdf")}) {
        // Both files are already installed but absent from systemFonts(). Either call must throw
        // rather than return a result.
        try {
            file.endsWith(QLatin1String(".ttf")) ? ff.InstallTTFont(fonts.systemFonts(), file)
                                                 : ff.InstallBitmapFont(fonts.systemFonts(), file);
            ADD_FAILURE() << "installed a missing file";
        } catch (const ComError& e) {
            // The number is taken as given. The same value is expected for both kinds of font.
            EXPECT_EQ(e.number(), 53);
        }
    }

    // Something that is no font of the kind is not copied.
    ASSERT_TRUE(testenv::writeBytes(fonts.scratch() + QStringLiteral("notes.ttf"), "not a font"));
    // The .ttf extension alone is not enough, because the content is checked before any copy is
    // made.
    EXPECT_EQ(ff.InstallTTFont(fonts.scratch(), QStringLiteral("notes.ttf")), FontFunctions::NotInstalled);
    // A real TrueType face given to the bitmap install is refused the same way.
    EXPECT_EQ(ff.InstallBitmapFont(fonts.systemFonts(), QStringLiteral("DejaVuSans.ttf")), FontFunctions::NotInstalled);
    EXPECT_FALSE(QFile::exists(fonts.userFonts() + QStringLiteral("notes.ttf")));
    // Neither refusal showed a box, because the message flag was not set on these calls.
    EXPECT_TRUE(boxes.shown.empty());
}

TEST_F(FontFunctionsTest, AFailedCopyLeavesTheInstalledFontAsItWas)
{
    ASSERT_TRUE(
        copyWithRevision(QStringLiteral("DejaVuSans.ttf"), fonts.scratch() + QStringLiteral("Sans.ttf"), 0x00010000));
    ASSERT_EQ(ff.InstallTTFont(fonts.scratch(), QStringLiteral("Sans.ttf")), FontFunctions::Installed);
    const QByteArray installed = testenv::fileBytes(fonts.userFonts() + QStringLiteral("Sans.ttf"));
    ASSERT_TRUE(
        copyWithRevision(QStringLiteral("DejaVuSans.ttf"), fonts.scratch() + QStringLiteral("Sans.ttf"), 0x00020000));

    // Writes past 64 KiB fail, as on a full disk.
    rlimit old{};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &old), 0);
    // By POSIX, going over RLIMIT_FSIZE raises SIGXFSZ, whose default action ends the process.
    // Ignoring it makes the write fail with EFBIG instead.
    const auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit small = old;
    // 64 KiB is below the size of the DejaVu face, so the copy fails partway.
    small.rlim_cur = 65536;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
    const int32_t result = ff.InstallTTFont(fonts.scratch(), QStringLiteral("Sans.ttf"), true);
    // The limit and handler are put back before any assertion. A failed ASSERT returns early, and
    // would otherwise leave them in place for later tests.
    setrlimit(RLIMIT_FSIZE, &old);
    std::signal(SIGXFSZ, oldHandler);

    EXPECT_EQ(result, FontFunctions::NotInstalled);
    ASSERT_EQ(boxes.shown.size(), 1u);
    // The box text ends with the errno value reported by the failed write.
    EXPECT_EQ(boxes.shown[0].text, QStringLiteral("DLL-Error  %1").arg(EFBIG));
    // The 1.0 copy installed earlier is intact, byte for byte.
    EXPECT_EQ(testenv::fileBytes(fonts.userFonts() + QStringLiteral("Sans.ttf")), installed);
    // No partial or temporary file is left next to it.
    EXPECT_EQ(QDir(fonts.userFonts()).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("Sans.ttf")});
}

TEST_F(FontFunctionsTest, TemporaryInstallKeepsTheFontToThisProcess)
{
    const QString source = fonts.systemFonts();
    // A temporary install copies the face under the run's temporary folder and registers it only
    // with this process.
    EXPECT_EQ(ff.InstallTTFontTemporary(source, QStringLiteral("DejaVuSans-Bold.ttf")), FontFunctions::Installed);
    const QStringList known = FontSystem::processFonts();
    // Exactly one entry, so a fresh fixture starts with an empty process list.
    ASSERT_EQ(known.size(), 1);
    // The copy sits in a subfolder of the run folder but keeps its own file name.
    EXPECT_TRUE(known[0].startsWith(TempFolder::run().path() + QLatin1Char('/')));
    EXPECT_TRUE(known[0].endsWith(QStringLiteral("/DejaVuSans-Bold.ttf")));
    EXPECT_FALSE(QFile::exists(fonts.userFonts() + QStringLiteral("DejaVuSans-Bold.ttf")));

    // A second temporary install of the same name gets a copy of its own.
    EXPECT_EQ(ff.InstallTTFontTemporary(source, QStringLiteral("DejaVuSans-Bold.ttf")), FontFunctions::Installed);
    // Each temporary install adds an entry, even for a name already registered.
    EXPECT_EQ(FontSystem::processFonts().size(), 2);

    // A file of that very name in the fonts folder runs the permanent install instead; other capitals do not.
    ASSERT_TRUE(QDir().mkpath(fonts.userFonts()));
    ASSERT_TRUE(
        copyWithRevision(QStringLiteral("DejaVuSans.ttf"), fonts.userFonts() + QStringLiteral("Sans.ttf"), 0x00010000));
    ASSERT_TRUE(
        copyWithRevision(QStringLiteral("DejaVuSans.ttf"), fonts.scratch() + QStringLiteral("Sans.ttf"), 0x00020000));
    // A file named Sans.ttf already exists in the fonts folder, so the permanent install path
    // handles the call.
    EXPECT_EQ(ff.InstallTTFontTemporary(fonts.scratch(), QStringLiteral("Sans.ttf")), FontFunctions::NothingToDo);
    // The copy in the fonts folder now holds the 2.0 source bytes.
    EXPECT_EQ(testenv::fileBytes(fonts.userFonts() + QStringLiteral("Sans.ttf")),
              testenv::fileBytes(fonts.scratch() + QStringLiteral("Sans.ttf")));
    ASSERT_TRUE(
        QFile::copy(fonts.scratch() + QStringLiteral("Sans.ttf"), fonts.scratch() + QStringLiteral("SANS.TTF")));
    // The name comparison is case-sensitive. SANS.TTF matches no file in the fonts folder and goes
    // to the temporary path.
    EXPECT_EQ(ff.InstallTTFontTemporary(fonts.scratch(), QStringLiteral("SANS.TTF")), FontFunctions::Installed);

    ASSERT_TRUE(testenv::writeBytes(fonts.scratch() + QStringLiteral("tiny.bdf"), kTinyBdf));
    EXPECT_EQ(ff.InstallBitmapFontTemporary(fonts.scratch(), QStringLiteral("tiny.bdf")), FontFunctions::Installed);
    // The only box in this test comes from this call, so the successful calls above showed
    // nothing.
    EXPECT_EQ(ff.InstallTTFontTemporary(fonts.scratch(), QStringLiteral("missing.ttf"), true),
              FontFunctions::NotInstalled);
    EXPECT_EQ(boxes.shown.size(), 1u);
}

TEST_F(FontFunctionsTest, TemporaryInstallWithoutAPrivateFolderInstallsNothing)
{
    // The run's temporary folder is taken by a file, so no folder can be made in it; the current folder holds a
    // font of the very name, which must not be used instead.
    const QString run = TempFolder::run().path();
    // The run folder is replaced by a plain file of the same path. Making a folder inside it then
    // fails with ENOTDIR.
    ASSERT_TRUE(QDir(run).removeRecursively());
    ASSERT_TRUE(testenv::writeBytes(run, "in the way"));
    const QString before = QDir::currentPath();
    // The current folder holds a face of the same name, so a relative lookup would find it. The
    // result must still be NotInstalled.
    ASSERT_TRUE(QDir::setCurrent(fonts.systemFonts()));
    const int32_t result = ff.InstallTTFontTemporary(fonts.systemFonts(), QStringLiteral("DejaVuSans-Bold.ttf"), true);
    // The current folder is restored and the blocking file removed before any assertion can return
    // early.
    QDir::setCurrent(before);
    TempFolder::run().remove();

    EXPECT_EQ(result, FontFunctions::NotInstalled);
    // Nothing was registered, so the face from the current folder was not used either.
    EXPECT_TRUE(FontSystem::processFonts().isEmpty());
    ASSERT_EQ(boxes.shown.size(), 1u);
    EXPECT_EQ(boxes.shown[0].text, QStringLiteral("DLL-Error  %1").arg(ENOTDIR));
}

TEST_F(FontFunctionsTest, RemovalTakesTheFileAwayAndForgetsIt)
{
    ASSERT_EQ(ff.InstallTTFont(fonts.systemFonts(), QStringLiteral("DejaVuSans-Bold.ttf")), FontFunctions::Installed);
    const QString installed = fonts.userFonts() + QStringLiteral("DejaVuSans-Bold.ttf");

    QString folder;
    // The name is resolved against the user fonts folder, and folder is written back with that
    // folder's path.
    EXPECT_TRUE(ff.UnInstallTTFont(QStringLiteral("DejaVuSans-Bold.ttf"), folder, true));
    EXPECT_EQ(folder, fonts.userFonts());
    EXPECT_FALSE(QFile::exists(installed));
    // Removal also drops the face from the process list and from fontconfig's listing.
    EXPECT_FALSE(FontSystem::processFonts().contains(installed));
    EXPECT_FALSE(listed(ff.GetInstalledTTFonts(), QStringLiteral("DejaVu Sans Bold (TrueType)"), installed));
    EXPECT_TRUE(boxes.shown.empty());

    // Again: nothing left to read the names from.
    EXPECT_FALSE(ff.UnInstallTTFont(QStringLiteral("DejaVuSans-Bold.ttf"), folder, true));
    // The second removal fails where the names are read from the file. It shows the same text as a
    // failed read of a missing face.
    ASSERT_EQ(boxes.shown.size(), 1u);
    EXPECT_EQ(boxes.shown[0].text, QStringLiteral("Error  1"));

    // A folder given without its slash is written back with it.
    ASSERT_TRUE(testenv::writeBytes(fonts.scratch() + QStringLiteral("tiny.bdf"), kTinyBdf));
    QString scratch = fonts.scratch();
    // scratch() ends in '/', and chop(1) removes it to test the write-back.
    scratch.chop(1);
    // The folder argument decides where the face is removed from, and it is rewritten in place
    // with its slash restored.
    EXPECT_TRUE(ff.UnInstallBitmapFont(QStringLiteral("tiny.bdf"), scratch));
    EXPECT_EQ(scratch, fonts.scratch());
    EXPECT_FALSE(QFile::exists(fonts.scratch() + QStringLiteral("tiny.bdf")));
}

// Replaces the SessionManager instance for its lifetime and records every call instead of sending
// it.
class RecordingSessionManager : public SessionManager {
public:
    // Registering in the constructor and clearing in the destructor keeps the override scoped to
    // one object.
    RecordingSessionManager() { setInstance(this); }
    ~RecordingSessionManager() override { setInstance(nullptr); }
    std::vector<std::tuple<QString, QString, QVariantList>> calls;

protected:
    // The interface name is not recorded. Object path, method and arguments are enough for these
    // checks.
    void call(const QString& objectPath, const QString&, const QString& method, const QVariantList& args) override
    {
        calls.emplace_back(objectPath, method, args);
    }
};

TEST(FontFunctionsShutdown, EachKindAsksTheSessionManager)
{
    const QString manager = QStringLiteral("/org/freedesktop/login1");
    const QString session = QStringLiteral("/org/freedesktop/login1/session/auto");
    // Each kind value is paired with the object path and method it must reach. Kinds 0 and 4 end
    // the session, 1, 5, 8 and 12 power off, and 2 and 6 reboot.
    const std::vector<std::tuple<int32_t, QString, QString>> cases = {
        {0, session, QStringLiteral("Terminate")}, {4, session, QStringLiteral("Terminate")},
        {1, manager, QStringLiteral("PowerOff")},  {5, manager, QStringLiteral("PowerOff")},
        {8, manager, QStringLiteral("PowerOff")},  {12, manager, QStringLiteral("PowerOff")},
        {2, manager, QStringLiteral("Reboot")},    {6, manager, QStringLiteral("Reboot")},
    };
    for (const auto& [kind, path, method] : cases) {
        // A fresh recorder per case, so calls holds only that kind's request.
        RecordingSessionManager sessions;
        FontFunctions().ShutdownSystem(static_cast<eShutDown>(kind));
        ASSERT_EQ(sessions.calls.size(), 1u) << kind;
        EXPECT_EQ(std::get<0>(sessions.calls[0]), path) << kind;
        EXPECT_EQ(std::get<1>(sessions.calls[0]), method) << kind;
    }
    RecordingSessionManager sessions;
    // Kind 3 makes no session-manager call at all.
    FontFunctions().ShutdownSystem(static_cast<eShutDown>(3));
    EXPECT_TRUE(sessions.calls.empty());
}

} // namespace
