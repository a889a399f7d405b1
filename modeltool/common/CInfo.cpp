/*
 * Answers text lookups by numeric id from a loaded XML language document, falling back to a
 * built-in string table, and fills a combo box with language names. MakeDoc or MakeDocFromBytes
 * loads LanguageDoc_. ChangeLanguage selects one language's nodes into CurrentLanguage_ and drops
 * the cached node paths, which LanguagePaths rebuilds on the next GetLanguage. Without a document,
 * FillListWithLanguages takes the _old path: it reads the language count and per-language values
 * from the table and records the locale ids that FindDefaultLang searches. The remaining methods
 * report facts about the system locale, show message boxes by text id and give the temporary
 * folder.
 */
#include "modeltool/common/CInfo.h"

#include "modeltool/common/Globals.h"
#include "modeltool/common/QuietList.h"
#include "platform/base/ComError.h"
#include "platform/base/Cp1252.h"
#include "platform/com/ComServer.h"
#include "platform/system/MessageBoxService.h"
#include "platform/system/SystemLocale.h"
#include "platform/system/TempFolder.h"

#include <QComboBox>
#include <QFile>
#include <map>

namespace {

// The program's own string table: the built-in language list and nothing of the user interface. Ids 2000 to 2104
// hold locale ids by language, then country; the list's languages are 2031, 2083 and 2089 (base \ 500 + 1994).
const std::map<int32_t, QString>& stringTable()
{
    // A function-local static, so the table is built once on the first call. The lambda writes the
    // locale list to ids 2000 upward in order.
    static const std::map<int32_t, QString> table = [] {
        static constexpr uint16_t Locales[] = {
            0x0401, 0x0801, 0x0c01, 0x1001, 0x1401, 0x1801, 0x1c01, 0x2001, 0x2401, 0x2801, 0x2c01, 0x3001,
            0x3401, 0x3801, 0x3c01, 0x4001, 0x0402, 0x0403, 0x0404, 0x0804, 0x0c04, 0x1004, 0x0405, 0x0406,
            0x0407, 0x0807, 0x0c07, 0x1007, 0x1407, 0x0408, 0x0409, 0x0809, 0x0c09, 0x1009, 0x1409, 0x1809,
            0x1c09, 0x2009, 0x2409, 0x2809, 0x2c09, 0x040a, 0x080a, 0x0c0a, 0x100a, 0x140a, 0x180a, 0x1c0a,
            0x200a, 0x240a, 0x280a, 0x2c0a, 0x300a, 0x340a, 0x380a, 0x3c0a, 0x400a, 0x440a, 0x480a, 0x4c0a,
            0x500a, 0x040b, 0x040c, 0x080c, 0x0c0c, 0x100c, 0x140c, 0x040d, 0x040e, 0x040f, 0x0410, 0x0810,
            0x0411, 0x0412, 0x0812, 0x0413, 0x0813, 0x0414, 0x0814, 0x0415, 0x0416, 0x0816, 0x0418, 0x0419,
            0x041a, 0x081a, 0x0c1a, 0x041b, 0x041c, 0x041d, 0x081d, 0x041e, 0x041f, 0x0420, 0x0421, 0x0422,
            0x0423, 0x0424, 0x0425, 0x0426, 0x0427, 0x0429, 0x042a, 0x042d, 0x0438,
        };
        // Ties the list to the id range 2000 to 2104 that the id arithmetic in
        // FillListWithLanguages_old relies on.
        static_assert(std::size(Locales) == 105);
        std::map<int32_t, QString> entries = {
            {2500, QStringLiteral("3")},
            {2501, QStringLiteral("18500")},
            {2502, QStringLiteral("44500")},
            {2503, QStringLiteral("47500")},
        };
        for (size_t i = 0; i < std::size(Locales); ++i)
            entries[int32_t(2000 + i)] = QStringLiteral("0x%1").arg(Locales[i], 4, 16, QLatin1Char('0'));
        return entries;
    }();
    return table;
}

// Gives empty text for a missing id, so callers that use toInt read 0.
QString tableText(int32_t id)
{
    QString text;
    CInfo::StringTableEntry(id, text);
    return text;
}

} // namespace

// On a miss the text is left untouched and false comes back.
bool CInfo::StringTableEntry(int32_t id, QString& text)
{
    const auto it = stringTable().find(id);
    if (it == stringTable().end())
        return false;
    text = it->second;
    return true;
}

int32_t CInfo::FindDefaultLang() const
{
    const int32_t id = SystemLocale::current().languageId;
    // LangCount_ and LocaleIds_ are set only by FillListWithLanguages_old. Before that runs, the
    // loop does nothing and the result is -1.
    for (int32_t i = 1; i <= LangCount_ && i <= LocaleIds_.size(); ++i)
        if (LocaleIds_[i - 1] == id)
            return i - 1;
    return -1;
}

void CInfo::FillListWithLanguages(QComboBox* objList)
{
    if (!LanguageDoc_) {
        FillListWithLanguages_old(objList);
        return;
    }
    // Emptied before the file is walked: a walk that fails leaves no list of another language file behind.
    QuietList::fill(objList, {});
    // Every list entry carries this same value as its item data (18500 from the table).
    const int32_t base = tableText(2501).toInt();
    // Sorted by ordinal comparison; keyed by name without regard to case, as the list's collection is.
    Collection<QString> names;
    QStringList sorted;
    // Item 1 (items count from 1) is the root, and its named children are the languages.
    const DocNodePtr root = LanguageDoc_->Item(Variant(int32_t(1)));
    for (DocNodePtr child = root->Child(); child; child = child->NextSibling()) {
        const QString name = child->Name();
        if (name.isEmpty())
            continue;
        names.add(name, name);
        // Inserting before the first greater name keeps the list ascending. For example, "Deutsch"
        // added to ["English", "Nederlands"] goes to position 0.
        auto pos = std::find_if(sorted.begin(), sorted.end(), [&](const QString& s) { return s > name; });
        sorted.insert(pos, name);
    }
    QList<std::pair<QString, int32_t>> entries;
    for (const QString& name : sorted)
        entries.append({name, base});
    QuietList::fill(objList, entries);
    // The system language's English name is passed on, so it is matched against the file's
    // language node names.
    ChangeLanguage(GetDefaultLanguage());
}

void CInfo::ChangeLanguage(QString Language)
{
    if (LanguageDoc_) {
        // The cached paths belong to the previous selection. Dropping them makes the next lookup
        // rebuild them from the new one.
        Paths_.reset();
        CurrentLanguage_ = LanguageDoc_->SelectNodes(Language);
        CurrentLanguageName_ = Language;
    }
}

QString CInfo::GetLanguage(int32_t lnumber) const
{
    QString text;
    if (!LanguageDoc_) {
        // Without a language file, a missing id yields empty text rather than an error.
        StringTableEntry(lnumber, text);
        return text;
    }
    try {
        if (CurrentLanguage_) {
            // The first node whose path holds the id's digits. A selection makes a new document, which sets the
            // thread's separator back to the default, and compares paths built with it.
            CurrentLanguage_->setPathSeparator(Doc::defaultPathSeparator());
            // For example, lnumber 1000 becomes "1000", and the first node in document order whose
            // path contains those digits supplies the text.
            const QString id = QString::number(lnumber);
            for (const PathEntry& entry : LanguagePaths())
                if (entry.path.contains(id))
                    return entry.node->Value().toText(SystemLocale::decimalSeparator());
        }
    } catch (const ComError&) {
        // Falls through to the string table, as any failure of the lookup does.
    }
    if (StringTableEntry(lnumber, text))
        return text;
    throw ComError(ErrorNumbers::ResourceNotFound, QStringLiteral("CInfo"),
                   QStringLiteral("Resource with identifier '%1' not found").arg(lnumber));
}

const std::vector<CInfo::PathEntry>& CInfo::LanguagePaths() const
{
    // The mutable cache lets the const GetLanguage build the paths once per chosen language.
    if (!Paths_) {
        std::vector<PathEntry> paths;
        // Items are counted from 1 up to Count.
        for (int32_t i = 1; i <= CurrentLanguage_->Count(); ++i) {
            DocNodePtr node = CurrentLanguage_->Item(Variant(i));
            QString path = node->Path();
            paths.push_back(PathEntry{std::move(path), std::move(node)});
        }
        Paths_ = std::move(paths);
    }
    return *Paths_;
}

bool CInfo::MakeDoc(QString Filename) { return MakeDocFromText(ReadTextFile(Filename)); }

bool CInfo::MakeDocFromBytes(const QByteArray& bytes) { return MakeDocFromText(Cp1252::decode(bytes)); }

bool CInfo::MakeDocFromText(const QString& text)
{
    // Empty text, from an unreadable file or empty bytes, leaves any earlier document in place.
    if (text.isEmpty())
        return false;
    // CurrentLanguage_ and the cached paths still refer to the earlier selection until
    // ChangeLanguage runs.
    LanguageDoc_ = DocFromXml(text);
    return true;
}

void CInfo::FillListWithLanguages_old(QComboBox* objList)
{
    LangCount_ = tableText(2500).toInt();
    LocaleIds_ = QList<int32_t>(LangCount_, 0);
    QList<std::pair<QString, int32_t>> entries;
    for (int32_t i = 1; i <= LangCount_; ++i) {
        const int32_t base = tableText(2500 + i).toInt();
        const QString locale = tableText(base / 500 + 1994);
        // For i = 2, 44500 / 500 + 1994 gives 2083. mid(2, 4) drops the "0x" and the four digits
        // are parsed as hex.
        LocaleIds_[i - 1] = locale.mid(2, 4).toInt(nullptr, 16);
        // The item data is the table value (18500, 44500 or 47500), and the name is cut to 40
        // characters.
        entries.append({SystemLocale::nativeLanguageName(LocaleIds_[i - 1]).left(40), base});
    }
    QuietList::fill(objList, entries);
}

QString CInfo::GetDefaultLanguage() const { return SystemLocale::current().englishLanguageName; }

int32_t CInfo::GetDefaultUnit() const { return SystemLocale::current().metric ? 0 : 1; }

QString CInfo::GetDecSeparator() const { return QString(SystemLocale::decimalSeparator()); }

int32_t CInfo::MyMsg(int32_t res_id, int32_t lIconType) const
{
    // GetLanguage runs first, so a missing id throws before any box appears.
    return MessageBoxService::instance().show(GetLanguage(res_id), lIconType, Globals::AppTitle);
}

QString CInfo::GetTempDir() const { return TempFolder::run().path(); }

void CInfo::Release()
{
    // Returns to the state without a language file, so lookups and the list use the string table
    // again. The destructor calls this.
    Paths_.reset();
    CurrentLanguage_ = nullptr;
    LanguageDoc_ = nullptr;
    CurrentLanguageName_.clear();
}

QString CInfo::ReadTextFile(const QString& fileName)
{
    QFile file(fileName);
    // A file that cannot be opened gives empty text, which MakeDoc turns into false.
    if (!file.open(QIODevice::ReadOnly))
        return QString();
    return Cp1252::decode(file.readAll());
}

ComPtr<Doc> CInfo::DocFromXml(const QString& text)
{
    // The class is created through the COM server by its id in braces form.
    const ComPtr<ComObject> object = ComServer::createObject(Doc::classId().toString(QUuid::WithBraces));
    auto* doc = dynamic_cast<Doc*>(object.get());
    // An object that is not a Doc raises TypeMismatch, and nothing is read.
    if (!doc)
        throw ComError::standard(ErrorNumbers::TypeMismatch, QStringLiteral("CInfo"));
    ComPtr<Doc> result(doc);
    result->ReadXML(text, QString());
    return result;
}
