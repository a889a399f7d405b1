/*
 * Tests Unzip, which extracts the members of a zip package that match a file mask into one flat
 * target folder. The fixture writes each package to a file in a temporary root and runs Unzip with
 * the mask, target folder, archive path and the option off. It compares the tree outside the
 * target before and after, so a write beside the target fails the test. Cases cover exact bytes,
 * case-insensitive names, hostile names and links, bad packages that must leave the target empty,
 * size limits, bad inputs, error texts and mask matching.
 */
#include "platform/packages/Unzip.h"
#include "platform/packages/ExtractionFolder.h"
#include "support/FileBytes.h"
#include "support/ZipPackage.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// Bytes of every value in an order that differs per seed, so that a swapped or altered image shows.
QByteArray image(int seed, int size)
{
    QByteArray data(size, '\0');
    // Adding the seed gives each image its own sequence. Each pass applies three shift-xor steps
    // and keeps the low 8 bits of the state as the byte.
    quint32 x = 2463534242u + static_cast<quint32>(seed);
    for (int i = 0; i < size; ++i) {
        x ^= x << 13;
        x ^= x >> 17;
        x ^= x << 5;
        data[i] = static_cast<char>(x);
    }
    return data;
}

// Stores value little-endian in bytes[at..at+3], so 0x01020304 becomes 04 03 02 01; the caller
// must keep at+3 inside the array.
void putLe32(QByteArray& bytes, qsizetype at, quint32 value)
{
    for (int i = 0; i < 4; ++i)
        bytes[at + i] = static_cast<char>((value >> (8 * i)) & 0xFF);
}

quint32 getLe32(const QByteArray& bytes, qsizetype at)
{
    quint32 value = 0;
    for (int i = 0; i < 4; ++i)
        value |= static_cast<quint32>(static_cast<quint8>(bytes[at + i])) << (8 * i);
    return value;
}

// Rewrites the sizes that the local and the central header of a one-member archive declare.
QByteArray withSizes(QByteArray bytes, qint64 compressedDelta, qint64 uncompressedDelta)
{
    // Only the first local and central headers are found, so the package must hold a single
    // member. If either signature is missing, the empty result makes the loop's non-empty
    // assertion fail.
    const qsizetype local = bytes.indexOf("PK\x03\x04");
    const qsizetype central = bytes.indexOf("PK\x01\x02");
    if (local < 0 || central < 0)
        return {};
    // In the zip format the compressed and uncompressed sizes sit at offsets 18 and 22 of the
    // local header and 20 and 24 of the central header. The delta is added in 64 bits and then cut
    // to 32.
    putLe32(bytes, local + 18, static_cast<quint32>(getLe32(bytes, local + 18) + compressedDelta));
    putLe32(bytes, local + 22, static_cast<quint32>(getLe32(bytes, local + 22) + uncompressedDelta));
    putLe32(bytes, central + 20, static_cast<quint32>(getLe32(bytes, central + 20) + compressedDelta));
    putLe32(bytes, central + 24, static_cast<quint32>(getLe32(bytes, central + 24) + uncompressedDelta));
    return bytes;
}

QByteArray withFlippedByte(QByteArray bytes, const QByteArray& inside)
{
    const qsizetype at = bytes.indexOf(inside);
    if (at < 0)
        return {};
    // Toggles the lowest bit of the middle byte of the first match; for a 2000-byte marker that is
    // the byte at at + 1000.
    bytes[at + inside.size() / 2] = static_cast<char>(bytes[at + inside.size() / 2] ^ 0x01);
    return bytes;
}

// Every entry below a folder, links not followed, as paths relative to it, sorted and joined by blanks.
std::string tree(const QString& folder)
{
    QStringList entries;
    // Without FollowSymlinks, links are listed but not entered, and Hidden plus System bring in
    // dotfiles and broken links. An empty folder gives an empty string.
    QDirIterator it(folder, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext())
        entries << QDir(folder).relativeFilePath(it.next());
    entries.sort();
    return entries.join(QLatin1Char(' ')).toStdString();
}

class UnzipTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(root.isValid());
        ASSERT_TRUE(QDir(root.path()).mkpath(QStringLiteral("work/target")));
        target = root.filePath(QStringLiteral("work/target"));
        archive = root.filePath(QStringLiteral("5-318641-package.ufz"));
    }

    // Writes the package, extracts the mask and checks that nothing outside the target folder changed.
    int32_t extract(const QByteArray& package, const QString& mask, const QString& into = QString())
    {
        const QString folder = into.isEmpty() ? target : into;
        EXPECT_TRUE(ZipPackage::writeFile(archive, package));
        // The snapshot is taken after the package is written, so only changes made by UnzipExtract
        // count.
        const std::string before = outside(folder);
        auto unzip = makeCom<Unzip>();
        unzip->setUnzipFileMask(mask);
        unzip->setUnzipOption(false);
        unzip->setUnzipTargetFolder(folder);
        unzip->setUnzipArchivePath(archive);
        const int32_t code = unzip->UnzipExtract();
        EXPECT_EQ(outside(folder), before) << "written outside the target folder";
        return code;
    }

    std::string outside(const QString& folder) const
    {
        // Entries under the folder are dropped by their "path/" prefix, but the folder's own entry
        // stays, so removing or replacing the folder also shows as a change.
        const QString inside = QDir(root.path()).relativeFilePath(folder) + QLatin1Char('/');
        QStringList entries = QString::fromStdString(tree(root.path())).split(QLatin1Char(' '));
        entries.removeIf([&](const QString& e) { return e.startsWith(inside); });
        return entries.join(QLatin1Char(' ')).toStdString();
    }

    std::string extracted() const { return tree(target); }

    QTemporaryDir root;
    QString target;
    QString archive;
};

const QByteArray Notes = "Firmware 4.17\r\nFixes the cutter.\r\n";

TEST_F(UnzipTest, NotesAndImagesAreExtractedFlatWithTheirBytes)
{
    const QByteArray package = ZipPackage()
                                   .add("Ver_info.txt", Notes)
                                   .add("cardfirm.bin", image(1, 70000))
                                   .add("firmware/boardfirm.bin", image(2, 150000))
                                   .add("bootload.bin", image(3, 4096), true)
                                   .add("readme.txt", "not an image")
                                   .addDirectory("firmware/old")
                                   .bytes();
    ASSERT_FALSE(package.isEmpty());

    // Only the exact notes name matches. The notes file is removed between runs so that the second
    // tree shows only what *.bin brings.
    EXPECT_EQ(extract(package, QStringLiteral("Ver_info.txt")), UnzipCodes::Ok);
    EXPECT_EQ(extracted(), "Ver_info.txt");
    EXPECT_EQ(testenv::fileBytes(target + QStringLiteral("/Ver_info.txt")), Notes);
    EXPECT_TRUE(QFile::remove(target + QStringLiteral("/Ver_info.txt")));

    EXPECT_EQ(extract(package, QStringLiteral("*.bin")), UnzipCodes::Ok);
    // The member under firmware/ lands flat as boardfirm.bin, readme.txt does not match, and the
    // directory entry firmware/old creates nothing.
    EXPECT_EQ(extracted(), "boardfirm.bin bootload.bin cardfirm.bin");
    EXPECT_EQ(testenv::fileBytes(target + QStringLiteral("/cardfirm.bin")), image(1, 70000));
    EXPECT_EQ(testenv::fileBytes(target + QStringLiteral("/boardfirm.bin")), image(2, 150000));
    EXPECT_EQ(testenv::fileBytes(target + QStringLiteral("/bootload.bin")), image(3, 4096));
    EXPECT_EQ(QFileInfo(target + QStringLiteral("/boardfirm.bin")).permissions() & QFile::ReadOther,
              QFile::Permissions());
}

TEST_F(UnzipTest, UpperCaseMembersKeepTheirNamesAndAreFoundIgnoringCase)
{
    ExtractionFolder folder(root.filePath(QStringLiteral("work")));
    const QByteArray package = ZipPackage()
                                   .add("VER_INFO.TXT", Notes)
                                   .add("BOARDFIRM.BIN", image(2, 3000))
                                   .add("BootLoad.Bin", image(3, 1000))
                                   .bytes();

    // Passing the ExtractionFolder's path as the target keeps its contents out of the outside
    // snapshot. Names keep the archive's case and are found through filePath, which ignores case.
    EXPECT_EQ(extract(package, QStringLiteral("Ver_info.txt"), folder.path()), UnzipCodes::Ok);
    EXPECT_EQ(testenv::fileBytes(folder.filePath(QStringLiteral("Ver_info.txt"))), Notes);
    EXPECT_EQ(extract(package, QStringLiteral("*.bin"), folder.path()), UnzipCodes::Ok);
    EXPECT_EQ(tree(folder.path()), "BOARDFIRM.BIN BootLoad.Bin VER_INFO.TXT");
    EXPECT_EQ(testenv::fileBytes(folder.filePath(QStringLiteral("boardfirm.bin"))), image(2, 3000));
    EXPECT_EQ(testenv::fileBytes(folder.filePath(QStringLiteral("bootload.bin"))), image(3, 1000));
    EXPECT_TRUE(folder.filePath(QStringLiteral("cardfirm.bin")).isEmpty());
}

TEST_F(UnzipTest, EmptyImageIsExtractedAsAnEmptyFile)
{
    const QByteArray package = ZipPackage().add("boardfirm.bin", image(2, 300)).add("bootload.bin", {}).bytes();
    EXPECT_EQ(extract(package, QStringLiteral("*.bin")), UnzipCodes::Ok);
    EXPECT_EQ(extracted(), "boardfirm.bin bootload.bin");
    EXPECT_EQ(QFileInfo(target + QStringLiteral("/bootload.bin")).size(), 0);
}

TEST_F(UnzipTest, HostileMemberNamesLandInTheTargetFolderUnderTheirLastComponent)
{
    const QByteArray absolute = QFile::encodeName(root.filePath(QStringLiteral("work/absolute.bin")));
    const QByteArray package = ZipPackage()
                                   .add("../up.bin", image(1, 100))
                                   .add("../../../twice-up.bin", image(2, 100))
                                   .add(absolute, image(3, 100))
                                   .add("..\\..\\back.bin", image(4, 100))
                                   .add("C:\\Windows\\drive.bin", image(5, 100))
                                   .addSymlink("link", QFile::encodeName(root.filePath(QStringLiteral("work"))))
                                   .add("link/through-link.bin", image(6, 100))
                                   .add("sub/..", "dot-dot")
                                   .add("sub/.", "dot")
                                   .add("trailing\\", "empty name")
                                   .bytes();
    ASSERT_FALSE(package.isEmpty());

    // Each name is cut at its last slash or backslash, so upward climbs, an absolute path and a
    // drive path all land in target. The symlink member link is not created although * matches it,
    // so link/through-link.bin is written beside it, not through it. Names whose last part is .,
    // .. or empty produce nothing, and the run still succeeds.
    EXPECT_EQ(extract(package, QStringLiteral("*")), UnzipCodes::Ok);
    EXPECT_EQ(extracted(), "absolute.bin back.bin drive.bin through-link.bin twice-up.bin up.bin");
    EXPECT_EQ(testenv::fileBytes(target + QStringLiteral("/back.bin")), image(4, 100));
}

TEST_F(UnzipTest, LinkPlantedUnderAnImageNameIsReplacedNotFollowed)
{
    const QString victim = root.filePath(QStringLiteral("work/victim"));
    ASSERT_TRUE(ZipPackage::writeFile(victim, "keep me"));
    // A link already standing at the image's name points at a file beside the target. The run must
    // replace the link with a regular file and leave the victim's bytes unchanged.
    ASSERT_TRUE(QFile::link(victim, target + QStringLiteral("/boardfirm.bin")));

    EXPECT_EQ(extract(ZipPackage().add("boardfirm.bin", image(2, 500)).bytes(), QStringLiteral("*.bin")),
              UnzipCodes::Ok);
    EXPECT_EQ(testenv::fileBytes(victim), "keep me");
    EXPECT_FALSE(QFileInfo(target + QStringLiteral("/boardfirm.bin")).isSymLink());
    EXPECT_EQ(testenv::fileBytes(target + QStringLiteral("/boardfirm.bin")), image(2, 500));
}

// Each bad package is refused with its code, and the target folder stays empty: no partial image, no temporary
// file, and none of the good members that came before the bad one.
TEST_F(UnzipTest, BadPackagesAreRefusedAndLeaveNothing)
{
    // The marker must appear verbatim in the package bytes for withFlippedByte to find it;
    // otherwise the package comes back empty and the loop's assertion stops. Flipping one bit
    // inside it leaves the declared sizes unchanged.
    const QByteArray marker = image(9, 2000);
    // A single 50000-byte member serves the cut and size cases. Cutting it in half drops the
    // central directory at the end of the zip, and withSizes shifts the declared uncompressed size
    // by 100 either way or the compressed size down by 1000.
    const QByteArray oneDeflated = ZipPackage().add("boardfirm.bin", image(2, 50000)).bytes();
    ZipPackage many;
    // i runs from 0 to MaxMembers inclusive, giving MaxMembers + 1 empty members, one above the
    // limit.
    for (int i = 0; i <= Unzip::MaxMembers; ++i)
        many.add("image" + QByteArray::number(i) + ".bin", {});

    struct Case {
        const char* what;
        QByteArray package;
        const char* mask;
        int32_t code;
    };
    // Links and directories are never candidates even when their names match *.bin, so packages
    // holding only those have no matching members. Last components that collide, also after case
    // folding, are ambiguous. One encrypted member refuses the whole package, including the plain
    // cardfirm.bin before it.
    const Case cases[] = {
        {"no notes", ZipPackage().add("boardfirm.bin", image(2, 10)).bytes(), "Ver_info.txt",
         UnzipCodes::NoMatchingMembers},
        {"no images", ZipPackage().add("Ver_info.txt", Notes).add("boardfirm.txt", "x").bytes(), "*.bin",
         UnzipCodes::NoMatchingMembers},
        {"only a link", ZipPackage().addSymlink("boardfirm.bin", "/etc/passwd").bytes(), "*.bin",
         UnzipCodes::NoMatchingMembers},
        {"only directories", ZipPackage().addDirectory("images.bin").addUnixDirectory("cardfirm.bin").bytes(), "*.bin",
         UnzipCodes::NoMatchingMembers},
        {"not a zip", "PK this is plain text, not a package", "*.bin", UnzipCodes::NotAnArchive},
        {"cut in half", oneDeflated.left(oneDeflated.size() / 2), "*.bin", UnzipCodes::NotAnArchive},
        {"same name after case folding",
         ZipPackage().add("a/boardfirm.bin", image(1, 10)).add("b/BoardFirm.BIN", image(2, 10)).bytes(), "*.bin",
         UnzipCodes::AmbiguousNames},
        {"same name in two folders",
         ZipPackage().add("a/bootload.bin", image(1, 10)).add("b/bootload.bin", image(2, 10)).bytes(), "*.bin",
         UnzipCodes::AmbiguousNames},
        {"encrypted member",
         ZipPackage().add("cardfirm.bin", image(1, 100)).addEncrypted("boardfirm.bin", image(2, 100), "x").bytes(),
         "*.bin", UnzipCodes::EncryptedMember},
        {"bad CRC",
         withFlippedByte(ZipPackage().add("cardfirm.bin", image(1, 3000)).add("boardfirm.bin", marker, true).bytes(),
                         marker),
         "*.bin", UnzipCodes::DamagedMember},
        {"declares more data than it holds", withSizes(oneDeflated, 0, 100), "*.bin", UnzipCodes::DamagedMember},
        {"declares less data than it holds", withSizes(oneDeflated, 0, -100), "*.bin", UnzipCodes::DamagedMember},
        {"compressed data cut short", withSizes(oneDeflated, -1000, 0), "*.bin", UnzipCodes::DamagedMember},
        {"too many members", many.bytes(), "*.bin", UnzipCodes::TooManyMembers},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_FALSE(c.package.isEmpty());
        EXPECT_EQ(extract(c.package, QString::fromLatin1(c.mask)), c.code);
        // Every refusal must leave the target empty, which also means each later case starts from
        // an empty folder.
        EXPECT_EQ(extracted(), "");
    }
}

TEST_F(UnzipTest, SizeLimitsKeepTheDownloadersArithmeticInRange)
{
    const QByteArray tooLarge(static_cast<qsizetype>(Unzip::MaxMemberBytes + 1), '\0');
    EXPECT_EQ(extract(ZipPackage().add("boardfirm.bin", tooLarge).bytes(), QStringLiteral("*.bin")),
              UnzipCodes::MemberTooLarge);

    // Two members of MaxTotalBytes / 2 + 1 bytes exceed the total by 1 or 2 bytes; a limit of 10
    // gives 6 + 6 = 12. The total limit reports the same code as one oversized member, and neither
    // member is extracted.
    const QByteArray half(static_cast<qsizetype>(Unzip::MaxTotalBytes / 2 + 1), '\0');
    EXPECT_EQ(
        extract(ZipPackage().add("boardfirm.bin", half).add("cardfirm.bin", half).bytes(), QStringLiteral("*.bin")),
        UnzipCodes::MemberTooLarge);
    EXPECT_EQ(extracted(), "");

    // One member of exactly MaxTotalBytes plus an empty one is accepted. So the total limit is
    // inclusive, and MaxMemberBytes is at least MaxTotalBytes.
    const QByteArray largest(static_cast<qsizetype>(Unzip::MaxTotalBytes), '\0');
    EXPECT_EQ(
        extract(ZipPackage().add("boardfirm.bin", largest).add("bootload.bin", {}).bytes(), QStringLiteral("*.bin")),
        UnzipCodes::Ok);
    EXPECT_EQ(QFileInfo(target + QStringLiteral("/boardfirm.bin")).size(), Unzip::MaxTotalBytes);
}

TEST_F(UnzipTest, MissingInputsAndUnsupportedOptionAreRefused)
{
    const QByteArray package = ZipPackage().add("boardfirm.bin", image(2, 10)).bytes();
    ASSERT_TRUE(ZipPackage::writeFile(archive, package));
    struct Case {
        const char* what;
        QString mask, folder, path;
        bool option;
        int32_t code;
    };
    const QString bin = QStringLiteral("*.bin");
    // The true option, an empty mask or an empty archive path are invalid arguments. A missing
    // archive is not found, and a missing target or a target that is a file is unusable.
    const Case cases[] = {
        {"recreate folders", bin, target, archive, true, UnzipCodes::InvalidArgument},
        {"no mask", QString(), target, archive, false, UnzipCodes::InvalidArgument},
        {"no package", bin, target, QString(), false, UnzipCodes::InvalidArgument},
        {"package missing", bin, target, root.filePath(QStringLiteral("none.ufz")), false, UnzipCodes::ArchiveNotFound},
        {"target missing", bin, root.filePath(QStringLiteral("work/none")), archive, false,
         UnzipCodes::TargetFolderUnusable},
        {"target is a file", bin, archive, archive, false, UnzipCodes::TargetFolderUnusable},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Unzip unzip;
        unzip.setUnzipFileMask(c.mask);
        unzip.setUnzipOption(c.option);
        unzip.setUnzipTargetFolder(c.folder);
        unzip.setUnzipArchivePath(c.path);
        EXPECT_EQ(unzip.UnzipExtract(), c.code);
    }
    EXPECT_EQ(extracted(), "");
}

TEST(Unzip, EveryCodeHasItsOwnText)
{
    Unzip unzip;
    QStringList texts;
    // The codes are walked without gaps from Ok to OutOfMemory. With Ok at 0, the count after
    // removing duplicates equals OutOfMemory + 1 only if every text differs.
    for (int32_t code = UnzipCodes::Ok; code <= UnzipCodes::OutOfMemory; ++code)
        texts << unzip.UnzipErrorText(code);
    texts.removeDuplicates();
    EXPECT_EQ(texts.size(), UnzipCodes::OutOfMemory + 1);
    // A code outside the range still gets a text, and that text names the number.
    EXPECT_TRUE(unzip.UnzipErrorText(99).contains(QStringLiteral("99")));
    EXPECT_TRUE(unzip.supportsInterface(Unzip::InterfaceId));
    EXPECT_EQ(Unzip::ClassId.toString(QUuid::WithBraces), QStringLiteral("{db797690-40e0-11d2-9bd5-0060082ae372}"));
}

TEST(Unzip, MaskMatching)
{
    struct Case {
        const char* mask;
        const char* name;
        bool matches;
    };
    // * matches any run of characters including none, ? matches exactly one, and case is ignored.
    // The mask must cover the whole name: .bin matches *.bin but x.binx does not, and a*b*c fails
    // on aXcYb because the name does not end in c. An empty mask matches nothing, while * matches
    // an empty name.
    const Case cases[] = {
        {"*.bin", "boardfirm.bin", true},
        {"*.bin", "BOARDFIRM.BIN", true},
        {"*.bin", ".bin", true},
        {"*.bin", "bin", false},
        {"*.bin", "x.bin.txt", false},
        {"*.bin", "x.binx", false},
        {"Ver_info.txt", "VER_INFO.TXT", true},
        {"Ver_info.txt", "Ver_info.txt.bak", false},
        {"Ver_info.txt", "xVer_info.txt", false},
        {"?oot*.b?n", "bootload.bin", true},
        {"a*b*c", "aXbYbZc", true},
        {"a*b*c", "aXcYb", false},
        {"*", "", true},
        {"", "x", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Unzip::maskMatches(QString::fromLatin1(c.mask), QString::fromLatin1(c.name)), c.matches)
            << c.mask << " / " << c.name;
}

} // namespace
