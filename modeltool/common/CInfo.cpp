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

// The program's own string table: the built-in language list and nothing of the user interface.
const std::map<int32_t, QString>& stringTable()
{
    static const std::map<int32_t, QString> table = {
        {2000, QStringLiteral("0x0401")}, {2031, QStringLiteral("0x0809")}, {2083, QStringLiteral("0x0419")},
        {2089, QStringLiteral("0x041d")}, {2104, QStringLiteral("0x0438")}, {2500, QStringLiteral("3")},
        {2501, QStringLiteral("18500")},  {2502, QStringLiteral("44500")},  {2503, QStringLiteral("47500")},
    };
    return table;
}

QString tableText(int32_t id)
{
    QString text;
    CInfo::StringTableEntry(id, text);
    return text;
}

} // namespace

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
    const int32_t base = tableText(2501).toInt();
    // Sorted by ordinal comparison; keyed by name without regard to case, as the list's collection is.
    Collection<QString> names;
    QStringList sorted;
    const DocNodePtr root = LanguageDoc_->Item(Variant(int32_t(1)));
    for (DocNodePtr child = root->Child(); child; child = child->NextSibling()) {
        const QString name = child->Name();
        if (name.isEmpty())
            continue;
        names.add(name, name);
        auto pos = std::find_if(sorted.begin(), sorted.end(), [&](const QString& s) { return s > name; });
        sorted.insert(pos, name);
    }
    QList<std::pair<QString, int32_t>> entries;
    for (const QString& name : sorted)
        entries.append({name, base});
    QuietList::fill(objList, entries);
    ChangeLanguage(GetDefaultLanguage());
}

void CInfo::ChangeLanguage(QString Language)
{
    if (LanguageDoc_)
        CurrentLanguage_ = LanguageDoc_->SelectNodes(Language);
}

QString CInfo::GetLanguage(int32_t lnumber) const
{
    QString text;
    if (!LanguageDoc_) {
        StringTableEntry(lnumber, text);
        return text;
    }
    try {
        if (CurrentLanguage_) {
            const ComPtr<Doc> found = CurrentLanguage_->SelectNodes(QString::number(lnumber));
            return found->Item(Variant(int32_t(1)))->Value().toText(SystemLocale::decimalSeparator());
        }
    } catch (const ComError&) {
        // Falls through to the string table, as any failure of the lookup does.
    }
    if (StringTableEntry(lnumber, text))
        return text;
    throw ComError(ErrorNumbers::ResourceNotFound, QStringLiteral("CInfo"),
                   QStringLiteral("Resource with identifier '%1' not found").arg(lnumber));
}

bool CInfo::MakeDoc(QString Filename)
{
    const QString text = ReadTextFile(Filename);
    if (text.isEmpty())
        return false;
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
        LocaleIds_[i - 1] = locale.mid(2, 4).toInt(nullptr, 16);
        entries.append({SystemLocale::nativeLanguageName(LocaleIds_[i - 1]).left(40), base});
    }
    QuietList::fill(objList, entries);
}

QString CInfo::GetDefaultLanguage() const { return SystemLocale::current().englishLanguageName; }

int32_t CInfo::GetDefaultUnit() const { return SystemLocale::current().metric ? 0 : 1; }

QString CInfo::GetDecSeparator() const { return QString(SystemLocale::decimalSeparator()); }

int32_t CInfo::MyMsg(int32_t res_id, int32_t lIconType) const
{
    return MessageBoxService::instance().show(GetLanguage(res_id), lIconType, Globals::AppTitle);
}

QString CInfo::GetTempDir() const { return TempFolder::run().path(); }

void CInfo::Release()
{
    CurrentLanguage_ = nullptr;
    LanguageDoc_ = nullptr;
}

QString CInfo::ReadTextFile(const QString& fileName)
{
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly))
        return QString();
    return Cp1252::decode(file.readAll());
}

ComPtr<Doc> CInfo::DocFromXml(const QString& text)
{
    const ComPtr<ComObject> object = ComServer::createObject(Doc::classId().toString(QUuid::WithBraces));
    auto* doc = dynamic_cast<Doc*>(object.get());
    if (!doc)
        throw ComError::standard(ErrorNumbers::TypeMismatch, QStringLiteral("CInfo"));
    ComPtr<Doc> result(doc);
    result->ReadXML(text, QString());
    return result;
}
