/*
 * Shows the topics of one HelpFile in a QTextBrowser beside contents, index and search tabs, with
 * an options menu of numbered commands. A browser subclass reads every "chm:" URL, pages,
 * stylesheets and pictures alike, out of the help file through HelpFile::resolve. The contents
 * tree and index list are filled once when the window is built; each item keeps its first topic
 * under kTopicRole, and activating it calls showTopic. currentTopic_ is set by showTopic and again
 * on the browser's sourceChanged, so it follows back, forward and followed links too.
 */
#include "Trelmo/HelpWindow.h"

#include "Trelmo/HelpFile.h"

#include <QAction>
#include <QHBoxLayout>
#include <QInputDialog>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QSplitter>
#include <QTabWidget>
#include <QTextBrowser>
#include <QToolButton>
#include <QTreeWidget>
#include <QUrl>
#include <QVBoxLayout>
#include <climits>
#include <vector>

namespace {

const QString kScheme = QStringLiteral("chm");
constexpr int kTopicRole = Qt::UserRole;

// Handles run from 0x1001 upward and after INT32_MAX start again at 0x1000, so a handle is never
// zero.
int32_t nextHandle()
{
    static int32_t last = 0x1000;
    last = last == INT32_MAX ? 0x1000 : last + 1;
    return last;
}

// A text browser that reads pages and pictures out of the help file.
class HelpBrowser : public QTextBrowser {
public:
    explicit HelpBrowser(std::shared_ptr<HelpFile> file, QWidget* parent) : QTextBrowser(parent), file_(std::move(file))
    {
    }

    // Other schemes fall back to QTextBrowser; a path the file lacks gives a null QVariant; HTML
    // and stylesheets come back as decoded text, anything else as raw bytes.
    QVariant loadResource(int type, const QUrl& name) override
    {
        if (name.scheme() != kScheme)
            return QTextBrowser::loadResource(type, name);
        const QString inner = file_->resolve(name.path());
        if (inner.isEmpty())
            return QVariant();
        if (type == QTextDocument::HtmlResource || type == QTextDocument::StyleSheetResource)
            return file_->readText(inner);
        return file_->read(inner);
    }

private:
    std::shared_ptr<HelpFile> file_;
};

// The anchor goes in the fragment so the browser scrolls to it: ("/fonts.htm", "top") gives
// chm:/fonts.htm#top.
QUrl topicUrl(const QString& inner, const QString& anchor)
{
    QUrl url;
    url.setScheme(kScheme);
    url.setPath(inner);
    if (!anchor.isEmpty())
        url.setFragment(anchor);
    return url;
}

} // namespace

HelpWindow::HelpWindow(std::shared_ptr<HelpFile> file, const QString& windowName, QWidget* owner)
    : QWidget(owner, Qt::Window), file_(std::move(file)), windowName_(windowName), handle_(nextHandle())
{
    setAttribute(Qt::WA_DeleteOnClose);
    setObjectName(QStringLiteral("helpWindow"));
    // An empty window name falls back to the file's default window type; the caption comes from
    // that type, else the file's title, else "Help".
    const auto type = file_->windowType(windowName.isEmpty() ? file_->defaultWindow() : windowName);
    QString caption = type && !type->caption.isEmpty() ? type->caption : file_->title();
    setWindowTitle(caption.isEmpty() ? QStringLiteral("Help") : caption);

    tabs_ = new QTabWidget(this);
    contents_ = new QTreeWidget(tabs_);
    contents_->setHeaderHidden(true);
    tabs_->addTab(contents_, tr("Contents"));

    auto* indexPage = new QWidget(tabs_);
    indexFilter_ = new QLineEdit(indexPage);
    index_ = new QListWidget(indexPage);
    auto* indexLayout = new QVBoxLayout(indexPage);
    indexLayout->addWidget(indexFilter_);
    indexLayout->addWidget(index_);
    tabs_->addTab(indexPage, tr("Index"));

    auto* searchPage = new QWidget(tabs_);
    query_ = new QLineEdit(searchPage);
    auto* searchButton = new QPushButton(tr("List Topics"), searchPage);
    results_ = new QListWidget(searchPage);
    auto* searchLayout = new QVBoxLayout(searchPage);
    searchLayout->addWidget(query_);
    searchLayout->addWidget(searchButton);
    searchLayout->addWidget(results_);
    tabs_->addTab(searchPage, tr("Search"));

    browser_ = new HelpBrowser(file_, this);
    browser_->setOpenExternalLinks(true);

    options_ = new QMenu(tr("Options"), this);
    const std::vector<std::pair<int, QString>> commands = {{HomeCommand, tr("Home")},
                                                           {BackCommand, tr("Back")},
                                                           {ForwardCommand, tr("Forward")},
                                                           {JumpToUrlCommand, tr("Jump to URL...")}};
    // Each action carries its command number in data(), which the triggered handler,
    // hasMenuCommand and removeMenuCommand match on.
    for (const auto& [id, text] : commands)
        options_->addAction(text)->setData(id);
    auto* optionsButton = new QToolButton(this);
    optionsButton->setText(tr("Options"));
    optionsButton->setMenu(options_);
    optionsButton->setPopupMode(QToolButton::InstantPopup);

    auto* splitter = new QSplitter(this);
    splitter->addWidget(tabs_);
    splitter->addWidget(browser_);
    // Only the browser side takes extra width when the window grows.
    splitter->setStretchFactor(1, 1);
    auto* layout = new QVBoxLayout(this);
    auto* bar = new QHBoxLayout();
    bar->addWidget(optionsButton);
    bar->addStretch();
    layout->addLayout(bar);
    layout->addWidget(splitter);
    resize(760, 520);

    fillContents();
    fillIndex();

    connect(contents_, &QTreeWidget::itemActivated, this,
            [this](QTreeWidgetItem* item) { openItemTopic(item->data(0, kTopicRole).toString()); });
    // A single click opens a contents topic as well as activation does.
    connect(contents_, &QTreeWidget::itemClicked, this,
            [this](QTreeWidgetItem* item) { openItemTopic(item->data(0, kTopicRole).toString()); });
    const auto openListItem = [this](QListWidgetItem* item) { openItemTopic(item->data(kTopicRole).toString()); };
    connect(index_, &QListWidget::itemActivated, this, openListItem);
    connect(results_, &QListWidget::itemActivated, this, openListItem);
    // Typing in the filter moves the index selection; selectKeyword blocks the filter's signals
    // when it rewrites the text, so this does not loop.
    connect(indexFilter_, &QLineEdit::textChanged, this, [this](const QString& text) { selectKeyword(text); });
    connect(searchButton, &QPushButton::clicked, this, [this] { search(query_->text()); });
    connect(query_, &QLineEdit::returnPressed, this, [this] { search(query_->text()); });
    connect(options_, &QMenu::triggered, this, [this](QAction* action) {
        switch (action->data().toInt()) {
        case HomeCommand: showTopic(file_->homeTopic(windowName_)); break;
        case BackCommand: browser_->backward(); break;
        case ForwardCommand: browser_->forward(); break;
        case JumpToUrlCommand: jumpToUrl(); break;
        default: break;
        }
    });
    // Back, forward and followed links change the page without showTopic, so the path is worked
    // out again here; a URL of another scheme clears it.
    connect(browser_, &QTextBrowser::sourceChanged, this, [this](const QUrl& url) {
        currentTopic_ = url.scheme() == kScheme ? file_->resolve(url.path()) : QString();
    });
}

HelpWindow::~HelpWindow() = default;

// Turns the flat entries into a tree by level: parents holds the chain of open items, cut back to
// the entry's level before adding. Levels 0, 1, 1, 0: the first 1 is a child of the 0; the second
// cuts parents to one item and becomes its sibling; the last 0 empties it and is a new top item.
// An entry deeper than the chain still nests under the last item.
void HelpWindow::fillContents()
{
    std::vector<QTreeWidgetItem*> parents;
    for (const HelpFile::Entry& entry : file_->contents()) {
        const auto level = static_cast<size_t>(entry.level);
        if (parents.size() > level)
            parents.resize(level);
        auto* item = parents.empty() ? new QTreeWidgetItem(contents_) : new QTreeWidgetItem(parents.back());
        item->setText(0, entry.name);
        // Only the first topic is kept; an entry with none stores an empty string, which
        // openItemTopic ignores.
        item->setData(0, kTopicRole, entry.topics.value(0));
        parents.push_back(item);
    }
    contents_->expandAll();
}

void HelpWindow::fillIndex()
{
    for (const HelpFile::Entry& entry : file_->index()) {
        // Sub-entries get four spaces of indent per level for display, while UserRole + 1 keeps
        // the bare name that selectKeyword matches.
        auto* item = new QListWidgetItem(QString(entry.level * 4, QLatin1Char(' ')) + entry.name, index_);
        item->setData(kTopicRole, entry.topics.value(0));
        item->setData(Qt::UserRole + 1, entry.name);
    }
}

void HelpWindow::openItemTopic(const QString& topic)
{
    if (!topic.isEmpty())
        showTopic(topic);
}

bool HelpWindow::showTopic(const QString& topic)
{
    const QString inner = file_->resolve(topic);
    if (inner.isEmpty()) {
        // A topic the file lacks replaces the page with a notice and clears currentTopic_.
        browser_->setPlainText(tr("The page cannot be displayed: %1").arg(topic));
        currentTopic_.clear();
        return false;
    }
    // resolve drops the anchor, so it is cut from the topic text here: "/fonts.htm#part" gives
    // anchor "part".
    const qsizetype hash = topic.indexOf(QLatin1Char('#'));
    browser_->setSource(topicUrl(inner, hash < 0 ? QString() : topic.mid(hash + 1)));
    currentTopic_ = inner;
    return true;
}

QString HelpWindow::currentText() const
{
    return browser_->toPlainText();
}

void HelpWindow::showTab(Tab tab)
{
    // Tab values equal the tab indexes in the order the constructor adds them: Contents 0, Index
    // 1, Search 2.
    tabs_->setCurrentIndex(static_cast<int>(tab));
}

HelpWindow::Tab HelpWindow::currentTab() const
{
    return static_cast<Tab>(tabs_->currentIndex());
}

void HelpWindow::selectKeyword(const QString& keyword)
{
    showTab(Tab::Index);
    // The check leaves text the user just typed untouched; the blocker keeps the rewrite from
    // firing textChanged back into this method.
    if (indexFilter_->text() != keyword) {
        const QSignalBlocker blocker(indexFilter_);
        indexFilter_->setText(keyword);
    }
    // Picks the first line whose bare name starts with the keyword, ignoring case; an empty
    // keyword picks the first line, and no match leaves the selection as it was.
    for (int i = 0; i < index_->count(); ++i) {
        if (index_->item(i)->data(Qt::UserRole + 1).toString().startsWith(keyword, Qt::CaseInsensitive)) {
            index_->setCurrentRow(i);
            index_->scrollToItem(index_->item(i));
            return;
        }
    }
}

QStringList HelpWindow::search(const QString& query)
{
    showTab(Tab::Search);
    // Setting the text starts no second search, since only the button and returnPressed are
    // connected to search.
    if (query_->text() != query)
        query_->setText(query);
    results_->clear();
    QStringList found;
    // The list and the answer keep the file's order, sorted by title.
    for (const HelpFile::SearchHit& hit : file_->searchWithTitles(query)) {
        auto* item = new QListWidgetItem(hit.title, results_);
        item->setData(kTopicRole, hit.topic);
        found.append(hit.topic);
    }
    return found;
}

bool HelpWindow::hasMenuCommand(int id) const
{
    for (QAction* action : options_->actions())
        if (action->data().toInt() == id)
            return true;
    return false;
}

bool HelpWindow::removeMenuCommand(int id)
{
    for (QAction* action : options_->actions()) {
        if (action->data().toInt() == id) {
            options_->removeAction(action);
            // The menu made the action in addAction, so it is deleted as well as removed.
            delete action;
            return true;
        }
    }
    return false;
}

void HelpWindow::jumpToUrl()
{
    bool ok = false;
    const QString topic =
        QInputDialog::getText(this, tr("Jump to URL"), tr("Topic:"), QLineEdit::Normal, currentTopic_, &ok);
    if (ok && !topic.trimmed().isEmpty())
        showTopic(topic.trimmed());
}
