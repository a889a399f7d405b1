/*
 * Tests InstanceLock, which locks a name inside a folder. Only one object holds a name at a time,
 * until it releases it or its process dies. The default folder is the runtime folder, or else a
 * private per-user folder under the temp folder. Each test uses its own QTemporaryDir, so locks
 * from different tests never meet.
 */
#include "platform/system/InstanceLock.h"
#include "support/ScopedEnv.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <csignal>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

TEST(InstanceLock, OneHolderPerNameUntilItLetsGo)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    InstanceLock first(QStringLiteral("RM3Conf"), folder.path());
    InstanceLock second(QStringLiteral("RM3Conf"), folder.path());
    InstanceLock other(QStringLiteral("R2Conf"), folder.path());

    EXPECT_TRUE(first.acquire());
    // Asking again while holding succeeds rather than counting the holder as a rival.
    EXPECT_TRUE(first.acquire()); // held already
    EXPECT_FALSE(second.acquire());
    EXPECT_FALSE(second.isHeld());
    EXPECT_TRUE(other.acquire());
    EXPECT_EQ(first.filePath(), folder.filePath(QStringLiteral("RM3Conf.lock")));

    first.release();
    EXPECT_TRUE(second.acquire());
    // After its release, first competes like any other object, and second now holds the name.
    EXPECT_FALSE(first.acquire());
}

TEST(InstanceLock, AnInstanceThatCrashedBlocksNothing)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    // The pipe makes the parent wait until the child has tried to acquire, so the parent's own
    // attempt cannot run ahead of it.
    int ready[2];
    ASSERT_EQ(pipe(ready), 0);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        InstanceLock lock(QStringLiteral("RM3Conf"), folder.path());
        const char answer = lock.acquire() ? '1' : '0';
        (void)!write(ready[1], &answer, 1);
        // The child keeps the lock by sleeping until it is killed; SIGKILL gives it no chance to
        // release, which is the crash being simulated.
        pause();
        _exit(0);
    }
    char answer = 0;
    ASSERT_EQ(read(ready[0], &answer, 1), 1);
    close(ready[0]);
    close(ready[1]);
    EXPECT_EQ(answer, '1');

    InstanceLock lock(QStringLiteral("RM3Conf"), folder.path());
    EXPECT_FALSE(lock.acquire());
    kill(child, SIGKILL);
    int status = 0;
    waitpid(child, &status, 0);
    // Once waitpid has reaped the child, its hold has ended with its process, with no release ever
    // called.
    EXPECT_TRUE(lock.acquire());
}

TEST(InstanceLock, FolderIsTheRuntimeFolderElseAPrivateOneOfTheUser)
{
    QTemporaryDir runtime;
    QTemporaryDir temp;
    ASSERT_TRUE(runtime.isValid() && temp.isValid());
    // TEMP is unset so that only TMPDIR decides where the fallback folder goes.
    const ScopedEnv unsetTemp("TEMP", std::nullopt);
    const ScopedEnv tmpdir("TMPDIR", QFile::encodeName(temp.path()));
    {
        const ScopedEnv xdg("XDG_RUNTIME_DIR", QFile::encodeName(runtime.path()));
        EXPECT_EQ(InstanceLock::defaultFolder(), runtime.path());
    }
    const ScopedEnv noXdg("XDG_RUNTIME_DIR", std::nullopt);
    // The private folder is named after the effective user id, so user 1000 gets nudo-lock-1000
    // under TMPDIR.
    const QString own = temp.filePath(QStringLiteral("nudo-lock-%1").arg(geteuid()));
    EXPECT_EQ(InstanceLock::defaultFolder(), own);
    struct stat st {};
    ASSERT_EQ(lstat(QFile::encodeName(own).constData(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0700u);

    // A folder of that name that others may write to is not taken; with no other place there is no lock, and the
    // program runs.
    ASSERT_EQ(chmod(QFile::encodeName(own).constData(), 0777), 0);
    const ScopedEnv onlyThere("TMPDIR", QFile::encodeName(temp.path()));
    // Once the private folder is open to all, defaultFolder must not answer anything inside the
    // temp folder.
    if (InstanceLock::defaultFolder().startsWith(temp.path()))
        ADD_FAILURE() << "an open folder was used";
    // Here acquire answers true so that the program can run, but isHeld stays false because
    // nothing was locked.
    InstanceLock lock(QStringLiteral("RM3Conf"), temp.filePath(QStringLiteral("missing")));
    EXPECT_TRUE(lock.acquire());
    EXPECT_FALSE(lock.isHeld());
}
