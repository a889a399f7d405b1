/*
 * Loads each model's language file from the build folder into a CInfo and checks that it lists
 * exactly English and then German. It then checks that every text id in one language also appears
 * in the other, and that none of those texts is empty. The last step switches from German to
 * English and expects id 18750 to read differently, which shows that ChangeLanguage really changes
 * what GetLanguage looks up.
 */
#include "modeltool/common/CInfo.h"
#include "support/RegisteredLibrary.h"
#include "support/TestApplication.h"
#include "support/TestEnv.h"

#include <QComboBox>
#include <QSet>
#include <gtest/gtest.h>

// The language files built beside the programs load in both languages, and each language has every text the
// other has, none of them empty.
TEST(LanguageFiles, EveryToolsFileHasTheSameTextsInEnglishAndGerman)
{
    TestApplication::ensure();
    RegisteredLibrary library;
    for (const char* model : {"RM3", "R2", "RX7", "RS5"}) {
        SCOPED_TRACE(model);
        CInfo info;
        ASSERT_TRUE(info.MakeDoc(testenv::binDir() + QStringLiteral("/Vorn%1.txt").arg(QLatin1String(model))));
        QComboBox list;
        info.FillListWithLanguages(&list);
        ASSERT_EQ(list.count(), 2);
        EXPECT_EQ(list.itemText(0), QStringLiteral("English"));
        EXPECT_EQ(list.itemText(1), QStringLiteral("German"));

        QSet<QString> ids[2];
        int language = 0;
        // The children of item 1 are taken in order, the first as English and the second as
        // German; the language < 2 bound keeps a third node from indexing past the two sets.
        for (DocNodePtr lang = info.LanguageDoc()->Item(Variant(int32_t(1)))->Child(); lang && language < 2;
             lang = lang->NextSibling(), ++language) {
            for (DocNodePtr text = lang->Child(); text; text = text->NextSibling()) {
                ids[language].insert(text->Name());
                EXPECT_FALSE(text->Value().toText().isEmpty()) << text->Name().toStdString();
            }
        }
        EXPECT_EQ(ids[0], ids[1]);
        // Requiring id 1000 stops two empty sets from passing as equal.
        EXPECT_TRUE(ids[0].contains(QStringLiteral("1000")));

        info.ChangeLanguage(QStringLiteral("German"));
        const QString german = info.GetLanguage(18750);
        info.ChangeLanguage(QStringLiteral("English"));
        EXPECT_NE(info.GetLanguage(18750), german);
    }
}
