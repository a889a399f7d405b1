#pragma once

#include <QListWidget>
#include <QString>
#include <functional>

// The files of one folder whose names match a pattern, as a list to choose from. The same event rule as Ctl:
// choosing an entry (mouse or keys) runs the click handler once; setting the index from the program runs it at
// once, also for the entry already chosen; changing the folder or the pattern refills the list without a choice
// and runs nothing.
class FileListBox : public QListWidget {
    Q_OBJECT

public:
    explicit FileListBox(QWidget* parent = nullptr);

    QString Path() const { return path_; }
    // Lists the folder; error 76 (path not found) when it is not a folder that can be read, the list unchanged.
    void setPath(const QString& folder);
    // Patterns joined by ";" ("a*.ufz;b*.ufz"); * and ? as wildcards, letter case ignored.
    QString Pattern() const { return pattern_; }
    void setPattern(const QString& patterns);
    // The chosen entry's name; empty without a choice.
    QString FileName() const;
    int ListIndex() const { return currentRow(); }
    // -1 to count - 1, else error 380.
    void setListIndex(int index);
    // Refills the list from the folder.
    void Refresh();

    void onClick(std::function<void()> handler) { click_ = std::move(handler); }

private:
    void fill(const QStringList& names);

    QString path_;
    QString pattern_ = QStringLiteral("*.*");
    std::function<void()> click_;
};
