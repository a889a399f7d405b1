/*
 * Opens a compiled help file through chmlib and, when opened, reads its internal tables once: the
 * unit list, the #STRINGS pool, #SYSTEM records, #WINDOWS window types, the contents and index
 * sitemaps, the #IVB context-number map, and the keyword and associative-link names found in each
 * HTML topic. Later lookups answer from these tables and read topic text only when needed. Every
 * stored topic path is a unit path from files_, beginning with "/", and resolve maps user text
 * onto that spelling case-insensitively. Keyword and link names are keyed case-folded, so their
 * lookups ignore case.
 */
#include "Trelmo/HelpFile.h"

#include "platform/base/Cp1252.h"

#include <QFile>
#include <QRegularExpression>
#include <algorithm>
#include <chm_lib.h>
#include <cstring>

namespace {

// Little-endian read; any read past either end answers 0, so a damaged table ends the loops below
// or points at offset 0. Bytes 01 02 00 00 give 513.
uint32_t le32(const QByteArray& bytes, qsizetype at)
{
    if (at < 0 || at + 4 > bytes.size())
        return 0;
    const auto* p = reinterpret_cast<const unsigned char*>(bytes.constData() + at);
    return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}

uint16_t le16(const QByteArray& bytes, qsizetype at)
{
    if (at < 0 || at + 2 > bytes.size())
        return 0;
    const auto* p = reinterpret_cast<const unsigned char*>(bytes.constData() + at);
    return uint16_t(p[0] | p[1] << 8);
}

// Text from at up to the next NUL, or to the end when there is none, decoded as Windows-1252; an
// offset outside the bytes gives an empty text.
QString cString(const QByteArray& bytes, qsizetype at)
{
    if (at < 0 || at >= bytes.size())
        return QString();
    qsizetype end = bytes.indexOf('\0', at);
    if (end < 0)
        end = bytes.size();
    return Cp1252::decode(bytes.mid(at, end - at));
}

// One pass from left to right, so that the text an entity stands for is never read as an entity again.
QString decodeEntities(const QString& text)
{
    // Numeric entities are decimal only, and the number is masked to 16 bits: "&#65601;" becomes
    // U+0041 'A'. Only five names are known; nbsp becomes a plain space, and others such as
    // "&copy;" stay as written.
    static const QRegularExpression entity(QStringLiteral("&(?:#(\\d+)|(lt|gt|quot|nbsp|amp));"));
    QString decoded;
    qsizetype done = 0;
    for (auto it = entity.globalMatch(text); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        // Copies the plain text between the previous entity and this one.
        decoded += QStringView(text).mid(done, m.capturedStart() - done);
        const QString name = m.captured(2);
        if (name.isEmpty())
            decoded += QChar(char16_t(m.captured(1).toUInt() & 0xFFFF));
        else if (name == QLatin1String("lt"))
            decoded += QLatin1Char('<');
        else if (name == QLatin1String("gt"))
            decoded += QLatin1Char('>');
        else if (name == QLatin1String("quot"))
            decoded += QLatin1Char('"');
        else if (name == QLatin1String("nbsp"))
            decoded += QLatin1Char(' ');
        else
            decoded += QLatin1Char('&');
        done = m.capturedEnd();
    }
    decoded += QStringView(text).mid(done);
    return decoded;
}

bool isTopicFile(const QString& inner)
{
    return inner.endsWith(QLatin1String(".htm"), Qt::CaseInsensitive) ||
           inner.endsWith(QLatin1String(".html"), Qt::CaseInsensitive);
}

// Enumerator callback that keeps unit paths starting with "/" and not ending with "/", so folder
// entries and names outside the root are left out; it always continues, so every unit is visited.
int collectFile(chmFile*, chmUnitInfo* unit, void* context)
{
    const QString path = QString::fromUtf8(unit->path);
    if (path.startsWith(QLatin1Char('/')) && !path.endsWith(QLatin1Char('/')))
        static_cast<QStringList*>(context)->append(path);
    return CHM_ENUMERATOR_CONTINUE;
}

// The values of <param name="..." value="..."> of one kind in an HTML text.
QStringList paramValues(const QString& html, const QString& paramName)
{
    // Name must come before value, both double-quoted and split by whitespace; a tag with value
    // first or single quotes is not matched.
    static const QRegularExpression param(
        QStringLiteral("<param\\s+name\\s*=\\s*\"([^\"]*)\"\\s+value\\s*=\\s*\"([^\"]*)\""),
        QRegularExpression::CaseInsensitiveOption);
    QStringList values;
    for (auto it = param.globalMatch(html); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        if (m.captured(1).compare(paramName, Qt::CaseInsensitive) == 0)
            values.append(decodeEntities(m.captured(2)));
    }
    return values;
}

// Drops empty items and exact duplicates, keeping first-seen order.
void addUnique(QStringList& list, const QString& item)
{
    if (!item.isEmpty() && !list.contains(item))
        list.append(item);
}

} // namespace

// Null when chmlib cannot open the path. load runs before the file is handed out, so its cost, one
// read of every HTML topic, is paid here.
std::shared_ptr<HelpFile> HelpFile::open(const QString& path)
{
    const QByteArray name = QFile::encodeName(path);
    chmFile* handle = chm_open(name.constData());
    if (!handle)
        return nullptr;
    std::shared_ptr<HelpFile> file(new HelpFile());
    file->path_ = path;
    file->handle_ = handle;
    file->load();
    return file;
}

HelpFile::~HelpFile()
{
    if (handle_)
        chm_close(handle_);
}

// Empty for an empty or overlong path, an unknown unit, an empty unit, or a failed retrieval.
QByteArray HelpFile::read(const QString& inner) const
{
    chmUnitInfo unit{};
    const QByteArray path = inner.toUtf8();
    if (path.isEmpty() || path.size() > CHM_MAX_PATHLEN ||
        chm_resolve_object(handle_, path.constData(), &unit) != CHM_RESOLVE_SUCCESS)
        return QByteArray();
    // Help files are small; a unit larger than 64 MiB is refused rather than read.
    if (unit.length == 0 || unit.length > (64u << 20))
        return QByteArray();
    // Left uninitialized; the truncate below keeps only the bytes chmlib actually filled.
    QByteArray bytes(static_cast<qsizetype>(unit.length), Qt::Uninitialized);
    const LONGINT64 got = chm_retrieve_object(handle_, &unit, reinterpret_cast<unsigned char*>(bytes.data()), 0,
                                              static_cast<LONGINT64>(unit.length));
    if (got <= 0)
        return QByteArray();
    bytes.truncate(static_cast<qsizetype>(got));
    return bytes;
}

QString HelpFile::readText(const QString& inner) const
{
    const QByteArray bytes = read(inner);
    // The head is read as Latin-1 so any byte maps to a character; a charset="utf-8" declaration
    // in the first 1024 bytes selects UTF-8, anything else Windows-1252.
    static const QRegularExpression utf8(QStringLiteral("charset\\s*=\\s*\"?utf-8"),
                                         QRegularExpression::CaseInsensitiveOption);
    const QString head = QString::fromLatin1(bytes.left(1024));
    return utf8.match(head).hasMatch() ? QString::fromUtf8(bytes) : Cp1252::decode(bytes);
}

QString HelpFile::stringAt(uint32_t offset) const
{
    return cString(strings_, static_cast<qsizetype>(offset));
}

// "help.chm::/Folder\Page.htm#sec" drops the part up to "::" and the anchor, turns "\" into "/",
// giving "/Folder/Page.htm", then returns the unit stored as, say, "/folder/page.htm". Unknown
// paths give empty text; the search is linear over files_.
QString HelpFile::resolve(const QString& topic) const
{
    QString path = topic.trimmed();
    if (const qsizetype inside = path.indexOf(QStringLiteral("::")); inside >= 0)
        path = path.mid(inside + 2);
    if (const qsizetype anchor = path.indexOf(QLatin1Char('#')); anchor >= 0)
        path.truncate(anchor);
    path.replace(QLatin1Char('\\'), QLatin1Char('/'));
    if (path.isEmpty())
        return QString();
    if (!path.startsWith(QLatin1Char('/')))
        path.prepend(QLatin1Char('/'));
    for (const QString& file : files_)
        if (file.compare(path, Qt::CaseInsensitive) == 0)
            return file;
    return QString();
}

void HelpFile::load()
{
    // files_ must be filled before any resolve, and strings_ before stringAt is used for #WINDOWS
    // and #IVB.
    chm_enumerate(handle_, CHM_ENUMERATE_ALL, &collectFile, &files_);
    strings_ = read(QStringLiteral("/#STRINGS"));

    // #SYSTEM: a version, then records of code, length and data.
    QString contentsFile, indexFile;
    const QByteArray system = read(QStringLiteral("/#SYSTEM"));
    // Starts past the 4-byte version; each record is a 16-bit code, a 16-bit length and its data.
    // A record with code 3, length 6 and "Title\0" at offset 4 sets title_ and moves on to offset
    // 14. A later record with the same code overwrites the earlier one.
    for (qsizetype at = 4; at + 4 <= system.size();) {
        const uint16_t code = le16(system, at);
        const uint16_t length = le16(system, at + 2);
        const QString text = cString(system.mid(at + 4, length), 0);
        switch (code) {
        case 0: contentsFile = text; break;
        case 1: indexFile = text; break;
        case 2: defaultTopic_ = text; break;
        case 3: title_ = text; break;
        case 5: defaultWindow_ = text; break;
        default: break;
        }
        at += 4 + length;
    }

    // #WINDOWS: count and record size, then records whose texts are offsets into #STRINGS.
    const QByteArray windows = read(QStringLiteral("/#WINDOWS"));
    const uint32_t count = le32(windows, 0);
    const uint32_t size = le32(windows, 4);
    // A record size below 0x70 refuses every record, since the field at 0x6C needs four bytes; the
    // loop also stops at the first record that would run past the end.
    for (uint32_t i = 0; size >= 0x70 && i < count && 8 + qsizetype(i + 1) * size <= windows.size(); ++i) {
        const qsizetype record = 8 + qsizetype(i) * size;
        windows_.push_back(WindowType{stringAt(le32(windows, record + 0x08)), stringAt(le32(windows, record + 0x14)),
                                      stringAt(le32(windows, record + 0x6C))});
    }

    // When #SYSTEM names no contents or index file, the first .hhc or .hhk unit in enumeration
    // order is used.
    for (const QString& file : files_) {
        if (contentsFile.isEmpty() && file.endsWith(QLatin1String(".hhc"), Qt::CaseInsensitive))
            contentsFile = file;
        if (indexFile.isEmpty() && file.endsWith(QLatin1String(".hhk"), Qt::CaseInsensitive))
            indexFile = file;
    }
    contents_ = readSitemap(contentsFile);
    index_ = readSitemap(indexFile);

    // #IVB: its size, then pairs of context number and the offset of the topic's text in #STRINGS. The text may be
    // the path the topic had where the file was compiled: the entry it ends with is the topic.
    const QByteArray map = read(QStringLiteral("/#IVB"));
    // The end is the smaller of the declared size plus 4 and the real size: a declared 16 gives
    // pairs at 4 and 12.
    const qsizetype mapEnd = std::min<qsizetype>(map.size(), 4 + qsizetype(le32(map, 0)));
    for (qsizetype at = 4; at + 8 <= mapEnd; at += 8) {
        QString text = stringAt(le32(map, at + 4));
        text.replace(QLatin1Char('\\'), QLatin1Char('/'));
        // "C:\proj\html\intro.htm" becomes "/C:/proj/html/intro.htm", which no unit matches; the
        // loop then takes the first unit the text ends with, such as "/html/intro.htm". Numbers
        // whose text matches nothing are dropped.
        QString topic = resolve(text);
        for (const QString& file : files_)
            if (topic.isEmpty() && text.endsWith(file, Qt::CaseInsensitive))
                topic = file;
        if (!topic.isEmpty())
            contexts_.insert(static_cast<int32_t>(le32(map, at)), topic);
    }

    // Only .htm and .html units become topics; a param value may list several names separated by
    // ";".
    for (const QString& file : files_) {
        if (!isTopicFile(file))
            continue;
        topics_.append(file);
        const QString html = readText(file);
        for (const QString& list : paramValues(html, QStringLiteral("ALink Name")))
            for (const QString& name : namesOf(list))
                addUnique(aLinks_[name.toCaseFolded()], file);
        for (const QString& list : paramValues(html, QStringLiteral("Keyword")))
            for (const QString& name : namesOf(list))
                addUnique(keywords_[name.toCaseFolded()], file);
    }
    // Index entries are added after the in-topic keywords, so those topics come first in each
    // keyword's list.
    for (const Entry& entry : index_)
        for (const QString& topic : entry.topics)
            addUnique(keywords_[entry.name.toCaseFolded()], topic);
}

std::vector<HelpFile::Entry> HelpFile::readSitemap(const QString& inner) const
{
    std::vector<Entry> entries;
    if (inner.isEmpty())
        return entries;
    const QString text = readText(resolve(inner));
    static const QRegularExpression tag(QStringLiteral("<(/?)(ul|object|param)\\b([^>]*)>"),
                                        QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression attribute(QStringLiteral("(\\w+)\\s*=\\s*\"([^\"]*)\""));
    // Counts open ul tags from -1, so entries inside the outermost list get depth 0; max keeps
    // entries outside any list at 0.
    int level = -1;
    std::optional<Entry> open;
    for (auto it = tag.globalMatch(text); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        const bool closing = !m.captured(1).isEmpty();
        const QString name = m.captured(2).toLower();
        if (name == QLatin1String("ul")) {
            level += closing ? -1 : 1;
        } else if (name == QLatin1String("object")) {
            if (closing && open) {
                if (!open->name.isEmpty())
                    entries.push_back(*open);
                open.reset();
            } else if (!closing && m.captured(3).contains(QLatin1String("text/sitemap"), Qt::CaseInsensitive)) {
                // An entry starts only at an object tag whose attributes mention text/sitemap; the
                // third field gets its nesting depth.
                open = Entry{QString(), QStringList(), std::max(level, 0)};
            }
        } else if (open && !closing) {
            QString paramName, value;
            for (auto a = attribute.globalMatch(m.captured(3)); a.hasNext();) {
                const QRegularExpressionMatch am = a.next();
                if (am.captured(1).compare(QLatin1String("name"), Qt::CaseInsensitive) == 0)
                    paramName = am.captured(2);
                else if (am.captured(1).compare(QLatin1String("value"), Qt::CaseInsensitive) == 0)
                    value = decodeEntities(am.captured(2));
            }
            if (paramName.compare(QLatin1String("Name"), Qt::CaseInsensitive) == 0 && open->name.isEmpty())
                open->name = value;
            else if (paramName.compare(QLatin1String("Local"), Qt::CaseInsensitive) == 0)
                addUnique(open->topics, resolve(value));
        }
    }
    return entries;
}

// Fallbacks in order: the home page of the named window (the default window when no name is
// given), the #SYSTEM default topic, the first contents entry with a topic, the first HTML topic,
// else empty.
QString HelpFile::homeTopic(const QString& windowName) const
{
    if (const auto window = windowType(windowName.isEmpty() ? defaultWindow_ : windowName))
        if (const QString home = resolve(window->home); !home.isEmpty())
            return home;
    if (const QString topic = resolve(defaultTopic_); !topic.isEmpty())
        return topic;
    for (const Entry& entry : contents_)
        if (!entry.topics.isEmpty())
            return entry.topics.front();
    return topics_.isEmpty() ? QString() : topics_.front();
}

std::optional<HelpFile::WindowType> HelpFile::windowType(const QString& name) const
{
    for (const WindowType& window : windows_)
        if (!name.isEmpty() && window.name.compare(name, Qt::CaseInsensitive) == 0)
            return window;
    return std::nullopt;
}

QString HelpFile::topicTitle(const QString& topic) const
{
    return titleIn(readText(topic), topic);
}

// First title tag with entities decoded and whitespace collapsed; a missing or empty title gives
// the path without its "/", so "/guide/start.htm" becomes "guide/start.htm".
QString HelpFile::titleIn(const QString& html, const QString& topic)
{
    static const QRegularExpression title(QStringLiteral("<title>(.*?)</title>"),
                                          QRegularExpression::CaseInsensitiveOption |
                                              QRegularExpression::DotMatchesEverythingOption);
    const QRegularExpressionMatch m = title.match(html);
    const QString text = m.hasMatch() ? decodeEntities(m.captured(1)).simplified() : QString();
    return text.isEmpty() ? topic.mid(1) : text;
}

QString HelpFile::topicOfContext(int32_t id) const
{
    // Empty text when the number is unknown.
    return contexts_.value(id);
}

// " a; ;b " gives ["a", "b"].
QStringList HelpFile::namesOf(const QString& list)
{
    QStringList names;
    for (const QString& name : list.split(QLatin1Char(';')))
        if (!name.trimmed().isEmpty())
            names.append(name.trimmed());
    return names;
}

// Union over all names without duplicates; unknown names add nothing.
QStringList HelpFile::topicsOfKeywords(const QString& keywords) const
{
    QStringList topics;
    for (const QString& name : namesOf(keywords))
        for (const QString& topic : keywords_.value(name.toCaseFolded()))
            addUnique(topics, topic);
    return topics;
}

QStringList HelpFile::topicsOfALinks(const QString& names) const
{
    QStringList topics;
    for (const QString& name : namesOf(names))
        for (const QString& topic : aLinks_.value(name.toCaseFolded()))
            addUnique(topics, topic);
    return topics;
}

std::vector<HelpFile::SearchHit> HelpFile::searchWithTitles(const QString& query) const
{
    // Words are runs of word characters, case-folded; a topic matches only when every query word
    // appears as a whole word, so "print setup" misses a topic saying only "printer setup".
    static const QRegularExpression separators(QStringLiteral("\\W+"), QRegularExpression::UseUnicodePropertiesOption);
    static const QRegularExpression tags(QStringLiteral("<[^>]*>"));
    const QStringList words = query.toCaseFolded().split(separators, Qt::SkipEmptyParts);
    std::vector<SearchHit> found;
    if (words.isEmpty())
        return found;
    for (const QString& topic : topics_) {
        const QString html = readText(topic);
        QString text = html;
        // Tags become spaces before entities are decoded, so escaped text such as "&lt;b&gt;" is
        // kept as words rather than stripped.
        text.replace(tags, QStringLiteral(" "));
        const QStringList topicWords = decodeEntities(text).toCaseFolded().split(separators, Qt::SkipEmptyParts);
        if (std::all_of(words.begin(), words.end(), [&](const QString& w) { return topicWords.contains(w); }))
            found.push_back(SearchHit{topic, titleIn(html, topic)});
    }
    // Stable, so topics with equal titles stay in files_ order; every call rereads each topic.
    std::stable_sort(found.begin(), found.end(), [](const SearchHit& a, const SearchHit& b) {
        return a.title.compare(b.title, Qt::CaseInsensitive) < 0;
    });
    return found;
}

QStringList HelpFile::search(const QString& query) const
{
    QStringList topics;
    for (const SearchHit& hit : searchWithTitles(query))
        topics.append(hit.topic);
    return topics;
}

// The popup file must be a unit of this help file. A line ".topic N" starts a block, and the block
// for id runs until the next ".topic" line: ".topic 20", "Save the file.", ".topic 21" with id 20
// gives "Save the file.". No matching block gives nullopt; a matching but empty block gives empty
// text.
std::optional<QString> HelpFile::popupText(const QString& popupFile, int32_t id) const
{
    const QString inner = resolve(popupFile);
    if (inner.isEmpty())
        return std::nullopt;
    const QStringList lines = Cp1252::decode(read(inner)).split(QLatin1Char('\n'));
    std::optional<QString> text;
    for (QString line : lines) {
        // Drops the carriage return of CRLF line ends.
        if (line.endsWith(QLatin1Char('\r')))
            line.chop(1);
        if (line.startsWith(QLatin1String(".topic"), Qt::CaseInsensitive)) {
            if (text)
                break;
            bool ok = false;
            const int32_t number = line.mid(6).trimmed().toInt(&ok);
            if (ok && number == id)
                text = QString();
        } else if (text) {
            *text += (text->isEmpty() ? QString() : QStringLiteral("\n")) + line;
        }
    }
    if (text)
        *text = text->trimmed();
    return text;
}
