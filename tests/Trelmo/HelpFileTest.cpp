/*
 * Exercises the help-file reader against a compiled help file from the test data folder and
 * against two files it must refuse. The first test checks what opening yields directly: title,
 * window types, home topics, topic list and titles, contents tree, index, and the forms of topic
 * text that resolve. The second checks lookups by context number, keyword, link name and full-text
 * search, and reads popup strings. Each test opens its own instance through HelpFile::open, which
 * gives nullptr on failure, so nothing is shared between tests.
 */
#include "Trelmo/HelpFile.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

QString testHelp()
{
    // NUDO_TEST_HELP_DIR must expand to a string literal, since it is joined to the file name by
    // literal concatenation at compile time.
    return QStringLiteral(NUDO_TEST_HELP_DIR "/TestHelp.chm");
}

TEST(HelpFile, ReadsWhatTheCompilerWrote)
{
    const auto help = HelpFile::open(testHelp());
    ASSERT_NE(help, nullptr);
    EXPECT_EQ(help->title(), QStringLiteral("Test Help"));
    EXPECT_EQ(help->defaultWindow(), QStringLiteral("main"));
    // Window type names match without regard to case: "WIDE" here and "wide" below find the same
    // entry.
    ASSERT_TRUE(help->windowType(QStringLiteral("WIDE")));
    EXPECT_EQ(help->windowType(QStringLiteral("wide"))->caption, QStringLiteral("Wide Help"));
    // An empty window name gives the home topic of the default window; a named window has its own
    // home topic.
    EXPECT_EQ(help->homeTopic(QString()), QStringLiteral("/intro.htm"));
    EXPECT_EQ(help->homeTopic(QStringLiteral("wide")), QStringLiteral("/ports.htm"));
    EXPECT_EQ(help->topics(),
              (QStringList{QStringLiteral("/fonts.htm"), QStringLiteral("/intro.htm"), QStringLiteral("/ports.htm")}));
    EXPECT_EQ(help->topicTitle(QStringLiteral("/fonts.htm")), QStringLiteral("Soft fonts"));
    // Each entity is decoded once: what it stands for is text, even when it reads like an entity.
    EXPECT_EQ(help->topicTitle(QStringLiteral("/ports.htm")), QStringLiteral("Ports & cables, &lt; and &#38;"));

    // Levels give the tree shape: the second entry sits one level under the first, and the third
    // is back at the top.
    const auto& contents = help->contents();
    ASSERT_EQ(contents.size(), 3u);
    EXPECT_EQ(contents[0].name, QStringLiteral("Introduction"));
    EXPECT_EQ(contents[1].level, 1);
    EXPECT_EQ(contents[1].topics, QStringList{QStringLiteral("/fonts.htm")});
    EXPECT_EQ(contents[2].level, 0);
    ASSERT_EQ(help->index().size(), 3u);
    EXPECT_EQ(help->index()[2].name, QStringLiteral("serial"));

    // Topic texts as callers write them.
    for (const char* topic : {"fonts.htm", "/FONTS.HTM", "fonts.htm#part", "x.chm::/fonts.htm"})
        EXPECT_EQ(help->resolve(QLatin1String(topic)), QStringLiteral("/fonts.htm")) << topic;
    // A topic the file does not hold resolves to an empty string.
    EXPECT_TRUE(help->resolve(QStringLiteral("none.htm")).isEmpty());
}

TEST(HelpFile, LooksUpContextsKeywordsLinksAndWords)
{
    const auto help = HelpFile::open(testHelp());
    ASSERT_NE(help, nullptr);
    EXPECT_EQ(help->topicOfContext(100), QStringLiteral("/intro.htm"));
    EXPECT_EQ(help->topicOfContext(200), QStringLiteral("/fonts.htm"));
    // Context number 300 is not mapped, so the result is empty.
    EXPECT_TRUE(help->topicOfContext(300).isEmpty());

    // Index keywords and keywords set in topics; several names give each topic once.
    EXPECT_EQ(help->topicsOfKeywords(QStringLiteral("SERIAL; cable")), QStringList{QStringLiteral("/ports.htm")});
    // Names are split at semicolons, with surrounding spaces dropped and case ignored.
    EXPECT_EQ(help->topicsOfKeywords(QStringLiteral("fonts;ports")),
              (QStringList{QStringLiteral("/fonts.htm"), QStringLiteral("/ports.htm")}));
    EXPECT_TRUE(help->topicsOfKeywords(QStringLiteral("nothing")).isEmpty());
    EXPECT_EQ(help->topicsOfALinks(QStringLiteral("start")),
              (QStringList{QStringLiteral("/intro.htm"), QStringLiteral("/ports.htm")}));
    // Link names are kept apart from keywords: "fonts" finds a topic as a keyword above but not as
    // a link name.
    EXPECT_TRUE(help->topicsOfALinks(QStringLiteral("fonts")).isEmpty());

    EXPECT_EQ(help->search(QStringLiteral("Soft FONTS")), QStringList{QStringLiteral("/fonts.htm")});
    EXPECT_EQ(help->search(QStringLiteral("welcome")), QStringList{QStringLiteral("/intro.htm")});
    EXPECT_EQ(help->search(QStringLiteral("printer")),
              (QStringList{QStringLiteral("/intro.htm"), QStringLiteral("/fonts.htm")})); // by title
    // A topic is found only if it holds every word, and no topic holds both of these.
    EXPECT_TRUE(help->search(QStringLiteral("soft serial")).isEmpty());
    EXPECT_TRUE(help->search(QStringLiteral("object")).isEmpty()); // tags are not text

    EXPECT_EQ(help->popupText(QStringLiteral("popups.txt"), 20), QStringLiteral("The second popup."));
    EXPECT_EQ(help->popupText(QStringLiteral("/popups.txt"), 10), QStringLiteral("The first popup text."));
    // An unknown string id or file gives an empty result that tests false; the file name may be
    // given with or without its leading slash.
    EXPECT_FALSE(help->popupText(QStringLiteral("popups.txt"), 30));
    EXPECT_FALSE(help->popupText(QStringLiteral("other.txt"), 10));
}

TEST(HelpFile, RefusesWhatIsNoHelpFile)
{
    QTemporaryDir dir;
    QFile file(dir.filePath(QStringLiteral("fake.chm")));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // The text starts with the same four letters as a real help file, so the check must look past
    // the first bytes.
    file.write("ITSF but not really a help file");
    file.close();
    EXPECT_EQ(HelpFile::open(file.fileName()), nullptr);
    // A path with no file behind it also gives nullptr rather than raising an error.
    EXPECT_EQ(HelpFile::open(dir.filePath(QStringLiteral("missing.chm"))), nullptr);
}

} // namespace
