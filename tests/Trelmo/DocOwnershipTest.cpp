// Who keeps nodes alive: documents, selections made from them and the nodes callers hold. Everything is given back
// once the last of them goes (the leak checker runs over this program), and giving back never recurses.
#include "Trelmo/Attributes.h"
#include "Trelmo/Doc.h"

#include "support/ErrorCapture.h"

#include <QPointer>
#include <gtest/gtest.h>

namespace {
// Node count for the deep and wide trees below.
constexpr int kBig = 100000;

// Builds Root (r) with children English (en) and German (de), and puts 1000 (t), holding "Hi",
// under English. Root is Item(1).
ComPtr<Doc> smallTree()
{
    auto doc = makeCom<Doc>();
    doc->Add(QString(), iagChild, QStringLiteral("r"), QStringLiteral("Root"));
    doc->Add(QStringLiteral("r"), iagChild, QStringLiteral("en"), QStringLiteral("English"));
    doc->Add(QStringLiteral("en"), iagChild, QStringLiteral("t"), QStringLiteral("1000"),
             Variant(QStringLiteral("Hi")));
    doc->Add(QStringLiteral("r"), iagChild, QStringLiteral("de"), QStringLiteral("German"));
    return doc;
}
} // namespace

TEST(DocOwnership, SelectionOutlivesItsSource)
{
    auto source = smallTree();
    // The selection holds English and the node below it, hence a count of 2. It still reaches Root
    // and German through Parent and NextSibling.
    auto selection = source->SelectNodes(QStringLiteral("English"));
    const QPointer<DocNode> root = source->Item(1).get();
    const QPointer<DocNode> german = source->Item(QStringLiteral("de")).get();
    source = nullptr;

    ASSERT_EQ(selection->Count(), 2);
    EXPECT_EQ(selection->Item(1)->Name(), QStringLiteral("English"));
    EXPECT_EQ(selection->Item(1)->Parent()->Name(), QStringLiteral("Root"));
    EXPECT_EQ(selection->Item(QStringLiteral("t"))->Value(), Variant(QStringLiteral("Hi")));
    EXPECT_EQ(selection->Item(1)->NextSibling()->Name(), QStringLiteral("German"));
    // Nodes added through the selection show in its XML, which covers only the selected subtree.
    selection->Add(QStringLiteral("t"), iagChild, QStringLiteral("x"), QStringLiteral("extra"));
    EXPECT_EQ(selection->WriteXML(), QStringLiteral("<English>\n<1000>\n<extra>\n</extra>\n</1000>\n</English>\n"));
    EXPECT_FALSE(root.isNull());
    EXPECT_FALSE(german.isNull());

    // Releasing the last holder frees the whole tree, and the QPointers turn null to show it.
    selection = nullptr;
    EXPECT_TRUE(root.isNull());
    EXPECT_TRUE(german.isNull());
}

TEST(DocOwnership, HeldNodeKeepsItsTreeReachable)
{
    auto doc = smallTree();
    DocNodePtr text = doc->Item(QStringLiteral("t"));
    const QPointer<DocNode> watched = text.get();
    doc = nullptr;
    EXPECT_EQ(text->Path(), QStringLiteral("Root//English//1000"));
    // From the held node the whole tree is still reachable after the document is gone.
    EXPECT_EQ(text->Root()->Child()->LastSibling()->Name(), QStringLiteral("German"));
    DocNodePtr parent = text->Parent();
    text = nullptr;
    EXPECT_FALSE(watched.isNull()); // the parent still holds the pool
    parent = nullptr;
    EXPECT_TRUE(watched.isNull());
}

TEST(DocOwnership, RemovedNodesStayUsableWhileHeld)
{
    auto doc = smallTree();
    DocNodePtr english = doc->Item(QStringLiteral("en"));
    // Clear empties the document, but a node still held keeps its name and key, with no children
    // left.
    doc->Clear();
    EXPECT_EQ(doc->Count(), 0);
    EXPECT_EQ(english->Name(), QStringLiteral("English"));
    EXPECT_EQ(english->Children(), 0);
    doc = nullptr;
    EXPECT_EQ(english->Key(), QStringLiteral("en"));
}

TEST(DocOwnership, DeepChainIsBuiltWalkedAndReleasedWithoutRecursion)
{
    auto doc = makeCom<Doc>();
    QString parentKey;
    for (int i = 0; i < kBig; ++i) {
        QString key;
        // Add fills the empty key with the new node's key, which becomes the next parent, so each
        // node sits below the one before.
        doc->Add(parentKey, iagChild, key, i + 1 == kBig ? QStringLiteral("leaf") : QStringLiteral("n"));
        parentKey = key;
    }
    DocNodePtr leaf = doc->Item(kBig);
    // Level counts from 0 at the top, so the last of 100000 nodes is at 99999.
    EXPECT_EQ(leaf->Level(), kBig - 1);
    // The name is matched even though it is written in capitals.
    EXPECT_EQ(doc->Item(1)->SelectSingleNode(QStringLiteral("LEAF"), true), leaf);
    // Each of the 99999 "n" names adds 3 characters with its "//", and "leaf" adds 4; a chain of 2
    // gives "n//leaf", 7 characters.
    EXPECT_EQ(leaf->Path().size(), (kBig - 1) * 3 + 4);
    // Each n writes "<n>\n" and "</n>\n", 9 characters, and the leaf writes "<leaf>\n" and
    // "</leaf>\n", 15.
    EXPECT_EQ(doc->WriteXML().size(), (kBig - 1) * 9 + 15);

    // A second chain inside the same document is removed in one go.
    const QPointer<DocNode> watched = leaf.get();
    leaf = nullptr;
    doc->Clear();
    EXPECT_EQ(doc->Count(), 0);
    doc = nullptr;
    EXPECT_TRUE(watched.isNull());
}

TEST(DocOwnership, HeldLeafOfADeepChainKeepsTheChain)
{
    auto doc = makeCom<Doc>();
    QString parentKey;
    for (int i = 0; i < kBig; ++i) {
        QString key;
        doc->Add(parentKey, iagChild, key, QStringLiteral("n"));
        parentKey = key;
    }
    DocNodePtr leaf = doc->Item(kBig);
    doc = nullptr;
    int steps = 0;
    // Climbs from the leaf one parent at a time, and reaching the top takes 99999 steps, kept
    // possible by the held leaf alone.
    for (DocNodePtr node = leaf; node->Parent(); node = node->Parent())
        ++steps;
    EXPECT_EQ(steps, kBig - 1);
    const QPointer<DocNode> watched = leaf.get();
    leaf = nullptr;
    EXPECT_TRUE(watched.isNull());
}

TEST(DocOwnership, WideTreeIsBuiltAndReleased)
{
    auto doc = makeCom<Doc>();
    doc->Add(QString(), iagChild, QStringLiteral("r"), QStringLiteral("r"));
    // Add returns the new node, so each child gets an attribute i holding its index.
    for (int i = 0; i < kBig; ++i)
        doc->Add(QStringLiteral("r"), iagChild, QString(), QStringLiteral("c"))
            ->Attributes()
            ->Add(QStringLiteral("i"), Variant(int32_t(i)));
    auto root = doc->Item(1);
    EXPECT_EQ(root->Children(), kBig);
    // Items are numbered in the order they were added: Root is 1 and the last child is 100001.
    EXPECT_EQ(root->Child()->LastSibling(), doc->Item(kBig + 1));
    auto selection = doc->SelectNodes(QStringLiteral("r//c"));
    EXPECT_EQ(selection->Count(), kBig);

    const QPointer<DocNode> watched = root.get();
    root = nullptr;
    doc = nullptr;
    // The selection still holds the tree after the document and the root pointer are released.
    EXPECT_FALSE(watched.isNull());
    // Removal by position leaves 99999 items.
    selection->Remove(kBig / 2);
    EXPECT_EQ(selection->Count(), kBig - 1);
    selection = nullptr;
    // Releasing the selection frees the root and its 100000 children.
    EXPECT_TRUE(watched.isNull());
}
