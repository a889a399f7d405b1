#include "platform/base/ReplacingFile.h"
#include "support/FileBytes.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cerrno>
#include <sys/stat.h>

TEST(ReplacingFileTest, TheTargetChangesOnlyWhenAllOfTheNewFileIsThere)
{
    QTemporaryDir dir;
    const QString target = dir.filePath(QStringLiteral("settings"));
    ASSERT_TRUE(testenv::writeBytes(target, "old"));
    const QStringList before = QDir(dir.path()).entryList(QDir::Files | QDir::Hidden);

    // Given up half-way: the old file stays, the temporary one goes.
    {
        ReplacingFile out(target, target);
        ASSERT_EQ(out.create(), 0);
        ASSERT_EQ(out.write("new", 3), 0);
    }
    EXPECT_EQ(testenv::fileBytes(target), QByteArray("old"));
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), before);

    // Committed: the new text with the mode asked for.
    {
        ReplacingFile out(target, dir.filePath(QStringLiteral(".settings")));
        ASSERT_EQ(out.create(), 0);
        const QByteArray text(200000, 'n');
        ASSERT_EQ(out.write(text.constData(), text.size()), 0);
        EXPECT_EQ(out.commit(0640), 0);
        EXPECT_EQ(testenv::fileBytes(target), text);
    }
    struct stat st {};
    ASSERT_EQ(::stat(QFile::encodeName(target).constData(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 0640u);
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), before);

    // A rename that fails reports why and leaves nothing behind.
    const QString folderTarget = dir.filePath(QStringLiteral("folder"));
    ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("folder")));
    ASSERT_TRUE(QFile(target).copy(dir.filePath(QStringLiteral("folder/inside"))));
    {
        ReplacingFile out(folderTarget, target);
        ASSERT_EQ(out.create(), 0);
        EXPECT_EQ(out.commit(0600), EISDIR);
    }
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), before);

    // No folder to make the temporary file in.
    ReplacingFile nowhere(dir.filePath(QStringLiteral("none/x")), dir.filePath(QStringLiteral("none/x")));
    EXPECT_EQ(nowhere.create(), ENOENT);
}
