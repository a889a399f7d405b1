#pragma once

#include <QString>

// One running instance of a program per user: while it runs, the program holds an exclusive lock (flock) on a
// file named after it. The lock goes with the process, so a program that crashed blocks no later start.
//
// The file lives in the user's runtime folder ($XDG_RUNTIME_DIR); without one, in a folder of the user's own
// ("nudo-lock-<uid>", mode 0700, owned by the user) beside the runs' private temporary folders, never under a
// fixed name in a folder that others can write to. When no such place can be had, nothing is locked and the
// program runs: a lock it cannot make never keeps it from starting.
class InstanceLock {
public:
    // name: the program's name ("RM3Conf"); folder: where the lock file goes, empty for the default folder.
    explicit InstanceLock(const QString& name, const QString& folder = QString());
    ~InstanceLock();
    InstanceLock(const InstanceLock&) = delete;
    InstanceLock& operator=(const InstanceLock&) = delete;

    // False when another instance holds the lock; true when this one holds it (taken now or before) or when no
    // lock can be made.
    bool acquire();
    void release() noexcept;
    bool isHeld() const { return fd_ >= 0; }
    // The lock file's path; empty when there is no folder to put it in.
    QString filePath() const { return path_; }

    // $XDG_RUNTIME_DIR, else the user's own folder beside the temporary folders (made when missing); empty when
    // neither can be used.
    static QString defaultFolder();

    // The program's lock, which its main window asks at start-up; none is installed in a test unless it installs
    // one. The caller keeps it alive while it is installed.
    static void install(InstanceLock* lock);
    static InstanceLock* installed();

private:
    QString path_;
    int fd_ = -1;
};
