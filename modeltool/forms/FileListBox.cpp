/*
 * Lists the readable files of one folder that match semicolon-separated name patterns, sorted by
 * name ignoring letter case. setPath keeps a folder only once it was read; setPattern and Refresh
 * reread the kept folder. Refills run under a signal blocker, so the row signal reaches the click
 * handler only for user choices, while setListIndex calls it itself.
 */
#include "modeltool/forms/FileListBox.h"

#include "modeltool/forms/GuardedConnect.h"
#include "platform/base/ComError.h"

#include <QDir>
#include <QFileInfo>
#include <QSignalBlocker>

namespace {
QStringList filesOf(const QString& folder, const QString& patterns)
{
    const QFileInfo info(folder);
    // An empty, missing or unreadable folder raises PathNotFound before anything is filled, so
    // setPath leaves the list and path_ unchanged.
    if (folder.isEmpty() || !info.isDir() || !info.isReadable())
        throw ComError::standard(ErrorNumbers::PathNotFound, QStringLiteral("FileListBox"));
    QDir dir(folder);
    dir.setNameFilters(patterns.split(QLatin1Char(';'), Qt::SkipEmptyParts));
    dir.setFilter(QDir::Files | QDir::Readable);
    dir.setSorting(QDir::Name | QDir::IgnoreCase);
    return dir.entryList();
}
} // namespace

FileListBox::FileListBox(QWidget* parent) : QListWidget(parent)
{
    setSelectionMode(QAbstractItemView::SingleSelection);
    // Only the user's choices arrive here: the program's own changes block the signal.
    guardedConnect(this, &QListWidget::currentRowChanged, this, [this](int row) {
        if (row >= 0 && click_) {
            const auto handler = click_;
            handler();
        }
    });
}

void FileListBox::fill(const QStringList& names)
{
    const QSignalBlocker blocker(this);
    clear();
    addItems(names);
    // A refill always ends without a selection, so FileName returns empty until a row is chosen.
    setCurrentRow(-1);
}

void FileListBox::setPath(const QString& folder)
{
    const QString absolute = QFileInfo(folder).absoluteFilePath();
    fill(filesOf(absolute, pattern_));
    path_ = absolute;
}

void FileListBox::setPattern(const QString& patterns)
{
    pattern_ = patterns;
    Refresh();
}

void FileListBox::Refresh()
{
    if (path_.isEmpty())
        return;
    try {
        fill(filesOf(path_, pattern_));
    } catch (const ComError&) {
        fill({}); // the folder has gone
    }
}

QString FileListBox::FileName() const
{
    const QListWidgetItem* item = currentItem();
    return item && currentRow() >= 0 ? item->text() : QString();
}

void FileListBox::setListIndex(int index)
{
    // Rows -1 to count - 1 are accepted; -1 clears the selection.
    if (index < -1 || index >= count())
        throw ComError::standard(ErrorNumbers::InvalidPropertyValue, QStringLiteral("FileListBox"));
    {
        const QSignalBlocker blocker(this);
        setCurrentRow(index);
    }
    // The handler runs even when the row did not change, and runs as a copy so it may replace
    // itself.
    if (click_) {
        const auto handler = click_;
        handler();
    }
}
