#pragma once

#include <QString>
#include <QStringList>
#include <QWidget>
#include <cstdint>
#include <memory>

class HelpFile;
class QLineEdit;
class QListWidget;
class QMenu;
class QTabWidget;
class QTextBrowser;
class QTreeWidget;

// The library's help window: a topic of a compiled help file beside the contents, index and search tabs, and an
// options menu. Each window has a nonzero 32-bit handle that callers keep to name it again. A window with an owner
// stays above it and goes with it.
class HelpWindow : public QWidget {
    Q_OBJECT

public:
    enum class Tab { Contents = 0, Index = 1, Search = 2 };
    // The options menu's commands, by the numbers callers use to remove them.
    static constexpr int HomeCommand = 0xEFFC;
    static constexpr int BackCommand = 0xEFFD;
    static constexpr int ForwardCommand = 0xEFFE;
    static constexpr int JumpToUrlCommand = 0xEFFF;

    HelpWindow(std::shared_ptr<HelpFile> file, const QString& windowName, QWidget* owner);
    ~HelpWindow() override;

    int32_t handle() const { return handle_; }
    const std::shared_ptr<HelpFile>& file() const { return file_; }
    const QString& windowName() const { return windowName_; }

    // Shows a topic ("fonts.htm", "/fonts.htm#part"); a topic the file lacks shows a notice and answers false.
    bool showTopic(const QString& topic);
    // The path inside the file of the topic shown; empty before any or after a missing one.
    QString currentTopic() const { return currentTopic_; }
    QString currentText() const;

    void showTab(Tab tab);
    Tab currentTab() const;
    // Shows the index with the keyword's line chosen (when the index has it).
    void selectKeyword(const QString& keyword);
    // Runs a search and lists the topics found on the search tab; answers them.
    QStringList search(const QString& query);

    bool hasMenuCommand(int id) const;
    // Removes a command from the options menu; false when the menu has none of that number.
    bool removeMenuCommand(int id);

    QTreeWidget* contentsTree() const { return contents_; }
    QListWidget* indexList() const { return index_; }
    QListWidget* searchResults() const { return results_; }

private:
    void fillContents();
    void fillIndex();
    void openItemTopic(const QString& topic);
    void jumpToUrl();

    std::shared_ptr<HelpFile> file_;
    QString windowName_;
    int32_t handle_;
    QString currentTopic_;
    QTabWidget* tabs_;
    QTreeWidget* contents_;
    QLineEdit* indexFilter_;
    QListWidget* index_;
    QLineEdit* query_;
    QListWidget* results_;
    QTextBrowser* browser_;
    QMenu* options_;
};
