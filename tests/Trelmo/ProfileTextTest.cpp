/*
 * Tests ProfileText::parse, which turns a profile's bytes into named sections of lines, and
 * sectionText, which writes one section back with CRLF line ends; parsing then writing must keep
 * each byte from 0x80 to 0xFF.
 */
#include "Trelmo/ProfileText.h"

#include <gtest/gtest.h>

namespace {

TEST(ProfileText, ParsesSectionsAndLinesAsTheProfileFunctionsDo)
{
    // Traced through parse: the line before any section is dropped; " [ First ] trailing" names
    // First, trimmed, ignoring what follows ]; ; lines are comments; spaces and tabs around name
    // and value go, but \xA0 stays; "=no name" is dropped; the nameless [] section loses its
    // lines; CRLF, LF and a lone CR all end lines; [FIRST] adds to First.
    const QByteArray text = "before=skipped\r\n"
                            " [ First ] trailing\r\n"
                            "; a comment\n"
                            "\t name \t=\t value \t\r"
                            "=no name\r\n"
                            "plain line\n"
                            "kept=\xA0spaced\xA0\n"
                            "[]\n"
                            "lost=yes\n"
                            "[second]\n"
                            "a=1\n"
                            "[FIRST]\n"
                            "more=2";
    const std::vector<ProfileText::Section> sections = ProfileText::parse(text);
    ASSERT_EQ(sections.size(), 2u);
    EXPECT_EQ(sections[0].name, QStringLiteral("First"));
    EXPECT_EQ(sections[0].lines, (QStringList{QStringLiteral("name=value"), QStringLiteral("plain line"),
                                              QStringLiteral("kept=\u00A0spaced\u00A0"), QStringLiteral("more=2")}));
    EXPECT_EQ(sections[1].name, QStringLiteral("second"));
    EXPECT_EQ(sections[1].lines, QStringList{QStringLiteral("a=1")});
}

TEST(ProfileText, SectionTextWritesCrLfLinesAndKeepsEveryByte)
{
    EXPECT_EQ(ProfileText::sectionText(QStringLiteral("S"), {QStringLiteral("k=v"), QStringLiteral("x")}),
              QByteArray("[S]\r\nk=v\r\nx\r\n"));

    QByteArray bytes = "[s]\nk=";
    for (int b = 0x80; b <= 0xFF; ++b)
        bytes += char(b);
    const auto sections = ProfileText::parse(bytes);
    ASSERT_EQ(sections.size(), 1u);
    // replace changes bytes itself, turning its one LF into CRLF; sectionText adds the final CRLF.
    EXPECT_EQ(ProfileText::sectionText(sections[0].name, sections[0].lines), bytes.replace("\n", "\r\n") + "\r\n");
}

} // namespace
