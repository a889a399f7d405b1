#pragma once

#include <QString>

// A fresh private folder (mode 0700, random name) for the files unpacked from one firmware package, so that no
// image of an earlier package can be taken for one of the next. The folder and everything in it are removed when
// the object is released, whatever happened in between; removal never follows a link out of the folder.
class ExtractionFolder {
public:
    // Makes the folder under parentFolder (the program's private temporary folder); raises error 75 when it
    // cannot.
    explicit ExtractionFolder(const QString& parentFolder);
    ~ExtractionFolder();
    ExtractionFolder(const ExtractionFolder&) = delete;
    ExtractionFolder& operator=(const ExtractionFolder&) = delete;
    ExtractionFolder(ExtractionFolder&& other) noexcept;
    ExtractionFolder& operator=(ExtractionFolder&& other) noexcept;

    // Empty once the folder has been removed.
    const QString& path() const { return path_; }
    // The path of the file in the folder whose name equals name without regard to case (members keep the case
    // they have in the package); empty when there is none.
    QString filePath(const QString& name) const;
    // Removes the folder with all it holds; true when nothing is left. Later calls do nothing.
    bool remove() noexcept;

private:
    QString parent_;
    QString name_;
    QString path_;
};
