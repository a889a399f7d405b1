/*
 * Checks that Fontobj turns its eight font settings into an XML text and back. The text is parsed
 * with Doc, and each setting must appear as a child element whose Type attribute names its value
 * type. SetXML applies direct children of a Font element in document order. An element that is not
 * a setting, a bad value, or unreadable text stops it with one library error and a fixed source
 * string, keeping the settings already applied. The settings live on a StdFont that the caller can
 * share through setFontObject.
 */
#include "Trelmo/Doc.h"
#include "Trelmo/Fontobj.h"

#include "support/ErrorCapture.h"
#include "support/TestApplication.h"

#include <gtest/gtest.h>

using testenv::raisedBy;

namespace {
// Compared as a signed 32-bit number, because that is how the raised error carries it.
constexpr int32_t kLibraryError = static_cast<int32_t>(0x8004C3B5u);

class FontobjTest : public ::testing::Test {
protected:
    void SetUp() override { TestApplication::ensure(); }
    // A new object per test, so settings do not carry over between tests.
    ComPtr<Fontobj> font = makeCom<Fontobj>();
};

// Builds "<root Type=\"Font\">\n" + body + "</root>\n". A root other than Font lets a test show
// that such a root is ignored.
QString settingsText(const QString& body, const QString& root = QStringLiteral("Font"))
{
    return QStringLiteral("<%1 Type=\"Font\">\n%2</%1>\n").arg(root, body);
}
} // namespace

TEST_F(FontobjTest, GetXmlWritesTheEightSettingsWithTheirTypes)
{
    font->setFontName(QStringLiteral("DejaVu Sans"));
    font->setFontSize(Currency::fromDouble(9.75));
    font->setFontBold(true);
    font->setFontCharset(2);
    const QString text = font->GetXML();

    const auto doc = makeCom<Doc>();
    doc->ReadXML(text);
    // Item counts nodes in document order from 1, so 1 is the root and the settings follow as 2 to
    // 9.
    const DocNodePtr root = doc->Item(Variant(int32_t(1)));
    EXPECT_EQ(root->Name(), QStringLiteral("Font"));
    ASSERT_EQ(root->Attributes()->Count(), 1);
    EXPECT_EQ(root->Attributes()->Item(Variant(int32_t(1)))->Name(), QStringLiteral("Type"));
    EXPECT_EQ(root->Attributes()->Item(Variant(int32_t(1)))->Value(), Variant("Font"));

    // The order expected of the child elements. The types list runs parallel to it, index for
    // index.
    const QStringList names{"FontName",          "FontSize",      "FontItalic", "FontBold",
                            "FontStrikethrough", "FontUnderline", "FontWeight", "FontCharset"};
    const QStringList types{"String", "Currency", "Boolean", "Boolean", "Boolean", "Boolean", "Integer", "Integer"};
    QStringList seen;
    for (DocNodePtr child = root->Child(); child; child = child->NextSibling()) {
        const qsizetype at = names.indexOf(child->Name());
        seen << child->Name();
        ASSERT_GE(at, 0) << child->Name().toStdString();
        // The first attribute of each child is its Type, which must name the value type of that
        // setting.
        EXPECT_EQ(child->Attributes()->Item(Variant(int32_t(1)))->Value(), Variant(types[at]));
    }
    EXPECT_EQ(seen, names);
    EXPECT_EQ(root->Child()->Value(), Variant("DejaVu Sans"));
    // Item 3 is FontSize, which reads back as 9.75.
    EXPECT_EQ(doc->Item(Variant(int32_t(3)))->Value(), Variant(9.75));
    EXPECT_EQ(doc->Item(Variant(int32_t(5)))->Value(), Variant(true));
    // The reader returns numbers as doubles, so charset 2 compares equal to 2.0.
    EXPECT_EQ(doc->Item(Variant(int32_t(9)))->Value(), Variant(2.0));
}

TEST_F(FontobjTest, SettingsTravelThroughTheTextToAnotherObject)
{
    font->setFontName(QStringLiteral("DejaVu Serif"));
    font->setFontSize(Currency::fromDouble(8.25));
    font->setFontItalic(true);
    font->setFontUnderline(true);
    font->setFontStrikethrough(true);
    font->setFontWeight(700);
    font->setFontCharset(161);

    const auto copy = makeCom<Fontobj>();
    copy->SetXML(font->GetXML());
    EXPECT_EQ(copy->FontName(), QStringLiteral("DejaVu Serif"));
    EXPECT_EQ(copy->FontSize(), Currency::fromDouble(8.25));
    EXPECT_TRUE(copy->FontItalic());
    // Bold was never set. Weight 700 alone makes the copy report bold, and the original reports it
    // too, so the XML texts compare equal.
    EXPECT_TRUE(copy->FontBold());
    EXPECT_TRUE(copy->FontUnderline());
    EXPECT_TRUE(copy->FontStrikethrough());
    EXPECT_EQ(copy->FontWeight(), 700);
    EXPECT_EQ(copy->FontCharset(), 161);
    EXPECT_EQ(copy->GetXML(), font->GetXML());
}

TEST_F(FontobjTest, OnlyDirectChildrenOfAFontElementApplyInDocumentOrder)
{
    font->setFontBold(false);
    // Another root applies nothing.
    font->SetXML(settingsText(QStringLiteral("<FontBold>\nTrue\n</FontBold>\n"), QStringLiteral("Settings")));
    EXPECT_FALSE(font->FontBold());

    // A Font element deeper down, in any capitals, applies its own children only; the later of two wins.
    font->SetXML(QStringLiteral("<Settings>\n<Extra>\n<FontItalic>\nTrue\n</FontItalic>\n</Extra>\n<font>\n"
                                "<FontBold>\nTrue\n</FontBold>\n<FontWeight>\n300\n</FontWeight>\n"
                                "<FontWeight>\n600\n</FontWeight>\n</font>\n</Settings>\n"));
    EXPECT_TRUE(font->FontBold());
    EXPECT_EQ(font->FontWeight(), 600);
    EXPECT_FALSE(font->FontItalic());
}

TEST_F(FontobjTest, AnElementThatIsNotASettingStopsWithTheLibraryError)
{
    // Each name is not one of the eight settings, including one that names a member of the object
    // itself.
    for (const char* element : {"FontColour", "FontObject", "objectName"}) {
        font->setFontBold(false);
        font->setFontItalic(false);
        const QString text = settingsText(QStringLiteral("<FontBold>\nTrue\n</FontBold>\n<%1>\n\"x\"\n</%1>\n"
                                                         "<FontItalic>\nTrue\n</FontItalic>\n")
                                              .arg(QLatin1String(element)));
        const auto e = raisedBy([&] { font->SetXML(text); });
        EXPECT_EQ(e.number, kLibraryError) << element;
        EXPECT_EQ(e.source, QStringLiteral("ScribexSettings:SetXML prperty"));
        // Settings are applied as they are read: FontBold came before the bad element and stays
        // applied, while FontItalic after it is never reached.
        EXPECT_TRUE(font->FontBold()) << element;
        EXPECT_FALSE(font->FontItalic()) << element;
        // An unknown name is not stored as a dynamic property either.
        EXPECT_TRUE(font->dynamicPropertyNames().isEmpty());
    }
    // A value its setting cannot take, and text the reader refuses, end the same way.
    for (const QString& text :
         {settingsText(QStringLiteral("<FontBold>\n\"often\"\n</FontBold>\n")),
          settingsText(QStringLiteral("<FontWeight>\n70000\n</FontWeight>\n")), QStringLiteral("</Font>")})
        EXPECT_EQ(raisedBy([&] { font->SetXML(text); }).source, QStringLiteral("ScribexSettings:SetXML prperty"));
}

TEST_F(FontobjTest, TheFontObjectIsSharedWithTheCaller)
{
    const auto callers = makeCom<StdFont>();
    // The object keeps the caller's StdFont, so later setters change the caller's font directly.
    font->setFontObject(callers);
    font->setFontBold(true);
    font->setFontName(QStringLiteral("DejaVu Sans Mono"));
    EXPECT_TRUE(callers->Bold());
    EXPECT_EQ(callers->Name(), QStringLiteral("DejaVu Sans Mono"));
    EXPECT_EQ(font->FontObject(), callers);

    // With no font object, reads and writes raise 91, and GetXML reports its failure with the
    // library error.
    font->setFontObject(nullptr);
    EXPECT_EQ(raisedBy([&] { font->FontBold(); }).number, 91);
    EXPECT_EQ(raisedBy([&] { font->setFontSize(Currency::fromDouble(10)); }).number, 91);
    const auto e = raisedBy([&] { font->GetXML(); });
    EXPECT_EQ(e.number, kLibraryError);
    EXPECT_EQ(e.source, QStringLiteral("ScribexSettings:GetXML prperty"));
}
