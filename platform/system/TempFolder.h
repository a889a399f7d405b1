#pragma once

#include <QString>
#include <mutex>
#include <string>
#include <vector>
#include <sys/types.h>

// A private folder for the run's temporary files (unpacked firmware images, print files), so that no file is
// written under a fixed name in a folder other users share. Made with mode 0700 under TEMP, else TMPDIR, else
// /tmp, on first use; removed with everything in it when its owner goes, the run's folder at program exit.
class TempFolder {
public:
    TempFolder() = default;
    ~TempFolder();
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    // The folder's absolute path, made on the first call. Raises error 75 (path/file access error) when no
    // folder can be made in any of the candidates.
    QString path();
    // Removes the folder and its contents now; a later path() makes a new one. Symbolic links inside are removed,
    // never followed. Only the process that made the folder removes it (a forked child leaves it alone).
    void remove() noexcept;

    // The folder of this run, removed at program exit.
    static TempFolder& run();
    // Where temporary folders are made, in order: TEMP, TMPDIR (when set, made absolute), /tmp.
    static std::vector<QString> candidates();

private:
    std::mutex mutex_;
    std::string path_;
    pid_t owner_ = 0;
};
