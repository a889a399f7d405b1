/*
 * Tests FirmwareFile::ReadFirmwareFile on images unpacked from generated firmware packages. Each
 * package is zipped into a numbered archive, and only its .bin entries are extracted into an
 * ExtractionFolder of its own. A successful read returns the image and removes it from the folder.
 * A missing image makes the call show a translated message box with the application title, and an
 * unreadable one shows the file error. Both use the language document that SetUp loads app-wide
 * and TearDown releases.
 */
#include "modeltool/common/CInfo.h"
#include "modeltool/common/Globals.h"
#include "modeltool/common/MyCommon.h"
#include "modeltool/firmware/FirmwareFile.h"
#include "platform/packages/ExtractionFolder.h"
#include "platform/packages/Unzip.h"
#include "platform/system/TempFolder.h"
#include "support/FakeMessageBox.h"
#include "support/FirmwareRecords.h"
#include "support/RegisteredLibrary.h"
#include "support/TestEnv.h"
#include "support/ZipPackage.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <sys/stat.h>

using firmwaretest::image;

namespace {

class ReadFirmwareFileTest : public ::testing::Test {
protected:
    // The message texts come from the app-wide CInfo, so it must be loaded and set to a language
    // before any read can fail.
    void SetUp() override
    {
        ASSERT_TRUE(MyCommon::AppInfo().MakeDoc(testenv::binDir() + QStringLiteral("/VornRM3.txt")));
        MyCommon::AppInfo().ChangeLanguage(QStringLiteral("English"));
        Globals::AppTitle = QStringLiteral("RM3 Configuration Tool");
    }
    // Releasing the app-wide CInfo keeps the language this test chose from leaking into later
    // tests.
    void TearDown() override { MyCommon::ReleaseAppInfo(); }

    // The package's images unpacked as the package page does it: into a folder of their own.
    std::unique_ptr<ExtractionFolder> unpack(const ZipPackage& package)
    {
        // The counter gives each archive its own name, so a second package never overwrites the
        // first one's zip.
        const QString archive = dir.filePath(QStringLiteral("5-318641-%1.ufz").arg(++packages));
        EXPECT_TRUE(package.writeTo(archive));
        // The folder lives under the shared temp folder but is created per package, which the
        // second test relies on.
        auto folder = std::make_unique<ExtractionFolder>(temp.path());
        Unzip unzip;
        // Only .bin entries are extracted, so Ver_info.txt never reaches the folder.
        unzip.setUnzipFileMask(QStringLiteral("*.bin"));
        unzip.setUnzipOption(false);
        unzip.setUnzipTargetFolder(folder->path());
        unzip.setUnzipArchivePath(archive);
        EXPECT_EQ(unzip.UnzipExtract(), 0);
        return folder;
    }

    RegisteredLibrary library; // private registry store in which the language service can be made
    QTemporaryDir dir;
    TempFolder temp;
    FakeMessageBox boxes;
    int packages = 0;
};

} // namespace

TEST_F(ReadFirmwareFileTest, GoodEmptyAndMissingImages)
{
    const QByteArray board = image(3000, 'B');
    // The board image sits in a subfolder with a name in mixed case, yet the test expects
    // BoardImage to find it.
    auto folder = unpack(ZipPackage()
                             .add("Ver_info.txt", "notes")
                             .add("firmware/BoardFirm.BIN", board)
                             .add("bootload.bin", QByteArray()));

    // "old" shows that a successful read replaces the buffer's contents.
    QByteArray data = "old";
    EXPECT_TRUE(FirmwareFile::ReadFirmwareFile(*folder, FirmwareFile::BoardImage, data));
    EXPECT_EQ(data, board);
    EXPECT_TRUE(folder->filePath(FirmwareFile::BoardImage).isEmpty()); // read once, then gone
    // An empty image still counts as found: the call succeeds with empty data and shows no
    // message.
    EXPECT_TRUE(FirmwareFile::ReadFirmwareFile(*folder, FirmwareFile::BootImage, data));
    EXPECT_TRUE(data.isEmpty());
    EXPECT_TRUE(boxes.shown.empty());

    // BoardImage is missing here only because the read above consumed it, so it gets the same
    // message as an image the package never had.
    for (const QString& name : {FirmwareFile::CardImage, FirmwareFile::BoardImage}) {
        EXPECT_FALSE(FirmwareFile::ReadFirmwareFile(*folder, name, data));
        ASSERT_FALSE(boxes.shown.empty());
        // The text has two spaces before the name; the style and title are checked as fixed
        // values.
        EXPECT_EQ(boxes.shown.back().text, QStringLiteral("The firmware image  ") + name +
                                               QStringLiteral(" is missing from the package. Choose another "
                                                              "firmware package."));
        EXPECT_EQ(boxes.shown.back().style, 48);
        EXPECT_EQ(boxes.shown.back().title, QStringLiteral("RM3 Configuration Tool"));
    }

    // After the language switch the same failure shows the German text, so the message is looked
    // up for each call.
    MyCommon::AppInfo().ChangeLanguage(QStringLiteral("German"));
    EXPECT_FALSE(FirmwareFile::ReadFirmwareFile(*folder, FirmwareFile::CardImage, data));
    EXPECT_TRUE(boxes.shown.back().text.startsWith(QStringLiteral("Das Firmware-Abbild  cardfirm.bin fehlt")));
}

// Each package has its own folder: an image left behind by an earlier package is never taken for the next one's.
TEST_F(ReadFirmwareFileTest, AnEarlierPackagesImageIsNotTaken)
{
    // Unpacking the first package leaves its card image in place, and the second package's folder
    // must not see it.
    auto first = unpack(ZipPackage().add("cardfirm.bin", image(10, 'a')).add("boardfirm.bin", image(20, 'b')));
    auto second = unpack(ZipPackage().add("boardfirm.bin", image(30, 'c')));
    QByteArray data;
    EXPECT_FALSE(FirmwareFile::ReadFirmwareFile(*second, FirmwareFile::CardImage, data));
    EXPECT_EQ(boxes.shown.size(), 1u);
    EXPECT_TRUE(FirmwareFile::ReadFirmwareFile(*second, FirmwareFile::BoardImage, data));
    EXPECT_EQ(data, image(30, 'c'));
    // The first folder still has its own card image, and reading it works after the second package
    // was used.
    EXPECT_TRUE(FirmwareFile::ReadFirmwareFile(*first, FirmwareFile::CardImage, data));
    EXPECT_EQ(data, image(10, 'a'));
}

TEST_F(ReadFirmwareFileTest, AnUnreadableImageShowsTheError)
{
    auto folder = unpack(ZipPackage().add("bootload.bin", image(10, 'a')));
    // A pipe where the image should be: reading it would wait for a writer that never comes.
    ASSERT_EQ(::mkfifo(QFile::encodeName(folder->path() + QStringLiteral("/BOARDFIRM.BIN")).constData(), 0600), 0);
    QByteArray data = "kept";
    // A failed read leaves the caller's buffer untouched and must return rather than wait on the
    // pipe.
    EXPECT_FALSE(FirmwareFile::ReadFirmwareFile(*folder, FirmwareFile::BoardImage, data));
    EXPECT_EQ(data, QByteArray("kept"));
    ASSERT_EQ(boxes.shown.size(), 1u);
    // The error number and its text appear in the message, with style 16 in place of the
    // missing-image style.
    EXPECT_EQ(boxes.shown[0].text, QStringLiteral("75 Path/File access error"));
    EXPECT_EQ(boxes.shown[0].style, 16);
}
