/*
 * Builds language files for tests: writeLanguageFile fills a Doc tree of one root, one child per
 * language and one child per text id, then saves its XML; idTexts makes placeholder texts, and
 * loadLanguageFile hands a file to the program's language service.
 */
#include "support/TestLanguageFile.h"

#include "modeltool/common/CInfo.h"
#include "modeltool/common/MyCommon.h"

#include "Trelmo/Doc.h"
#include "platform/base/Cp1252.h"

#include <QFile>

namespace testenv {
QString writeLanguageFile(const QString& path, const QList<std::pair<QString, LanguageTexts>>& languages)
{
    const ComPtr<Doc> doc = makeCom<Doc>();
    QString rootKey;
    doc->Add(QString(), enumRelationship(2), rootKey, QStringLiteral("Texts"));
    for (const auto& [language, texts] : languages) {
        QString languageKey;
        doc->Add(rootKey, iagChild, languageKey, language);
        for (const auto& [id, text] : texts) {
            QString key;
            // Each text's element is named by its decimal id and carries the text as its value.
            doc->Add(languageKey, iagChild, key, QString::number(id), Variant(text));
        }
    }
    QFile out(path);
    // If the file cannot be opened nothing is written, yet the path is still returned.
    if (out.open(QIODevice::WriteOnly))
        out.write(Cp1252::encode(doc->WriteXML(true)));
    return path;
}

LanguageTexts idTexts(std::initializer_list<int> ids)
{
    LanguageTexts texts;
    for (int id : ids)
        texts[id] = QStringLiteral("T%1").arg(id);
    return texts;
}

LanguageTexts idTexts(int first, int last)
{
    LanguageTexts texts;
    // Inclusive of last: idTexts(3, 5) gives T3, T4 and T5; first above last gives an empty map.
    for (int id = first; id <= last; ++id)
        texts[id] = QStringLiteral("T%1").arg(id);
    return texts;
}

bool loadLanguageFile(const QString& path, const QString& language)
{
    if (!MyCommon::AppInfo().MakeDoc(path))
        return false;
    MyCommon::AppInfo().ChangeLanguage(language);
    return true;
}
} // namespace testenv
