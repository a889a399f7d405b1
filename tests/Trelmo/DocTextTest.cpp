// The document's text form: the writer's exact output, the reader's rules and quirks, and what survives both.
#include "Trelmo/Attributes.h"
#include "Trelmo/Doc.h"

#include "support/ErrorCapture.h"
#include "support/ScopedLocale.h"

#include <QStringList>
#include <gtest/gtest.h>

using testenv::raisedBy;
using testenv::ScopedLocale;

namespace {
// Error number raised by failing WriteXML and ReadXML calls, held as a signed 32-bit value.
constexpr int32_t kLibraryError = static_cast<int32_t>(0x8004C3B5u);

// A short tag per kind, so the tests can tell a string "12" from a number 12; doubles go through
// NumberToText, which writes 1e-5 as "1E-05". Kinds not listed print their numeric type code.
QString show(const Variant& v)
{
    switch (v.type()) {
    case Variant::Type::Missing: return QStringLiteral("M");
    case Variant::Type::String: return QStringLiteral("S:") + v.stringValue();
    case Variant::Type::Boolean: return v.boolValue() ? QStringLiteral("B:True") : QStringLiteral("B:False");
    case Variant::Type::Double: return QStringLiteral("D:") + NumberToText(v.numberValue());
    default: return QStringLiteral("kind ") + QString::number(static_cast<int>(v.type()));
    }
}

// Every node in document order as path=value, with its attributes in brackets.
QString describe(const Doc& doc)
{
    QStringList parts;
    for (const auto& node : doc.NewEnum()) {
        // Path uses the current separator, "//" by default, so nested nodes read like "a//b=D:1".
        QString part = node->Path() + QLatin1Char('=') + show(node->Value());
        auto list = node->Attributes();
        // Nodes with an empty attribute list get no brackets.
        if (list->Count() > 0) {
            QStringList attributes;
            for (const auto& a : list->NewEnum())
                attributes << a->Name() + QLatin1Char('=') + show(a->Value());
            part += QStringLiteral(" [") + attributes.join(QLatin1Char(',')) + QLatin1Char(']');
        }
        parts << part;
    }
    return parts.join(QStringLiteral(" | "));
}

QString readAndDescribe(const QString& text)
{
    // Each read goes into a fresh document, so the first element read becomes its root.
    auto doc = makeCom<Doc>();
    doc->ReadXML(text);
    return describe(*doc);
}

DocNodePtr add(Doc& doc, const QString& parent, const QString& key, const QString& name,
               const Variant& value = Variant::missing())
{
    // Links the new node below parent; with no value given it stays missing and describes as "M".
    return doc.Add(parent, iagChild, key, name, value);
}

class DocText : public ::testing::Test {
protected:
    // Pins '.' as decimal and ',' as group separator for every test, so number text does not
    // depend on the machine's locale.
    ScopedLocale locale_{QLatin1Char('.'), QLatin1Char(',')};
};
} // namespace

TEST_F(DocText, WriterGoldenOutput)
{
    auto doc = makeCom<Doc>();
    add(*doc, QString(), QStringLiteral("r"), QStringLiteral("Root"))
        ->Attributes()
        ->Add(QStringLiteral("Kind"), Variant(QStringLiteral("A")));
    add(*doc, QStringLiteral("r"), QStringLiteral("s"), QStringLiteral("Size"), Variant(10.0));
    // With indenting each line gets one tab per level, and a value line is indented like its tags,
    // not one deeper. Root's value is missing, so it writes no value line, and 10.0 prints as
    // "10".
    EXPECT_EQ(doc->WriteXML(true), QStringLiteral("<Root Kind=\"A\">\n\t<Size>\n\t10\n\t</Size>\n</Root>\n"));
    // Without indenting the layout is the same minus the tabs.
    EXPECT_EQ(doc->WriteXML(), QStringLiteral("<Root Kind=\"A\">\n<Size>\n10\n</Size>\n</Root>\n"));

    // A subtree keeps the indentation of its level in the whole tree.
    add(*doc, QStringLiteral("s"), QStringLiteral("d"), QStringLiteral("Deep"), Variant(true));
    // Writing from key "d" starts at Deep's level in the whole tree, level 2, hence two tabs.
    EXPECT_EQ(doc->WriteXML(true, QStringLiteral("d")), QStringLiteral("\t\t<Deep>\n\t\tTrue\n\t\t</Deep>\n"));
    QString text = QStringLiteral("old");
    // WriteXMLNode replaces the string's content rather than appending. Size's value 10 is no
    // longer written because Size now has a child.
    doc->Item(QStringLiteral("s"))->WriteXMLNode(text, true);
    EXPECT_EQ(text, QStringLiteral("\t<Size>\n\t\t<Deep>\n\t\tTrue\n\t\t</Deep>\n\t</Size>\n"));
}

TEST_F(DocText, WriterValueLines)
{
    // Strings are quoted and an inner double quote becomes {\34}, while <, > and & pass through
    // unchanged. Empty and null write an empty value line, missing writes none, and doubles use
    // the decimal separator in force at write time.
    const struct {
        const char* name;
        Variant value;
        QChar decimalSeparator;
        const char* written; // the whole text of a lone node named v
    } cases[] = {
        {"string with quote", Variant(QStringLiteral("a\"b")), '.', "<v>\n\"a{\\34}b\"\n</v>\n"},
        {"string with tag characters", Variant(QStringLiteral("<x> & y")), '.', "<v>\n\"<x> & y\"\n</v>\n"},
        {"true", Variant(true), '.', "<v>\nTrue\n</v>\n"},
        {"false", Variant(false), '.', "<v>\nFalse\n</v>\n"},
        {"16-bit", Variant(int16_t(-3)), '.', "<v>\n-3\n</v>\n"},
        {"32-bit", Variant(int32_t(70000)), '.', "<v>\n70000\n</v>\n"},
        {"double", Variant(2.5), '.', "<v>\n2.5\n</v>\n"},
        {"double, comma locale", Variant(2.5), ',', "<v>\n2,5\n</v>\n"},
        {"single", Variant(0.25f), '.', "<v>\n0.25\n</v>\n"},
        {"empty", Variant(), '.', "<v>\n\n</v>\n"},
        {"null", Variant::null(), '.', "<v>\n\n</v>\n"},
        {"missing", Variant::missing(), '.', "<v>\n</v>\n"},
    };
    for (const auto& c : cases) {
        // Each case sets its own decimal separator for the write.
        ScopedLocale locale(c.decimalSeparator, QLatin1Char(' '));
        auto doc = makeCom<Doc>();
        add(*doc, QString(), QStringLiteral("k"), QStringLiteral("v"), c.value);
        EXPECT_EQ(doc->WriteXML(), QString::fromLatin1(c.written)) << c.name;
    }
}

TEST_F(DocText, WriterAttributeTexts)
{
    // Attribute values are written bare: strings in quotes with an inner quote left as is,
    // booleans in capitals, numbers as digits. Missing, empty, null and the 8-bit kind write
    // nothing after the equals sign.
    const struct {
        Variant value;
        const char* text;
    } cases[] = {
        {Variant(int16_t(7)), "a=7"},
        {Variant(int32_t(-70000)), "a=-70000"},
        {Variant(1.5f), "a=1.5"},
        {Variant(0.5), "a=0.5"},
        {Variant(QStringLiteral("x y")), "a=\"x y\""},
        {Variant(QStringLiteral("q\"")), "a=\"q\"\""},
        {Variant(true), "a=TRUE"},
        {Variant(false), "a=FALSE"},
        {Variant::missing(), "a="},
        {Variant(), "a="},
        {Variant::null(), "a="},
        {Variant(uint8_t(5)), "a="},
    };
    for (const auto& c : cases) {
        auto doc = makeCom<Doc>();
        add(*doc, QString(), QStringLiteral("k"), QStringLiteral("n"))->Attributes()->Add(QStringLiteral("a"), c.value);
        EXPECT_EQ(doc->WriteXML(), QStringLiteral("<n %1>\n</n>\n").arg(QString::fromLatin1(c.text))) << c.text;
    }

    auto doc = makeCom<Doc>();
    auto node = add(*doc, QString(), QStringLiteral("k"), QStringLiteral("n"));
    // Calling Attributes() creates a list, yet an empty list adds nothing to the tag.
    node->Attributes(); // an empty list writes nothing
    EXPECT_EQ(doc->WriteXML(), QStringLiteral("<n>\n</n>\n"));
    node->Attributes()->Add(QStringLiteral("x"), Variant(int32_t(1)));
    // A nameless attribute with an empty string is still written, as ="".
    node->Attributes()->Add(QString(), Variant(QStringLiteral("")));
    // The separator in force when WriteXML runs decides, so 0.5 writes as 0,5.
    ScopedLocale comma(QLatin1Char(','), QLatin1Char('.'));
    node->Attributes()->Add(QStringLiteral("d"), Variant(0.5));
    EXPECT_EQ(doc->WriteXML(), QStringLiteral("<n x=1 =\"\" d=0,5>\n</n>\n"));
}

TEST_F(DocText, WriterSkipsValuesOfParentsAndUnlinkedNodes)
{
    auto doc = makeCom<Doc>();
    add(*doc, QString(), QStringLiteral("r"), QStringLiteral("r"), Variant(QStringLiteral("hidden")));
    add(*doc, QStringLiteral("r"), QStringLiteral("c"), QString());
    doc->Add(QString(), iagChild, QStringLiteral("t"), QStringLiteral("top"), Variant(1.0));
    // r's value "hidden" is dropped because r has a child, the nameless child writes "<>" and
    // "</>", and the unlinked t is left out.
    EXPECT_EQ(doc->WriteXML(true), QStringLiteral("<r>\n\t<>\n\t</>\n</r>\n"));
}

TEST_F(DocText, WriterFailures)
{
    auto doc = makeCom<Doc>();
    // On an empty document WriteXML fails with or without a start key.
    for (const QString& key : {QString(), QStringLiteral("x")}) {
        const auto e = raisedBy([&] { doc->WriteXML(false, key); });
        EXPECT_EQ(e.number, kLibraryError);
        EXPECT_EQ(e.source, QStringLiteral("Doc:WriteXML Method"));
    }
    add(*doc, QString(), QStringLiteral("r"), QStringLiteral("r"));
    // A start key that names no node fails too.
    EXPECT_EQ(raisedBy([&] { doc->WriteXML(false, QStringLiteral("nope")); }).source,
              QStringLiteral("Doc:WriteXML Method"));
}

TEST_F(DocText, ReaderRules)
{
    // Unquoted values that parse as numbers become doubles (1e3, &H1F), true and false in any case
    // become booleans, and other unquoted text loses its blanks and stays a string. Quoted text
    // keeps its spaces, decodes {\34} and drops the \x01 byte. Elements with no value get an empty
    // string, elements after the first one go below it, text outside tags is dropped, and end tags
    // are not matched by name. In a tag, an attribute value survives only when quoted, a bare
    // number kept as a string, or TRUE or FALSE in capitals.
    const struct {
        const char* text;
        const char* nodes;
    } cases[] = {
        // values
        {"<a>12</a>", "a=D:12"},
        {"<a>true</a>", "a=B:True"},
        {"<a>FALSE</a>", "a=B:False"},
        {"<a>\"12\"</a>", "a=S:12"},
        {"<a>\"\"</a>", "a=S:"},
        {"<a>1e3</a>", "a=D:1000"},
        {"<a>&H1F</a>", "a=D:31"},
        {"<a>1,5</a>", "a=D:1"}, // a group separator makes it numeric; the leading number stops at the comma
        {"<a>12abc</a>", "a=S:12abc"},
        {"<a> hello world </a>", "a=S:helloworld"},
        {"<a>\" hello  world \"</a>", "a=S: hello  world "},
        {"<a>\"say {\\34}hi{\\34}\"</a>", "a=S:say \"hi\""},
        {"<a>\"\xe4\"</a>", "a=S:\xe4"},
        {"<a>\"x\x01y\"</a>", "a=S:xy"},
        // structure
        {"<a></a><b></b><c></c>", "a=S: | a//b=S: | a//c=S:"},
        {"<a><b>1</b></a>", "a=S: | a//b=D:1"},
        {"<a><b>", "a=S: | a//b=S:"},
        {"junk<a>1</a>dropped<b>2</b>", "a=D:1 | a//b=D:2"},
        {"<a>x</wrong>", "a=S:x"},
        {"<a>\r\n\t<b x=\"1 2\">\r\n\t\t\"x  y\"\r\n\t</b>\r\n</a>\r\n", "a=S: | a//b=S:x  y [x=S:1 2]"},
        {"<?xml version=\"1.0\"?><r><x>1</x></r>", "?xml=S: [version=M] | ?xml//r=S: | ?xml//r//x=D:1"},
        {"<!-- note --><r></r>", "!--=S: [=M,=M] | !--//r=S:"},
        {"<a/><b>1</b>", "a/=S: | a///b=D:1"},
        {"<r><>2</><b>1</b>", "r=S: | r//b=D:1"},
        {"<a>\"unbalanced<b>1</b>", "a=S:\"unbalanced<b>1</b>"},
        {"<a>\"</a>", "a=S:\"</a>"},
        {"<a>\"x\x1e"
         "b>1\"</a>",
         "a=S:\"x | a//b=S:1\""},
        {"<a\x1e"
         "b>",
         "b=S:"},
        {"<a b>", "a=S: [=M]"},
        // attributes
        {"<n x=\"a b\" y=TRUE>", "n=S: [x=S:a b,y=B:True]"},
        {"<n y=yes z=true w=12 v=1,5 u=\"\">", "n=S: [y=M,z=M,w=S:12,v=S:1,5,u=S:]"},
        {"<n  x=1  y=2  >", "n=S: [x=S:1,=M,y=S:2]"},
        {"<n x=\"a|_b\" y=a|_b z=\"c d>", "n=S: [x=S:a b,y=M,z=M,=M]"},
        {"<n x==1 =FALSE>", "n=S: [x=M,=B:False]"},
    };
    // Each text is read into its own fresh document.
    for (const auto& c : cases)
        EXPECT_EQ(readAndDescribe(QString::fromLatin1(c.text)), QString::fromLatin1(c.nodes)) << c.text;
}

TEST_F(DocText, ReaderGoesThroughTheEightBitCodePage)
{
    // A character missing from the eight-bit code page (U+0416) comes back as '?', while the euro
    // sign comes through.
    EXPECT_EQ(readAndDescribe(QString::fromUtf8("<a>\"\u0416\u20ac\"</a>")), QString::fromUtf8("a=S:?\u20ac"));
}

TEST_F(DocText, ReaderNumbersFollowTheLocale)
{
    // Under a comma locale "1,5,5" is no longer taken as numeric and stays a string, yet the value
    // is still read from the leading digits with '.' as the decimal point: "1,5" gives 1 and "1.5"
    // gives 1.5.
    ScopedLocale german(QLatin1Char(','), QLatin1Char('.'));
    EXPECT_EQ(readAndDescribe(QStringLiteral("<a>1,5</a><b>1.5</b><c>1.000,5</c><d>1,5,5</d>")),
              QStringLiteral("a=D:1 | a//b=D:1.5 | a//c=D:1 | a//d=S:1,5,5"));
}

TEST_F(DocText, ReaderBelowAParentAndAfterExistingNodes)
{
    auto doc = makeCom<Doc>();
    add(*doc, QString(), QStringLiteral("r"), QStringLiteral("r"));
    add(*doc, QStringLiteral("r"), QStringLiteral("p"), QStringLiteral("p"));
    // The parent key is matched ignoring case, and each top-level element of the text goes below
    // it, in order.
    doc->ReadXML(QStringLiteral("<x>1</x><y>2</y>"), QStringLiteral("P"));
    // Nodes made by Add without a value describe as M, unlike read nodes, which carry an empty
    // string.
    EXPECT_EQ(describe(*doc), QStringLiteral("r=M | r//p=M | r//p//x=D:1 | r//p//y=D:2"));

    // Without a parent the first element is added at top level, unlinked.
    doc->ReadXML(QStringLiteral("<z></z>"));
    // z is the fifth node, and it has no parent.
    EXPECT_FALSE(doc->Item(5)->Parent());

    // An empty text does nothing, even with a parent key that names no node.
    doc->ReadXML(QString(), QStringLiteral("nothing"));
    EXPECT_EQ(doc->Count(), 5);
}

TEST_F(DocText, ReaderFailuresKeepWhatWasRead)
{
    // A stray end tag with nothing open, an unclosed quote or an unknown parent key raises the
    // library error; nodes read before the failure stay in the document.
    const struct {
        const char* text;
        const char* parentKey;
        int nodesAfter;
        const char* nodes;
    } cases[] = {
        {"</a>", "", 0, ""},
        {"<a></a></b>", "", 1, "a=S:"},
        {"<a><b></b></a></a>", "", 2, "a=S: | a//b=S:"},
        {"<a>\"", "", 0, ""},
        {"<a></a><n x=\">", "", 2, "a=S: | a//n=S: [x=M]"},
        {"<a></a>", "missing", 0, ""},
    };
    for (const auto& c : cases) {
        auto doc = makeCom<Doc>();
        const auto e = raisedBy([&] { doc->ReadXML(QString::fromLatin1(c.text), QString::fromLatin1(c.parentKey)); });
        EXPECT_EQ(e.number, kLibraryError) << c.text;
        EXPECT_EQ(e.source, QStringLiteral("Doc:ReadXML Method")) << c.text;
        EXPECT_EQ(e.description, QStringLiteral("An unknown error has occurred!")) << c.text;
        EXPECT_EQ(doc->Count(), c.nodesAfter) << c.text;
        EXPECT_EQ(describe(*doc), QString::fromLatin1(c.nodes)) << c.text;
    }

    // A generated key that a caller's key took already.
    auto doc = makeCom<Doc>();
    // The caller takes N2, the key the reader generates for the second element.
    add(*doc, QString(), QStringLiteral("N2"), QStringLiteral("mine"));
    EXPECT_EQ(raisedBy([&] { doc->ReadXML(QStringLiteral("<a><b></b></a>")); }).source,
              QStringLiteral("Doc:ReadXML Method"));
    // a got N1 and stays; b failed on the duplicate N2 and was not stored.
    EXPECT_EQ(describe(*doc), QStringLiteral("mine=M | a=S:"));
}

TEST_F(DocText, WriteThenReadKeepsWhatTheFormatCarries)
{
    auto doc = makeCom<Doc>();
    // Root's value "lost" is not written because Root has children.
    auto root = add(*doc, QString(), QStringLiteral("r"), QStringLiteral("Root"), Variant(QStringLiteral("lost")));
    auto list = root->Attributes();
    list->Add(QStringLiteral("s"), Variant(QStringLiteral("a b")));
    list->Add(QStringLiteral("n"), Variant(int32_t(7)));
    list->Add(QStringLiteral("t"), Variant(true));
    list->Add(QStringLiteral("z"), Variant::null());
    add(*doc, QStringLiteral("r"), QStringLiteral("s"), QStringLiteral("Text"),
        Variant(QStringLiteral("He said \"hi\" <b> & left\ttab  ")));
    add(*doc, QStringLiteral("r"), QStringLiteral("b"), QStringLiteral("Flag"), Variant(false));
    add(*doc, QStringLiteral("r"), QStringLiteral("l"), QStringLiteral("Whole"), Variant(int32_t(-42)));
    add(*doc, QStringLiteral("r"), QStringLiteral("d"), QStringLiteral("Real"), Variant(2.5));
    add(*doc, QStringLiteral("r"), QStringLiteral("e"), QStringLiteral("Nothing"), Variant());
    add(*doc, QStringLiteral("r"), QStringLiteral("m"), QStringLiteral("Unset"));
    add(*doc, QStringLiteral("m"), QStringLiteral("g"), QStringLiteral("Inner"), Variant(1e-5));

    // After a round trip every number comes back as a double, the attribute 7 as the string "7",
    // and the null attribute as missing. The empty value and the childful Unset come back as empty
    // strings, and the quoted text keeps its tab and spaces.
    const QString expected = QStringLiteral(
        "Root=S: [s=S:a b,n=S:7,t=B:True,z=M] | Root//Text=S:He said \"hi\" <b> & left\ttab   | Root//Flag=B:False | "
        "Root//Whole=D:-42 | Root//Real=D:2.5 | Root//Nothing=S: | Root//Unset=S: | Root//Unset//Inner=D:1E-05");
    for (bool indent : {false, true}) {
        auto copy = makeCom<Doc>();
        copy->ReadXML(doc->WriteXML(indent));
        EXPECT_EQ(describe(*copy), expected) << indent;
        // What was read writes out the same way again, apart from the kinds the reader changed.
        auto again = makeCom<Doc>();
        again->ReadXML(copy->WriteXML(indent));
        EXPECT_EQ(describe(*again), expected) << indent;
    }

    // With a comma as decimal separator only the whole part of a number comes back.
    ScopedLocale german(QLatin1Char(','), QLatin1Char('.'));
    auto copy = makeCom<Doc>();
    copy->ReadXML(doc->WriteXML(true));
    // Read nodes get generated keys in document order, so Real, the fifth node, is N5.
    EXPECT_EQ(copy->Item(QStringLiteral("N5"))->Name(), QStringLiteral("Real"));
    // Written as "2,5" under the comma locale, the value reads back as 2.
    EXPECT_EQ(copy->Item(QStringLiteral("N5"))->Value(), Variant(2.0));
}

TEST_F(DocText, EmptyNameDoesNotSurviveARead)
{
    auto doc = makeCom<Doc>();
    add(*doc, QString(), QStringLiteral("r"), QStringLiteral("r"));
    add(*doc, QStringLiteral("r"), QStringLiteral("e"), QString(), Variant(int32_t(2)));
    const QString text = doc->WriteXML();
    // A nameless node writes "<>" and "</>" around its value.
    EXPECT_EQ(text, QStringLiteral("<r>\n<>\n2\n</>\n</r>\n"));
    // The nameless start tag is skipped, its end tag closes r, and r's own end tag then finds nothing open.
    auto copy = makeCom<Doc>();
    EXPECT_EQ(raisedBy([&] { copy->ReadXML(text); }).number, kLibraryError);
    EXPECT_EQ(describe(*copy), QStringLiteral("r=S:"));
}
