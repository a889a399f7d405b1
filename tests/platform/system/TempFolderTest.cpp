/*
 * Tests TempFolder, which makes a private 0700 folder under TEMP, then TMPDIR, then /tmp. path()
 * creates the folder once and then keeps returning it. Destruction or remove() deletes it with its
 * contents but does not follow links. A forked child does not delete the parent's folder.
 * TempFolder::run() gives one folder per process, and it is gone after a normal exit, which is
 * checked by running this binary again as a child.
 */
#include "platform/system/TempFolder.h"
#include "support/ScopedEnv.h"
#include "support/TestApplication.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {
// ASSERT_TRUE in a void helper returns only from the helper, though the test is still marked
// failed.
void writeFile(const QString& path, const QByteArray& data)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly)) << path.toStdString();
    f.write(data);
}

// lstat reports a link's own mode rather than its target's. Keeping 07777 lets the 0700 checks
// also exclude the setuid, setgid and sticky bits.
mode_t modeOf(const QString& path)
{
    struct stat st {};
    EXPECT_EQ(lstat(QFile::encodeName(path).constData(), &st), 0);
    return st.st_mode & 07777;
}
} // namespace

TEST(TempFolder, MadePrivateUnderTempThenTmpdirThenTmp)
{
    QTemporaryDir temp;
    QTemporaryDir tmpdir;
    ASSERT_TRUE(temp.isValid() && tmpdir.isValid());
    const QString missing = temp.path() + QStringLiteral("/missing");
    struct Case {
        std::optional<QByteArray> temp;
        std::optional<QByteArray> tmpdir;
        QString expectedBase;
    };
    // A TEMP that is set wins. A TEMP that is unset, empty or names a missing folder falls through
    // to TMPDIR, and with neither set, /tmp is used.
    const Case cases[] = {
        {QFile::encodeName(temp.path()), QFile::encodeName(tmpdir.path()), temp.path()},
        {std::nullopt, QFile::encodeName(tmpdir.path()), tmpdir.path()},
        {QByteArray(), QFile::encodeName(tmpdir.path()), tmpdir.path()},
        {QFile::encodeName(missing), QFile::encodeName(tmpdir.path()), tmpdir.path()},
        {std::nullopt, std::nullopt, QStringLiteral("/tmp")},
    };
    for (const auto& c : cases) {
        ScopedEnv t("TEMP", c.temp);
        ScopedEnv d("TMPDIR", c.tmpdir);
        TempFolder folder;
        const QString path = folder.path();
        // absolutePath is the parent folder, which must be the expected base.
        EXPECT_EQ(QFileInfo(path).absolutePath(), c.expectedBase);
        EXPECT_TRUE(QFileInfo(path).isDir());
        EXPECT_EQ(modeOf(path), mode_t(0700));
        // Repeated calls return the same folder, while another TempFolder gets a different one.
        EXPECT_EQ(folder.path(), path);
        TempFolder other;
        EXPECT_NE(other.path(), path);
    }
}

TEST(TempFolder, RemovalTakesTheContentsButNeverFollowsLinks)
{
    QTemporaryDir outside;
    ASSERT_TRUE(outside.isValid());
    writeFile(outside.filePath(QStringLiteral("keep.txt")), "keep");
    ASSERT_TRUE(QDir(outside.path()).mkdir(QStringLiteral("keepdir")));
    writeFile(outside.filePath(QStringLiteral("keepdir/inner.txt")), "inner");

    // TEMP points into outside, so the folder is made next to the files that must survive.
    ScopedEnv t("TEMP", QFile::encodeName(outside.path()));
    QString path;
    {
        TempFolder folder;
        path = folder.path();
        writeFile(path + QStringLiteral("/image.bin"), "data");
        ASSERT_TRUE(QDir(path).mkpath(QStringLiteral("a/b/c")));
        writeFile(path + QStringLiteral("/a/b/c/deep.txt"), "deep");
        // The folder holds a link to a file, a link to a folder and a dangling link.
        ASSERT_TRUE(QFile::link(outside.filePath(QStringLiteral("keep.txt")), path + QStringLiteral("/file-link")));
        ASSERT_TRUE(QFile::link(outside.filePath(QStringLiteral("keepdir")), path + QStringLiteral("/a/dir-link")));
        ASSERT_TRUE(QFile::link(QStringLiteral("/nowhere"), path + QStringLiteral("/dangling")));
    }
    // The folder is gone, yet the targets of both links remain, so removal deleted the links
    // rather than what they point to.
    EXPECT_FALSE(QFileInfo::exists(path));
    EXPECT_TRUE(QFileInfo::exists(outside.filePath(QStringLiteral("keep.txt"))));
    EXPECT_TRUE(QFileInfo::exists(outside.filePath(QStringLiteral("keepdir/inner.txt"))));
}

TEST(TempFolder, RemoveThenUseAgainMakesANewFolder)
{
    TempFolder folder;
    const QString first = folder.path();
    folder.remove();
    EXPECT_FALSE(QFileInfo::exists(first));
    // A second remove() on an already removed folder is allowed, and path() afterwards makes a
    // fresh folder.
    folder.remove();
    const QString second = folder.path();
    EXPECT_TRUE(QFileInfo(second).isDir());
}

TEST(TempFolder, AForkedChildLeavesTheFolderAlone)
{
    TempFolder folder;
    const QString path = folder.path();
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        folder.remove();
        // _exit skips destructors and exit handlers, so only the explicit remove() runs in the
        // child.
        _exit(0);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    EXPECT_TRUE(QFileInfo(path).isDir());
}

// Run by the test below in a process of its own: prints the run's folder and ends normally.
TEST(TempFolderChild, DISABLED_PrintRunFolder)
{
    // run() must hand back the same folder on every call within one process.
    const QString path = TempFolder::run().path();
    EXPECT_EQ(TempFolder::run().path(), path);
    // The flush makes the line reach the pipe before the process ends.
    printf("RUNFOLDER:%s\n", QFile::encodeName(path).constData());
    fflush(stdout);
}

TEST(TempFolder, TheRunsFolderGoesAtProgramExit)
{
    // The application object is needed for applicationFilePath.
    TestApplication::ensure();
    QTemporaryDir temp;
    ASSERT_TRUE(temp.isValid());
    QProcess child;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("TEMP"), temp.path());
    child.setProcessEnvironment(env);
    // Starts this same test binary running only the disabled child test, with TEMP set to a fresh
    // folder so the run folder is made there.
    child.start(QCoreApplication::applicationFilePath(),
                {QStringLiteral("--gtest_also_run_disabled_tests"),
                 QStringLiteral("--gtest_filter=TempFolderChild.DISABLED_PrintRunFolder")});
    ASSERT_TRUE(child.waitForFinished(60000));
    const QString out = QString::fromLocal8Bit(child.readAllStandardOutput());
    ASSERT_EQ(child.exitCode(), 0) << out.toStdString();
    const auto match = QRegularExpression(QStringLiteral("RUNFOLDER:(\\S+)")).match(out);
    ASSERT_TRUE(match.hasMatch()) << out.toStdString();
    const QString path = match.captured(1);
    EXPECT_EQ(QFileInfo(path).absolutePath(), temp.path());
    // The folder was made under TEMP and no longer exists after the child exited normally.
    EXPECT_FALSE(QFileInfo::exists(path));
}
