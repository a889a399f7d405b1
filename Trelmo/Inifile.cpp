/*
 * Keeps an ini file as a tree of sections and keys, created on demand through Sections().
 * ProfileText does the byte-level parsing and formatting, and this code maps its sections and
 * lines onto the model and back. ReadIniFile and MergeText only add or overwrite, WriteSection
 * replaces one section whole, and Text with WriteIniFile put out every section holding keys.
 */
#include "Trelmo/Inifile.h"

#include "Trelmo/ProfileText.h"
#include "platform/base/ComError.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStringList>
#include <vector>

namespace {
constexpr int32_t kIniError = 30000;
constexpr int32_t kPathFileAccessError = 75;

// Strips only the space character from both ends, so " a = b" gives name "a" and value "b"; tabs
// stay.
QString trimSpaces(const QString& text)
{
    qsizetype start = 0;
    qsizetype end = text.size();
    while (start < end && text[start] == QLatin1Char(' '))
        ++start;
    while (end > start && text[end - 1] == QLatin1Char(' '))
        --end;
    return text.mid(start, end - start);
}

// A section's keys as "name=value" lines, or their values alone when keyless.
QStringList keyLines(const IniFileKeys& keys, bool keyless)
{
    QStringList lines;
    for (const IniFileKeyPtr& key : keys.NewEnum())
        lines.append(keyless ? key->KeyValue() : key->KeyName() + QLatin1Char('=') + key->KeyValue());
    return lines;
}

[[noreturn]] void raiseWriteFailure()
{
    // Every write failure, whatever its cause, becomes error 75 with the standard text.
    throw ComError(kPathFileAccessError, QStringLiteral("Inifile:WriteInifile"),
                   ComError::standardDescription(kPathFileAccessError));
}
} // namespace

Inifile::Inifile() = default;

Inifile::~Inifile() = default;

QUuid Inifile::classId()
{
    static const QUuid id = QUuid::fromString(u"{9783DB6D-135D-424A-A232-C5F61BBAC0E4}");
    return id;
}

QUuid Inifile::interfaceId()
{
    static const QUuid id = QUuid::fromString(u"{79EE6DFF-D815-4B8D-A884-70832B97B482}");
    return id;
}

bool Inifile::supportsInterface(const QUuid& iid) const
{
    return iid == interfaceId() || ComObject::supportsInterface(iid);
}

IniFileSectionsPtr Inifile::Sections()
{
    if (!sections_)
        sections_ = makeCom<IniFileSections>();
    return sections_;
}

void Inifile::ReadIniFile(const QString& strPath)
{
    // An empty path or a directory fails here as not found, before any open is tried.
    if (strPath.isEmpty() || !QFileInfo(strPath).isFile())
        throw ComError(kIniError, QStringLiteral("IniFile:ReadIniFile"), QStringLiteral("File not found"));
    QFile file(strPath);
    // A file the system cannot open reads as one without sections.
    if (!file.open(QIODevice::ReadOnly))
        return;
    MergeText(file.readAll());
}

void Inifile::MergeText(const QByteArray& bytes)
{
    for (const ProfileText::Section& read : ProfileText::parse(bytes)) {
        // Add finds or creates the section by name, so a section name repeated in the text merges
        // into one section.
        const IniFileKeysPtr keys = Sections()->Add(read.name)->Keys();
        for (const QString& line : read.lines) {
            const qsizetype equals = line.indexOf(QLatin1Char('='));
            if (equals < 0)
                throw ComError::standard(ErrorNumbers::SubscriptOutOfRange);
            // Only the first "=" splits, and neither side is trimmed: "k=a=b" sets key "k" to
            // "a=b".
            keys->Add(line.left(equals), line.mid(equals + 1));
        }
    }
}

QByteArray Inifile::Text() const
{
    QByteArray bytes;
    if (!sections_)
        return bytes;
    for (const IniFileSectionPtr& section : sections_->NewEnum()) {
        // Keys() creates an empty collection for a section that had none, so the count below sees
        // zero rather than null.
        const IniFileKeysPtr keys = section->Keys();
        if (keys->Count() == 0)
            continue;
        bytes += ProfileText::sectionText(section->SectionName(), keyLines(*keys, false));
    }
    return bytes;
}

void Inifile::WriteIniFile(const QString& strPath) const
{
    if (strPath.isEmpty())
        raiseWriteFailure();
    const QByteArray bytes = Text();
    // The text is empty when no section holds a key, including when Sections was never used.
    if (bytes.isEmpty()) {
        // Nothing to write: the file is gone afterwards, as when every key is written into a removed file.
        if (QFileInfo::exists(strPath) && !QFile::remove(strPath))
            raiseWriteFailure();
        return;
    }
    // Unbuffered, so that a write cut short (a full disk) shows in the count; without commit the target stays.
    QSaveFile file(strPath);
    // If any of the three steps fails, the temporary file is abandoned; only commit renames it
    // over strPath.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Unbuffered) || file.write(bytes) != bytes.size() || !file.commit())
        raiseWriteFailure();
}

IniFileKeyPtr Inifile::WriteKey(const QString& Section, const QString& Key, const QString& Value)
{
    // Each step is find-or-create, so writing an existing key changes only its value and keeps its
    // place.
    return Sections()->Add(Section)->Keys()->Add(Key, Value);
}

QString Inifile::GetKeyValue(const QString& Section, const QString& Key)
{
    const IniFileSectionPtr section = Sections()->Item(Section);
    if (!section)
        return QString(QLatin1String(""));
    const IniFileKeyPtr key = section->Keys()->Item(Key);
    return key ? key->KeyValue() : QString(QLatin1String(""));
}

QString Inifile::GetSection(const QString& Section, const QString& Delimiter, bool Keyless)
{
    const IniFileSectionPtr section = Sections()->Item(Section);
    if (!section)
        return QString(QLatin1String(""));
    const IniFileKeysPtr keys = section->Keys();
    if (keys->Count() == 0)
        throw ComError::standard(ErrorNumbers::SubscriptOutOfRange);
    return keyLines(*keys, Keyless).join(Delimiter);
}

IniFileSectionPtr Inifile::WriteSection(const QString& Section, const QString& sKeys, const QString& Delimiter,
                                        bool Keyless)
{
    QStringList elements;
    // An empty sKeys gives no elements, so the section is replaced by an empty one; an empty
    // Delimiter takes the whole text as one element.
    if (!sKeys.isEmpty())
        elements = Delimiter.isEmpty() ? QStringList{sKeys} : sKeys.split(Delimiter, Qt::KeepEmptyParts);

    struct Element {
        QString baseName;
        QString value;
    };
    std::vector<Element> parsed;
    parsed.reserve(static_cast<size_t>(elements.size()));
    for (const QString& element : elements) {
        if (Keyless) {
            parsed.push_back({QString(), element});
            continue;
        }
        if (element.isEmpty())
            throw ComError::standard(ErrorNumbers::SubscriptOutOfRange);
        // Only parts 0 and 1 are kept: "a=b=c" yields name a and value b.
        const QStringList parts = element.split(QLatin1Char('='));
        if (parts.size() < 2)
            throw ComError(kIniError, QStringLiteral("IniFile:WriteSection method"), QStringLiteral("No valid string"));
        parsed.push_back({trimSpaces(parts[0]), trimSpaces(parts[1])});
    }

    // The new keys are made apart from the model, so nothing changes until the whole list has gone in.
    const auto keys = makeCom<IniFileKeys>();
    for (const Element& element : parsed) {
        int32_t counter = 1;
        // Elements a=x, a=y and b=z give keys a1=x, a2=y and b1=z; Keyless x and y give keys 1 and
        // 2, since the base name is empty.
        auto nameFor = [&] { return element.baseName + QString::number(counter); };
        while (keys->Exists(nameFor())) {
            // Past 32767 numbers for one base name, the whole list is refused with an overflow
            // error.
            if (++counter > 32767)
                throw ComError::standard(ErrorNumbers::Overflow);
        }
        keys->Add(nameFor(), element.value);
    }

    const IniFileSectionsPtr sections = Sections();
    // Removing before Add is what moves the section to the end; setKeys then puts in the built
    // collection whole.
    if (sections->Exists(Section))
        sections->Remove(Variant(Section));
    const IniFileSectionPtr section = sections->Add(Section);
    section->setKeys(keys);
    return section;
}
