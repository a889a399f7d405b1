#pragma once

#include "Trelmo/Doc.h"
#include "platform/com/ComObject.h"

#include <QList>
#include <QString>
#include <cstdint>
#include <optional>
#include <vector>

class QComboBox;

// The language service: owns the language file, keeps the chosen language, answers text lookups by id, shows
// message boxes by text id, fills the language list and answers questions about the user's locale.
// Without a language file, lookups fall back to the program's small string table (the built-in language list).
class CInfo {
public:
    CInfo() = default;
    ~CInfo() { Release(); }
    CInfo(const CInfo&) = delete;
    CInfo& operator=(const CInfo&) = delete;

    int32_t LangCount() const { return LangCount_; }
    // Position (from 0) of the user's language in the built-in list, or -1.
    int32_t FindDefaultLang() const;
    // From the language file (sorted names), or the built-in list without one; then the user's language is made
    // current. Two language names equal but for case raise 457.
    void FillListWithLanguages(QComboBox* objList);
    void ChangeLanguage(QString Language);
    // The language last chosen with a language file loaded; empty without one.
    const QString& CurrentLanguageName() const { return CurrentLanguageName_; }
    // The text of an id in the current language; the string table's entry when that fails; error 326 when the
    // string table lacks it too.
    QString GetLanguage(int32_t lnumber) const;
    // Loads the language file (8-bit text); True when it had text. A parse error reaches the caller.
    bool MakeDoc(QString Filename);
    // The same for the file's bytes.
    bool MakeDocFromBytes(const QByteArray& bytes);
    void FillListWithLanguages_old(QComboBox* objList);
    QString GetDefaultLanguage() const;
    // 0 metric, 1 U.S.
    int32_t GetDefaultUnit() const;
    QString GetDecSeparator() const;
    // A message box with text res_id, style lIconType and the title AppTitle; the button pressed (1 OK, 2 Cancel).
    int32_t MyMsg(int32_t res_id, int32_t lIconType) const;
    // The run's private temporary folder.
    QString GetTempDir() const;
    void Release();

    // The program's string table entry, if there is one.
    static bool StringTableEntry(int32_t id, QString& text);

    const ComPtr<Doc>& LanguageDoc() const { return LanguageDoc_; }

private:
    static QString ReadTextFile(const QString& fileName);
    // Loads the text as the language document unless it is empty.
    bool MakeDocFromText(const QString& text);
    static ComPtr<Doc> DocFromXml(const QString& text);

    int32_t LangCount_ = 0;
    QList<int32_t> LocaleIds_; // element i - 1 holds the locale of language i
    ComPtr<Doc> LanguageDoc_;
    ComPtr<Doc> CurrentLanguage_;
    QString CurrentLanguageName_;

    // The current language's nodes with their paths built with the documents' default separator, in the
    // document's order: a lookup tests each path for the id as the document's selection does, without building
    // every path again. Made on the first lookup after a change of language; nothing renames or moves the nodes
    // of a language file.
    struct PathEntry {
        QString path;
        DocNodePtr node;
    };
    const std::vector<PathEntry>& LanguagePaths() const;
    mutable std::optional<std::vector<PathEntry>> Paths_;
};
