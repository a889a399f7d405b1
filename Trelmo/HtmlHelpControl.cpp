/*
 * Static entry points that find, open and close help windows and the one text popup. Open windows
 * are kept in a function-static list of QPointers, pruned by forgetClosed before each walk.
 * Windows are matched by absolute file path and, ignoring case, window name, and windows on the
 * same path share one HelpFile. Each display call gets its window through windowFor, shows a
 * topic, brings it forward with present and answers its handle, or 0 when nothing is shown.
 * Showing a popup deletes the one before it.
 */
#include "Trelmo/HtmlHelpControl.h"

#include "Trelmo/HelpFile.h"
#include "platform/system/MessageBoxService.h"

#include <QFileInfo>
#include <QPointer>
#include <QWidget>

namespace {

std::vector<QPointer<HelpWindow>>& openWindows()
{
    static std::vector<QPointer<HelpWindow>> windows;
    return windows;
}

QPointer<HelpPopup>& openPopup()
{
    static QPointer<HelpPopup> popup;
    return popup;
}

void forgetClosed()
{
    auto& windows = openWindows();
    // Windows delete themselves on close and their QPointers go null; dropping those here lets
    // later loops dereference each entry.
    std::erase_if(windows, [](const QPointer<HelpWindow>& w) { return w.isNull(); });
}

// "file.chm>window": the file and the window name.
void splitFileText(const QString& fileText, QString& file, QString& window)
{
    // The last '>' splits: "help.chm>main" gives file "help.chm" and window "main"; with no '>'
    // the window name is empty. Only the window name is trimmed.
    const qsizetype mark = fileText.lastIndexOf(QLatin1Char('>'));
    file = mark < 0 ? fileText : fileText.left(mark);
    window = mark < 0 ? QString() : fileText.mid(mark + 1).trimmed();
}

HelpWindow* present(HelpWindow* window)
{
    if (window) {
        window->show();
        window->raise();
        window->activateWindow();
    }
    return window;
}

// The help file at path, shared with an open window that shows it (loading a file reads every topic); null when
// it cannot be read.
std::shared_ptr<HelpFile> fileFor(const QString& path)
{
    // Absolute paths let "help.chm" and "./help.chm" reach the same shared file.
    const QString file = QFileInfo(path).absoluteFilePath();
    forgetClosed();
    for (const QPointer<HelpWindow>& window : openWindows())
        if (window->file()->path() == file)
            return window->file();
    return HelpFile::open(file);
}

} // namespace

HelpWindow* HtmlHelpControl::windowFor(QWidget* owner, const QString& fileText)
{
    QString path, windowName;
    splitFileText(fileText, path, windowName);
    const QString file = QFileInfo(path).absoluteFilePath();
    forgetClosed();
    // The path must match exactly, the window name without case; on a miss a new window is made
    // but not shown.
    for (const QPointer<HelpWindow>& window : openWindows())
        if (window->file()->path() == file && window->windowName().compare(windowName, Qt::CaseInsensitive) == 0)
            return window;
    // fileFor reuses the HelpFile of a window on that path even when its window name differs.
    const std::shared_ptr<HelpFile> help = fileFor(file);
    if (!help)
        return nullptr;
    auto* window = new HelpWindow(help, windowName, owner);
    openWindows().emplace_back(window);
    return window;
}

int32_t HtmlHelpControl::displayTopic(QWidget* owner, const QString& fileText, const QString& topic)
{
    HelpWindow* window = windowFor(owner, fileText);
    if (!window)
        return 0;
    // An empty topic opens the window type's home topic.
    window->showTopic(topic.isEmpty() ? window->file()->homeTopic(window->windowName()) : topic);
    return present(window)->handle();
}

int32_t HtmlHelpControl::displayTab(QWidget* owner, const QString& fileText, HelpWindow::Tab tab)
{
    HelpWindow* window = windowFor(owner, fileText);
    if (!window)
        return 0;
    // A new window gets its home topic first so the browser is not blank beside the tab.
    if (window->currentTopic().isEmpty())
        window->showTopic(window->file()->homeTopic(window->windowName()));
    window->showTab(tab);
    return present(window)->handle();
}

int32_t HtmlHelpControl::helpContext(QWidget* owner, const QString& fileText, int32_t contextId)
{
    QString path, windowName;
    splitFileText(fileText, path, windowName);
    // The number is looked up before any window is made, so an unmapped context opens nothing and
    // answers 0.
    const std::shared_ptr<HelpFile> help = fileFor(path);
    const QString topic = help ? help->topicOfContext(contextId) : QString();
    return topic.isEmpty() ? 0 : displayTopic(owner, fileText, topic);
}

int32_t HtmlHelpControl::keywordLookup(QWidget* owner, const QString& fileText, const Lookup& query)
{
    return lookup(owner, fileText, query, false);
}

int32_t HtmlHelpControl::aLinkLookup(QWidget* owner, const QString& fileText, const Lookup& query)
{
    return lookup(owner, fileText, query, true);
}

int32_t HtmlHelpControl::lookup(QWidget* owner, const QString& fileText, const Lookup& query, bool aLinks)
{
    // splitFileText splits at the last '>', so the query's window name takes the place of one
    // already in fileText.
    const QString target = query.window.trimmed().isEmpty() ? fileText : fileText + QLatin1Char('>') + query.window;
    HelpWindow* window = windowFor(owner, target);
    if (!window)
        return 0;
    const QStringList topics =
        aLinks ? window->file()->topicsOfALinks(query.keywords) : window->file()->topicsOfKeywords(query.keywords);
    if (!topics.isEmpty()) {
        window->showTopic(topics.front());
        // Keyword lookups also select the first keyword in the index: "fonts; colours" selects
        // "fonts".
        if (!aLinks)
            window->selectKeyword(query.keywords.section(QLatin1Char(';'), 0, 0).trimmed());
        return present(window)->handle();
    }
    // Fallbacks in order: the query's URL, then the index, then the message.
    if (!query.url.isEmpty()) {
        window->showTopic(query.url);
        return present(window)->handle();
    }
    if (query.indexOnFail) {
        if (window->currentTopic().isEmpty())
            window->showTopic(window->file()->homeTopic(window->windowName()));
        window->selectKeyword(query.keywords.section(QLatin1Char(';'), 0, 0).trimmed());
        return present(window)->handle();
    }
    if (!query.msgText.isEmpty())
        MessageBoxService::instance().show(query.msgText, MessageBoxService::Exclamation, query.msgTitle);
    // A window made only for this lookup goes again; one the caller opened before stays.
    if (!window->isVisible())
        delete window;
    return 0;
}

bool HtmlHelpControl::textPopup(QWidget* owner, const QString& fileText, const Popup& popup)
{
    QString text = popup.text;
    if (!fileText.isEmpty()) {
        // "help.chm::/popups.txt" names a popup file inside the help file; a file text without
        // "::" finds no text and the call answers false.
        const qsizetype inside = fileText.indexOf(QStringLiteral("::"));
        const std::shared_ptr<HelpFile> help = fileFor(inside < 0 ? fileText : fileText.left(inside));
        const auto found =
            help && inside >= 0 ? help->popupText(fileText.mid(inside + 2), popup.stringId) : std::nullopt;
        if (!found)
            return false;
        text = *found;
    }
    // An empty text, given or found, shows no popup.
    if (text.isEmpty())
        return false;
    // Deleting through a null QPointer does nothing; an open popup is removed before the new one
    // appears.
    delete openPopup().data();
    auto* shown = new HelpPopup(text, popup.position, popup.style, owner);
    openPopup() = shown;
    shown->show();
    return true;
}

void HtmlHelpControl::closeAll()
{
    if (HelpPopup* popup = openPopup())
        delete popup;
    forgetClosed();
    // The list is copied and cleared first so no loop walks it while its windows are deleted.
    const std::vector<QPointer<HelpWindow>> windows = openWindows();
    openWindows().clear();
    for (const QPointer<HelpWindow>& window : windows)
        delete window.data();
}

HelpWindow* HtmlHelpControl::window(int32_t handle)
{
    forgetClosed();
    for (const QPointer<HelpWindow>& window : openWindows())
        if (handle != 0 && window->handle() == handle)
            return window;
    return nullptr;
}

std::vector<HelpWindow*> HtmlHelpControl::windows()
{
    forgetClosed();
    std::vector<HelpWindow*> list;
    for (const QPointer<HelpWindow>& window : openWindows())
        list.push_back(window);
    return list;
}

HelpPopup* HtmlHelpControl::popup()
{
    return openPopup();
}
