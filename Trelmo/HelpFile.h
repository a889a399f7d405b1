#pragma once

#include <QByteArray>
#include <QHash>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

struct chmFile;

// A compiled help file, read with chmlib: its topics, contents and index (the sitemap files it holds), the
// context numbers mapped to topics, the window types it defines, the associative-link and keyword names its topics
// carry, and the text popups of its popup files. Paths inside the file start with "/" ("/fonts.htm").
class HelpFile {
public:
    // One line of the contents or the index: a name, the topics it leads to, its depth (0 for the top).
    struct Entry {
        QString name;
        QStringList topics;
        int level = 0;
    };
    struct WindowType {
        QString name;
        QString caption;
        QString home;
    };

    // Null when chmlib cannot read the file.
    static std::shared_ptr<HelpFile> open(const QString& path);
    ~HelpFile();
    HelpFile(const HelpFile&) = delete;
    HelpFile& operator=(const HelpFile&) = delete;

    const QString& path() const { return path_; }
    // The path inside the file that a topic text names ("fonts.htm", "/fonts.htm#top", "x.chm::/fonts.htm"),
    // without its anchor; empty when the file has no such entry.
    QString resolve(const QString& topic) const;
    QByteArray read(const QString& inner) const;
    // The text of an HTML topic (its declared UTF-8, else Windows-1252).
    QString readText(const QString& inner) const;

    const QString& title() const { return title_; }
    // The topic shown when none is asked for: the window type's home, else the file's default topic, else the
    // first topic of the contents.
    QString homeTopic(const QString& windowName) const;
    const QString& defaultWindow() const { return defaultWindow_; }
    std::optional<WindowType> windowType(const QString& name) const;

    const std::vector<Entry>& contents() const { return contents_; }
    const std::vector<Entry>& index() const { return index_; }
    // Every HTML topic, in the order the file lists them.
    const QStringList& topics() const { return topics_; }
    QString topicTitle(const QString& topic) const;

    // The topic of a context number; empty when the file maps none.
    QString topicOfContext(int32_t id) const;
    // Topics for a ";"-separated list of index keywords (and keywords set in topics), or associative-link names,
    // compared without regard to case; each topic once, in the order found.
    QStringList topicsOfKeywords(const QString& keywords) const;
    QStringList topicsOfALinks(const QString& names) const;
    struct SearchHit {
        QString topic;
        QString title;
    };
    // Topics whose text holds every word of the query (without regard to case), sorted by title.
    std::vector<SearchHit> searchWithTitles(const QString& query) const;
    QStringList search(const QString& query) const;
    // Text number id of a popup file inside the help file (".topic <id>" blocks); none when either is missing.
    std::optional<QString> popupText(const QString& popupFile, int32_t id) const;

private:
    HelpFile() = default;
    void load();
    std::vector<Entry> readSitemap(const QString& inner) const;
    QString stringAt(uint32_t offset) const;
    static QStringList namesOf(const QString& list);
    // The title an HTML text gives itself, else the topic's path without its "/".
    static QString titleIn(const QString& html, const QString& topic);

    QString path_;
    chmFile* handle_ = nullptr;
    QStringList files_;
    QByteArray strings_;
    QString title_;
    QString defaultTopic_;
    QString defaultWindow_;
    std::vector<WindowType> windows_;
    std::vector<Entry> contents_;
    std::vector<Entry> index_;
    QStringList topics_;
    QHash<int32_t, QString> contexts_;
    QHash<QString, QStringList> keywords_; // case-folded name -> topics
    QHash<QString, QStringList> aLinks_;
};
