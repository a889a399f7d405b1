// A model tool's language file: a root, one element per language, one element per decimal text id holding the
// quoted text. Read from the file's 8-bit bytes and searched by path, as the language service does.
#include "Trelmo/Doc.h"
#include "platform/base/Cp1252.h"

#include "support/ErrorCapture.h"

#include <gtest/gtest.h>

namespace {
// As the writer lays it out, in the code page's bytes ("\xfc" is u with diaeresis).
const QByteArray kLanguageFile = "<Texts>\n"
                                 "\t<English>\n"
                                 "\t\t<1000>\n"
                                 "\t\t\"RM3 Configuration\"\n"
                                 "\t\t</1000>\n"
                                 "\t\t<1001>\n"
                                 "\t\t\"Press {\\34}Download{\\34} to send the fonts.\"\n"
                                 "\t\t</1001>\n"
                                 "\t</English>\n"
                                 "\t<German>\n"
                                 "\t\t<1000>\n"
                                 "\t\t\"RM3 Konfiguration f\xfcr Etikettendrucker\"\n"
                                 "\t\t</1000>\n"
                                 "\t\t<1001>\n"
                                 "\t\t\"Schriften mit {\\34}Laden{\\34} senden.\"\n"
                                 "\t\t</1001>\n"
                                 "\t</German>\n"
                                 "</Texts>\n";

// The text with the given id in the given language, or nothing.
QString lookUp(Doc& doc, const QString& language, int id)
{
    // Each node SelectNodes gives for the language name is compared by name with the id written in
    // decimal, so 1000 matches only a node named exactly "1000".
    auto texts = doc.SelectNodes(language);
    for (const auto& node : texts->NewEnum()) {
        if (node->Name() == QString::number(id))
            return node->Value().stringValue();
    }
    // Reached when no node has that name, including when the language is absent, so French or id
    // 1002 give an empty string, not an error.
    return QString();
}
} // namespace

TEST(LanguageFile, TextsAreFoundByLanguageAndId)
{
    auto doc = makeCom<Doc>();
    // ReadXML takes text, so the bytes are decoded from the code page first; that is where \xfc
    // becomes U+00FC, as the German expectation needs.
    doc->ReadXML(Cp1252::decode(kLanguageFile));
    // Seven nodes: the Texts root, two language elements and two texts under each (1 + 2 + 4).
    EXPECT_EQ(doc->Count(), 7);
    EXPECT_EQ(lookUp(*doc, QStringLiteral("English"), 1000), QStringLiteral("RM3 Configuration"));
    // The file's {\34} sequences come back as plain double quotes in the text value.
    EXPECT_EQ(lookUp(*doc, QStringLiteral("English"), 1001), QStringLiteral("Press \"Download\" to send the fonts."));
    EXPECT_EQ(lookUp(*doc, QStringLiteral("German"), 1000),
              QString::fromUtf8("RM3 Konfiguration f\u00fcr Etikettendrucker"));
    EXPECT_EQ(lookUp(*doc, QStringLiteral("German"), 1001), QStringLiteral("Schriften mit \"Laden\" senden."));
    EXPECT_EQ(lookUp(*doc, QStringLiteral("French"), 1000), QString());
    EXPECT_EQ(lookUp(*doc, QStringLiteral("English"), 1002), QString());

    // Three nodes come back for the German path, and Item(1) among them is the one whose 1001
    // child holds the second German text.
    auto german = doc->SelectNodes(QStringLiteral("Texts//German"));
    ASSERT_EQ(german->Count(), 3);
    EXPECT_EQ(german->Item(1)->SelectSingleNode(QStringLiteral("1001"))->Value(),
              Variant(QStringLiteral("Schriften mit \"Laden\" senden.")));
}

TEST(LanguageFile, WriterProducesTheFileLayout)
{
    auto doc = makeCom<Doc>();
    // An empty parent key puts Texts at the top; the key "root" is what each language element
    // names as its parent.
    doc->Add(QString(), iagChild, QStringLiteral("root"), QStringLiteral("Texts"));
    const struct {
        const char* language;
        QString first;
        QString second;
    } languages[] = {
        {"English", QStringLiteral("RM3 Configuration"), QStringLiteral("Press \"Download\" to send the fonts.")},
        {"German", QString::fromUtf8("RM3 Konfiguration f\u00fcr Etikettendrucker"),
         QStringLiteral("Schriften mit \"Laden\" senden.")},
    };
    for (const auto& l : languages) {
        // Starts empty for each language; the two texts are added under it, and the expected bytes
        // put them inside the language element, so after the next Add it must refer to that
        // element.
        QString key;
        doc->Add(QStringLiteral("root"), iagChild, key, QString::fromLatin1(l.language));
        doc->Add(key, iagChild, QString(), QStringLiteral("1000"), Variant(l.first));
        doc->Add(key, iagChild, QString(), QStringLiteral("1001"), Variant(l.second));
    }
    // The written text, encoded back to the code page, must equal the constant byte for byte:
    // tabs, line ends, quoting, {\34} for each quote and \xfc for the German u.
    EXPECT_EQ(Cp1252::encode(doc->WriteXML(true)), kLanguageFile);
}
