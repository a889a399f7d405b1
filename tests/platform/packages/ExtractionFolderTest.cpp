/*
 * Tests ExtractionFolder, which owns a newly created folder under a given parent. Construction
 * makes a new, empty, real directory open only to its owner, and throws ComError when the parent
 * is missing or empty. Destruction, remove() and move-assignment delete the folder with all its
 * contents but leave the targets of links inside it alone. A move hands the folder over so that
 * only the receiver deletes it. filePath finds a regular file inside by name, ignoring case.
 */
#include "platform/packages/ExtractionFolder.h"
#include "platform/base/ComError.h"
#include "support/FileBytes.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <optional>

namespace {

TEST(ExtractionFolder, EachPackageGetsAFreshPrivateFolder)
{
    QTemporaryDir parent;
    ASSERT_TRUE(parent.isValid());
    ExtractionFolder first(parent.path());
    ExtractionFolder second(parent.path());
    EXPECT_NE(first.path(), second.path());
    for (const ExtractionFolder* f : {&first, &second}) {
        const QFileInfo info(f->path());
        EXPECT_TRUE(info.isDir());
        EXPECT_FALSE(info.isSymLink());
        EXPECT_EQ(info.absolutePath(), QDir(parent.path()).absolutePath());
        EXPECT_EQ(info.permissions() & (QFile::ReadGroup | QFile::WriteGroup | QFile::ExeGroup | QFile::ReadOther |
                                        QFile::WriteOther | QFile::ExeOther),
                  QFile::Permissions());
        EXPECT_TRUE(QDir(f->path()).isEmpty(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot));
    }
}

// What the folder's links point to survives its removal; the links themselves go with it.
TEST(ExtractionFolder, ReleaseRemovesEverythingInsideAndNothingOutside)
{
    QTemporaryDir parent;
    ASSERT_TRUE(parent.isValid());
    const QString outsideFile = parent.filePath(QStringLiteral("precious.txt"));
    const QString outsideDir = parent.filePath(QStringLiteral("precious"));
    ASSERT_TRUE(testenv::writeBytes(outsideFile, "keep"));
    ASSERT_TRUE(QDir(parent.path()).mkdir(QStringLiteral("precious")));
    ASSERT_TRUE(testenv::writeBytes(outsideDir + QStringLiteral("/inner.txt"), "keep too"));

    QString path;
    {
        ExtractionFolder folder(parent.path());
        path = folder.path();
        ASSERT_TRUE(testenv::writeBytes(path + QStringLiteral("/boardfirm.bin"), "image"));
        ASSERT_TRUE(testenv::writeBytes(path + QStringLiteral("/.unzip-1.part"), "partial"));
        ASSERT_TRUE(QDir(path).mkpath(QStringLiteral("a/b")));
        ASSERT_TRUE(testenv::writeBytes(path + QStringLiteral("/a/b/deep.bin"), "deep"));
        // Links to a file and to a directory outside, one nested deeper, show that removal deletes
        // the links but not their targets. The owner-read-only file shows that removal does not
        // need write permission on the file itself.
        ASSERT_TRUE(QFile::link(outsideFile, path + QStringLiteral("/link-to-file")));
        ASSERT_TRUE(QFile::link(outsideDir, path + QStringLiteral("/link-to-dir")));
        ASSERT_TRUE(QFile::link(outsideDir, path + QStringLiteral("/a/link-to-dir")));
        QFile::setPermissions(path + QStringLiteral("/boardfirm.bin"), QFile::ReadOwner);
    }
    EXPECT_FALSE(QFileInfo::exists(path));
    EXPECT_EQ(testenv::fileBytes(outsideFile), "keep");
    EXPECT_EQ(testenv::fileBytes(outsideDir + QStringLiteral("/inner.txt")), "keep too");
}

TEST(ExtractionFolder, RemoveIsExplicitOnceAndMovesHandOverTheFolder)
{
    QTemporaryDir parent;
    ASSERT_TRUE(parent.isValid());
    std::optional<ExtractionFolder> held;
    QString path;
    {
        ExtractionFolder folder(parent.path());
        path = folder.path();
        // The moved-from object is destroyed when this block ends, and the check below requires
        // that it leaves the directory alone.
        held.emplace(std::move(folder));
    }
    EXPECT_TRUE(QFileInfo(path).isDir()) << "a moved-from folder must not remove the folder it handed over";
    EXPECT_EQ(held->path(), path);
    EXPECT_TRUE(held->remove());
    EXPECT_FALSE(QFileInfo::exists(path));
    EXPECT_TRUE(held->path().isEmpty());
    // A second remove on an emptied object still reports true, and lookups on it give an empty
    // path.
    EXPECT_TRUE(held->remove());
    EXPECT_TRUE(held->filePath(QStringLiteral("boardfirm.bin")).isEmpty());

    // Assigning a new folder releases the old one.
    held.emplace(parent.path());
    const QString old = held->path();
    *held = ExtractionFolder(parent.path());
    EXPECT_FALSE(QFileInfo::exists(old));
    EXPECT_TRUE(QFileInfo(held->path()).isDir());
}

TEST(ExtractionFolder, LookupIgnoresCaseAndSkipsLinks)
{
    QTemporaryDir parent;
    ASSERT_TRUE(parent.isValid());
    ExtractionFolder folder(parent.path());
    ASSERT_TRUE(testenv::writeBytes(folder.path() + QStringLiteral("/BoardFirm.BIN"), "image"));
    ASSERT_TRUE(testenv::writeBytes(parent.filePath(QStringLiteral("elsewhere")), "x"));
    ASSERT_TRUE(
        QFile::link(parent.filePath(QStringLiteral("elsewhere")), folder.path() + QStringLiteral("/bootload.bin")));
    // The name comes back as stored on disk. The link bootload.bin is skipped although it points
    // at a regular file, and an absent name gives an empty path.
    EXPECT_EQ(folder.filePath(QStringLiteral("boardfirm.bin")), folder.path() + QStringLiteral("/BoardFirm.BIN"));
    EXPECT_TRUE(folder.filePath(QStringLiteral("bootload.bin")).isEmpty());
    EXPECT_TRUE(folder.filePath(QStringLiteral("cardfirm.bin")).isEmpty());
}

TEST(ExtractionFolder, MissingParentRaisesPathError)
{
    QTemporaryDir parent;
    ASSERT_TRUE(parent.isValid());
    // Both a path that does not exist and an empty string must throw ComError with the number the
    // loop checks.
    for (const QString& bad : {parent.filePath(QStringLiteral("missing")), QString()}) {
        try {
            ExtractionFolder folder(bad);
            ADD_FAILURE() << "no error for " << bad.toStdString();
        } catch (const ComError& e) {
            EXPECT_EQ(e.number(), 75);
        }
    }
}

} // namespace
