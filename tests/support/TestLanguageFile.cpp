#include "support/TestLanguageFile.h"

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
            doc->Add(languageKey, iagChild, key, QString::number(id), Variant(text));
        }
    }
    QFile out(path);
    if (out.open(QIODevice::WriteOnly))
        out.write(Cp1252::encode(doc->WriteXML(true)));
    return path;
}
} // namespace testenv
