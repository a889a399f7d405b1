/*
 * Exercises the Doc collection and its DocNode items through their public calls: Add with
 * generated or caller keys, Item lookup by 1-based index or case-insensitive key, Remove and
 * Clear, Path, SelectNodes and SelectSingleNode, stored values and Qt reflection. Most tests build
 * a fresh document, often through sampleTree, and check the parent, root and sibling links each
 * node reports. Failing calls are wrapped in raisedBy, and the tests compare the number, source
 * and description of the error raised. The separator that Path uses is shared by all documents and
 * is reset whenever a Doc is constructed, so the path tests read paths before constructing another
 * document.
 */
#include "Trelmo/Doc.h"

#include "support/ErrorCapture.h"

#include <QMetaProperty>
#include <QStringList>
#include <QVariant>
#include <gtest/gtest.h>

using testenv::raisedBy;

namespace {
// Error number that Doc raises for its own failures in these tests, held as a signed 32-bit value
// so it compares directly with RaisedError::number.
constexpr int32_t kLibraryError = static_cast<int32_t>(0x8004C3B5u);

// Adds a node with the given key as the last child of `parent` (or unlinked when parent is empty).
DocNodePtr addChild(Doc& doc, const QString& parent, const QString& key, const QString& name = QString())
{
    // An empty name falls back to the key, so addChild(doc, "R", "A") names the node "A". Pass
    // QString() for a name and the key is used; to get a truly nameless node, clear the name
    // afterwards with setName.
    return doc.Add(parent, iagChild, key, name.isEmpty() ? key : name);
}

// Walks the first child and then the NextSibling links, so the result shows the order of the
// sibling chain, which can differ from the collection's own order.
QStringList childNames(const DocNodePtr& node)
{
    QStringList names;
    for (DocNodePtr c = node->Child(); c; c = c->NextSibling())
        names << c->Name();
    return names;
}

// Keys in the collection's enumeration order, which follows add order and leaves out removed
// nodes.
QStringList keysOf(const Doc& doc)
{
    QStringList keys;
    for (const auto& node : doc.NewEnum())
        keys << node->Key();
    return keys;
}

// Checks the three fields a library failure carries; the source names the failing method, as in
// "Doc:Add Method", and the description is the fixed generic text.
void expectLibraryError(const testenv::RaisedError& e, const char* source)
{
    EXPECT_EQ(e.number, kLibraryError);
    // The same number as kLibraryError written as the signed decimal reading of its bits, so both
    // spellings are pinned.
    EXPECT_EQ(e.number, -2147171403);
    EXPECT_EQ(e.source, QString::fromLatin1(source));
    EXPECT_EQ(e.description, QStringLiteral("An unknown error has occurred!"));
}

// root(R) with children A, B, C; A has child A1; plus an unlinked top-level node T.
ComPtr<Doc> sampleTree()
{
    auto doc = makeCom<Doc>();
    addChild(*doc, QString(), QStringLiteral("R"), QStringLiteral("Root"));
    addChild(*doc, QStringLiteral("R"), QStringLiteral("A"));
    addChild(*doc, QStringLiteral("R"), QStringLiteral("B"));
    addChild(*doc, QStringLiteral("R"), QStringLiteral("C"));
    addChild(*doc, QStringLiteral("A"), QStringLiteral("A1"));
    // T is added with an empty relative after R already exists, so it gets no parent and Item(1)
    // stays R.
    doc->Add(QString(), iagChild, QStringLiteral("T"), QStringLiteral("Top"));
    return doc;
}
} // namespace

TEST(Doc, FirstNodeIsItsOwnRootAndNeverLinked)
{
    auto doc = makeCom<Doc>();
    // The first node becomes the document's root whatever relative it names, so "nowhere" raises
    // no error here, unlike the later Add failures where a missing relative does.
    auto root = doc->Add(QStringLiteral("nowhere"), iagChild, QStringLiteral("r"), QStringLiteral("Root"));
    EXPECT_EQ(doc->Count(), 1);
    EXPECT_EQ(root->Root(), root);
    EXPECT_FALSE(root->Parent());
    EXPECT_EQ(root->Level(), 0);
    EXPECT_EQ(root->Children(), 0);
    // LastSibling of a parentless node returns the node itself, while FirstSibling on it raises
    // error 91 instead.
    EXPECT_EQ(root->LastSibling(), root);
    EXPECT_EQ(raisedBy([&] { root->FirstSibling(); }).number, 91);
    // An Add without a value stores the missing marker, not an empty value.
    EXPECT_TRUE(root->Value().isMissing());
}

TEST(Doc, ChildrenFormADoublyLinkedListInAddOrder)
{
    auto doc = sampleTree();
    auto root = doc->Item(QStringLiteral("R"));
    // Keys are matched ignoring case, so "a" finds the node added as "A".
    auto a = doc->Item(QStringLiteral("a"));
    auto b = doc->Item(QStringLiteral("B"));
    auto c = doc->Item(QStringLiteral("C"));
    EXPECT_EQ(root->Child(), a);
    EXPECT_EQ(a->NextSibling(), b);
    EXPECT_EQ(b->PreviousSibling(), a);
    EXPECT_EQ(c->PreviousSibling(), b);
    EXPECT_FALSE(a->PreviousSibling());
    EXPECT_FALSE(c->NextSibling());
    EXPECT_EQ(root->Children(), 3);
    EXPECT_EQ(a->LastSibling(), c);
    EXPECT_EQ(b->LastSibling(), c);
    EXPECT_EQ(c->FirstSibling(), a);
    EXPECT_EQ(b->Parent(), root);
    EXPECT_EQ(b->Root(), root);
    // Level counts parent links up to the root: A1 to A to R gives 2.
    EXPECT_EQ(doc->Item(QStringLiteral("A1"))->Level(), 2);
    EXPECT_EQ(c->Children(), 0);
    // Enumeration follows add order, not tree order, so A1 comes after C and the unlinked T comes
    // last.
    EXPECT_EQ(keysOf(*doc), QStringList({"R", "A", "B", "C", "A1", "T"}));
}

TEST(Doc, NodesAddedWithoutALinkStayAtTopLevel)
{
    auto doc = sampleTree();
    auto top = doc->Item(QStringLiteral("T"));
    EXPECT_FALSE(top->Parent());
    EXPECT_FALSE(top->PreviousSibling());
    // An unlinked top-level node still reports the document's first node as its root.
    EXPECT_EQ(top->Root(), doc->Item(1));
    // Any relationship other than iagChild leaves the node unlinked, even with a relative that exists.
    auto other = doc->Add(QStringLiteral("R"), enumRelationship(2), QStringLiteral("U"), QStringLiteral("U"));
    EXPECT_FALSE(other->Parent());
    // R keeps exactly its three children; U was stored but not linked below it.
    EXPECT_EQ(doc->Item(1)->Children(), 3);
    // WriteXML writes only the first node's tree, so the unlinked T named "Top" is absent from the
    // text.
    EXPECT_FALSE(doc->WriteXML().contains(QStringLiteral("Top")));
}

TEST(Doc, AddFailures)
{
    struct Case {
        const char* name;
        QString relative;
        QString key;
        QString nodeName;
        int32_t countAfter;
    };
    // countAfter 6 means Add raised before storing the node; 7 means the node was stored and only
    // the linking failed, leaving it unlinked at top level.
    const Case cases[] = {
        {"blank in name", "R", "n", "a b", 6},
        {"duplicate key ignoring case", "R", "a", "x", 6},
        {"relative names no node: the node stays, unlinked", "missing", "n", "x", 7},
        {"relative is the new node itself", "n", "n", "x", 7},
    };
    for (const auto& c : cases) {
        auto doc = sampleTree();
        expectLibraryError(raisedBy([&] { doc->Add(c.relative, iagChild, c.key, c.nodeName); }), "Doc:Add Method");
        EXPECT_EQ(doc->Count(), c.countAfter) << c.name;
        // Only the stored-but-unlinked cases have a node "n" to inspect.
        if (c.countAfter == 7) {
            auto node = doc->Item(QStringLiteral("n"));
            EXPECT_FALSE(node->Parent()) << c.name;
            EXPECT_FALSE(node->Child()) << c.name;
            EXPECT_EQ(node->Root(), doc->Item(1)) << c.name;
        }
    }
    auto doc = sampleTree();
    // On a fresh tree A carries its key as its name, because addChild falls back to the key when
    // no name is given.
    EXPECT_EQ(doc->Item(QStringLiteral("A"))->Name(), QStringLiteral("A"));
}

TEST(Doc, GeneratedKeysAreWrittenBackAndNeverReused)
{
    auto doc = makeCom<Doc>();
    QString key;
    // An empty key makes Add generate one, "N" plus a running counter, and write it back into the
    // caller's string.
    doc->Add(QString(), iagChild, key, QStringLiteral("Root"));
    EXPECT_EQ(key, QStringLiteral("N1"));
    key.clear();
    // The optional last argument is stored as the node's value.
    doc->Add(QStringLiteral("N1"), iagChild, key, QStringLiteral("x"), Variant(int32_t(5)));
    EXPECT_EQ(key, QStringLiteral("N2"));
    EXPECT_EQ(doc->Item(QStringLiteral("N2"))->Value(), Variant(int32_t(5)));

    // A failing Add still uses up its generated key.
    key.clear();
    // The name "a b" holds a blank, so this Add fails after the key was generated.
    EXPECT_NE(raisedBy([&] { doc->Add(QStringLiteral("N1"), iagChild, key, QStringLiteral("a b")); }).number, 0);
    EXPECT_EQ(key, QStringLiteral("N3"));
    // CreateKey draws from the same counter, so after N1 to N3 it returns N4 and the next
    // generated key is N5.
    EXPECT_EQ(doc->CreateKey(), QStringLiteral("N4"));

    // A caller's key can take a name the counter hands out later; that Add then fails as a duplicate.
    doc->Add(QStringLiteral("N1"), iagChild, QStringLiteral("n5"), QStringLiteral("mine"));
    key.clear();
    // The generated N5 collides with the caller's "n5" because keys are compared ignoring case;
    // Add still writes N5 back before failing.
    expectLibraryError(raisedBy([&] { doc->Add(QStringLiteral("N1"), iagChild, key); }), "Doc:Add Method");
    EXPECT_EQ(key, QStringLiteral("N5"));
    // N1, N2 and n5 remain; neither failing Add stored a node.
    EXPECT_EQ(doc->Count(), 3);
}

TEST(Doc, ItemRaisesTheCollectionsErrors)
{
    auto doc = sampleTree();
    // Item by number is 1-based in add order: 2 is A.
    EXPECT_EQ(doc->Item(2)->Key(), QStringLiteral("A"));
    EXPECT_EQ(doc->Item(QStringLiteral("a1"))->Key(), QStringLiteral("A1"));
    // Index 0 and one past Count (7) raise 9; an unknown key raises 5.
    EXPECT_EQ(raisedBy([&] { doc->Item(0); }).number, 9);
    EXPECT_EQ(raisedBy([&] { doc->Item(7); }).number, 9);
    EXPECT_EQ(raisedBy([&] { doc->Item(QStringLiteral("zz")); }).number, 5);
    EXPECT_EQ(makeCom<Doc>()->Count(), 0);
}

TEST(Doc, RemoveUnlinksTheSubtree)
{
    struct Case {
        const char* removed;
        QStringList rootChildren;
        QStringList keysLeft;
    };
    // Removing a node takes its whole subtree out of the collection: removing A also drops A1,
    // while removing A1 leaves A with no children.
    const Case cases[] = {
        {"B", {"A", "C"}, {"R", "A", "C", "A1", "T"}},
        {"A", {"B", "C"}, {"R", "B", "C", "T"}},
        {"C", {"A", "B"}, {"R", "A", "B", "A1", "T"}},
        {"A1", {"A", "B", "C"}, {"R", "A", "B", "C", "T"}},
    };
    for (const auto& c : cases) {
        auto doc = sampleTree();
        auto removed = doc->Item(QString::fromLatin1(c.removed));
        doc->Remove(QString::fromLatin1(c.removed));
        auto root = doc->Item(QStringLiteral("R"));
        EXPECT_EQ(childNames(root), c.rootChildren) << c.removed;
        EXPECT_EQ(keysOf(*doc), c.keysLeft) << c.removed;
        // The children chain is whole in both directions after the removal.
        auto last = root->Child()->LastSibling();
        EXPECT_EQ(last->FirstSibling(), root->Child()) << c.removed;
        EXPECT_FALSE(root->Child()->PreviousSibling()) << c.removed;
        // A removed node keeps key, name and value but no links.
        EXPECT_EQ(removed->Key(), QString::fromLatin1(c.removed));
        EXPECT_FALSE(removed->Parent());
        // After removal Root is cleared as well as Parent, unlike an unlinked top-level node,
        // which keeps its root.
        EXPECT_FALSE(removed->Root());
        EXPECT_FALSE(removed->Child());
        EXPECT_FALSE(removed->NextSibling());
    }

    auto doc = sampleTree();
    // Appending after a removal of the last child links to the new last child.
    doc->Remove(QStringLiteral("C"));
    // D links after B, the last child left, not after the removed C.
    addChild(*doc, QStringLiteral("R"), QStringLiteral("D"));
    EXPECT_EQ(childNames(doc->Item(QStringLiteral("R"))), QStringList({"A", "B", "D"}));
    EXPECT_EQ(doc->Item(QStringLiteral("D"))->PreviousSibling()->Key(), QStringLiteral("B"));

    // Removing the root empties the tree; unlinked top-level nodes stay.
    auto subtree = doc->Item(QStringLiteral("A1"));
    // Remove by index 1 takes out R and every node below it.
    doc->Remove(1);
    EXPECT_EQ(keysOf(*doc), QStringList({"T"}));
    // Descendants lose their links too, not only the removed node.
    EXPECT_FALSE(subtree->Parent());
    // A key or index no longer present raises the library error with the Remove source, not the
    // collection's 5 or 9; only one node is left, so 5 is out of range.
    expectLibraryError(raisedBy([&] { doc->Remove(QStringLiteral("R")); }), "Doc:Remove Method");
    expectLibraryError(raisedBy([&] { doc->Remove(5); }), "Doc:Remove Method");
}

TEST(Doc, RemoveKeepsKeysWholeWhenTheyHoldCommas)
{
    auto doc = makeCom<Doc>();
    addChild(*doc, QString(), QStringLiteral("r"));
    addChild(*doc, QStringLiteral("r"), QStringLiteral("x,y"), QStringLiteral("pair"));
    addChild(*doc, QStringLiteral("x,y"), QStringLiteral("y,"), QStringLiteral("inner"));
    doc->Add(QString(), iagChild, QStringLiteral("x"), QStringLiteral("x"));
    doc->Add(QString(), iagChild, QStringLiteral("y"), QStringLiteral("y"));
    // Removing "x,y" takes its child "y," with it but leaves the separate top-level nodes "x" and
    // "y", so the key is matched whole and not split at its commas.
    doc->Remove(QStringLiteral("x,y"));
    EXPECT_EQ(keysOf(*doc), QStringList({"r", "x", "y"}));
    // r has lost its only child.
    EXPECT_EQ(doc->Item(1)->Children(), 0);
}

TEST(Doc, ClearRemovesOnlyTheFirstNodesTree)
{
    auto empty = makeCom<Doc>();
    // Clear on an empty document raises nothing.
    empty->Clear();
    EXPECT_EQ(empty->Count(), 0);

    auto doc = sampleTree();
    auto top = doc->Item(QStringLiteral("T"));
    auto oldRoot = doc->Item(QStringLiteral("R"));
    // Clear removes the first node's tree, R and its four descendants, but leaves unlinked
    // top-level nodes such as T.
    doc->Clear();
    EXPECT_EQ(keysOf(*doc), QStringList({"T"}));
    // T still points at the removed R as its root; Clear does not relink the nodes it keeps.
    EXPECT_EQ(top->Root(), oldRoot);
    auto next = doc->Add(QString(), iagChild, QStringLiteral("Z"), QStringLiteral("Z"));
    // T is now the first node, so the next unlinked node takes it as its root.
    EXPECT_EQ(next->Root(), top);
}

TEST(Doc, PathUsesTheSeparatorOfTheMoment)
{
    auto doc = makeCom<Doc>();
    addChild(*doc, QString(), QStringLiteral("r"), QStringLiteral("Root"));
    addChild(*doc, QStringLiteral("r"), QStringLiteral("a"), QStringLiteral("A"));
    auto b = addChild(*doc, QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("B"));
    EXPECT_EQ(doc->Item(1)->Path(), QStringLiteral("Root"));
    // Path joins names from the root down with the separator, "//" by default; the root's path is
    // its name alone.
    EXPECT_EQ(b->Path(), QStringLiteral("Root//A//B"));
    doc->setPathSeparator(QStringLiteral("/"));
    EXPECT_EQ(b->Path(), QStringLiteral("Root/A/B"));
    // Constructing a Doc resets the shared separator to "//", which changes b's path back as well.
    EXPECT_EQ(makeCom<Doc>()->PathSeparator(), QStringLiteral("//"));
    EXPECT_EQ(b->Path(), QStringLiteral("Root//A//B"));
    doc->setPathSeparator(QStringLiteral("."));
    // SelectNodes also resets the separator to "//".
    doc->SelectNodes(QStringLiteral("x"));
    EXPECT_EQ(doc->PathSeparator(), QStringLiteral("//"));
    // Names may be empty; the separators stay.
    auto unnamed = addChild(*doc, QStringLiteral("b"), QStringLiteral("e"), QString());
    unnamed->setName(QString());
    EXPECT_EQ(unnamed->Path(), QStringLiteral("Root//A//B//"));
}

TEST(Doc, SelectNodesMatchesPathsCaseSensitively)
{
    auto doc = makeCom<Doc>();
    addChild(*doc, QString(), QStringLiteral("r"), QStringLiteral("Root"));
    addChild(*doc, QStringLiteral("r"), QStringLiteral("en"), QStringLiteral("English"));
    addChild(*doc, QStringLiteral("en"), QStringLiteral("t1"), QStringLiteral("1000"));
    addChild(*doc, QStringLiteral("r"), QStringLiteral("de"), QStringLiteral("German"));
    addChild(*doc, QStringLiteral("de"), QStringLiteral("t2"), QStringLiteral("1000"));
    addChild(*doc, QStringLiteral("r"), QStringLiteral("x"), QStringLiteral("NotEnglishAtAll"));

    // Matching is a case-sensitive substring test on each node's Path, so "English" also hits t1
    // (path "Root//English//1000") and x ("NotEnglishAtAll"), "english" hits nothing, and an empty
    // expression hits every node.
    const struct {
        const char* expression;
        QStringList keys;
    } cases[] = {
        {"English", {"en", "t1", "x"}}, {"english", {}},        {"", {"r", "en", "t1", "de", "t2", "x"}},
        {"Root//German//1000", {"t2"}}, {"1000", {"t1", "t2"}},
    };
    for (const auto& c : cases) {
        // Each result is a separate Doc that holds the matching nodes in the source's order.
        auto selected = doc->SelectNodes(QString::fromLatin1(c.expression));
        EXPECT_EQ(keysOf(*selected), c.keys) << c.expression;
    }

    // The result holds the very nodes: a change through it shows in the source; it counts keys on its own.
    auto selected = doc->SelectNodes(QStringLiteral("German"));
    EXPECT_EQ(selected->Item(1), doc->Item(QStringLiteral("de")));
    EXPECT_EQ(selected->Item(1)->Parent(), doc->Item(QStringLiteral("r")));
    selected->Item(QStringLiteral("t2"))->setValue(QStringLiteral("Hallo"));
    EXPECT_EQ(doc->Item(QStringLiteral("t2"))->Value(), Variant(QStringLiteral("Hallo")));
    // The selection starts its own key counter at N1, separate from the source's.
    EXPECT_EQ(selected->CreateKey(), QStringLiteral("N1"));
}

TEST(Doc, RemoveThroughASelectionUnlinksTheSharedTree)
{
    auto doc = sampleTree();
    auto selected = doc->SelectNodes(QStringLiteral("Root//B"));
    // The path "Root//B" matches only B, since B has no children.
    ASSERT_EQ(keysOf(*selected), QStringList({"B"}));
    selected->Remove(QStringLiteral("B"));
    EXPECT_EQ(selected->Count(), 0);
    EXPECT_EQ(childNames(doc->Item(QStringLiteral("R"))), QStringList({"A", "C"}));
    // The source still holds all six keys; B is gone only from its links and from the selection.
    EXPECT_EQ(doc->Count(), 6);

    // A descendant that the selection does not hold fails the removal after the unlink; the keys before it go.
    auto again = doc->SelectNodes(QStringLiteral("Root//A"));
    ASSERT_EQ(keysOf(*again), QStringList({"A", "A1"}));
    // A2 joins A after the selection was made, so the selection does not hold it.
    addChild(*doc, QStringLiteral("A"), QStringLiteral("A2"));
    expectLibraryError(raisedBy([&] { again->Remove(QStringLiteral("A")); }), "Doc:Remove Method");
    EXPECT_EQ(keysOf(*again), QStringList({"A"}));
    EXPECT_EQ(childNames(doc->Item(QStringLiteral("R"))), QStringList({"C"}));
    // A2 was unlinked before the failure was raised.
    EXPECT_FALSE(doc->Item(QStringLiteral("A2"))->Parent());
}

TEST(Doc, RemovingANodeLeavesASiblingWithTheSameKeyLinked)
{
    // Two documents that share nodes can each hang a child with the same key below one node.
    auto doc = makeCom<Doc>();
    addChild(*doc, QString(), QStringLiteral("R"));
    auto selected = doc->SelectNodes(QStringLiteral("R"));
    // Both collections share node R, so this child and the next one are linked below the same
    // node.
    addChild(*doc, QStringLiteral("R"), QStringLiteral("N1"), QStringLiteral("fromSource"));
    QString key;
    // The selection's own counter also hands out N1, so R now has two children keyed N1, one per
    // collection.
    selected->Add(QStringLiteral("R"), iagChild, key, QStringLiteral("fromSelection"));
    ASSERT_EQ(key, QStringLiteral("N1"));
    ASSERT_EQ(childNames(doc->Item(1)), QStringList({"fromSource", "fromSelection"}));
    // The selection removes the node it holds under N1 and leaves the source's N1 linked.
    selected->Remove(QStringLiteral("N1"));
    EXPECT_EQ(childNames(doc->Item(1)), QStringList({"fromSource"}));
}

TEST(Doc, SelectSingleNode)
{
    auto doc = makeCom<Doc>();
    addChild(*doc, QString(), QStringLiteral("r"), QStringLiteral("B"));
    addChild(*doc, QStringLiteral("r"), QStringLiteral("c1"), QStringLiteral("x"));
    addChild(*doc, QStringLiteral("c1"), QStringLiteral("g1"), QStringLiteral("deep"));
    addChild(*doc, QStringLiteral("g1"), QStringLiteral("gg"), QStringLiteral("target"));
    addChild(*doc, QStringLiteral("r"), QStringLiteral("c2"), QStringLiteral("target"));
    addChild(*doc, QStringLiteral("r"), QStringLiteral("c3"), QStringLiteral("y"));
    addChild(*doc, QStringLiteral("c3"), QStringLiteral("g3"), QStringLiteral("only"));
    // The root is named "B" and keyed "r".
    auto root = doc->Item(1);

    // Names match ignoring case. With subNodes false the search covers the node itself and its
    // direct children, so the grandchild "only" is not found; with true it goes depth first
    // through the whole subtree.
    const struct {
        const char* name;
        bool subNodes;
        const char* key; // empty: nothing found
    } cases[] = {
        {"b", false, "r"},      {"TARGET", false, "c2"},
        {"target", true, "gg"}, // depth first: the grandchild below c1 comes before c2
        {"only", false, ""},    {"only", true, "g3"},
        {"none", true, ""},
    };
    for (const auto& c : cases) {
        auto found = root->SelectSingleNode(QString::fromLatin1(c.name), c.subNodes);
        // An empty expected key stands for a null result.
        EXPECT_EQ(found ? found->Key() : QString(), QString::fromLatin1(c.key)) << c.name << c.subNodes;
    }
    // A search from an inner node stays inside its subtree.
    EXPECT_FALSE(doc->Item(QStringLiteral("c1"))->SelectSingleNode(QStringLiteral("only"), true));
}

TEST(Doc, NameRefusesBlanks)
{
    auto doc = sampleTree();
    auto a = doc->Item(QStringLiteral("A"));
    const auto e = raisedBy([&] { a->setName(QStringLiteral("a b")); });
    // A space in the name raises 102 with an empty description and keeps the old name; a tab is
    // accepted.
    EXPECT_EQ(e.number, 102);
    EXPECT_EQ(e.description, QString());
    EXPECT_EQ(a->Name(), QStringLiteral("A"));
    a->setName(QStringLiteral("a\tb"));
    EXPECT_EQ(a->Name(), QStringLiteral("a\tb"));
}

TEST(Doc, ValuesAreKeptAsStored)
{
    auto doc = makeCom<Doc>();
    const Variant values[] = {Variant(int16_t(3)),          Variant(int32_t(3)), Variant(2.5),   Variant(true),
                              Variant(QStringLiteral("3")), Variant(),           Variant::null()};
    for (const auto& v : values) {
        // Relationship 2 leaves each node unlinked and the empty key makes Add generate one, so
        // all seven nodes are stored side by side.
        auto node = doc->Add(QString(), enumRelationship(2), QString(), QStringLiteral("n"), v);
        EXPECT_EQ(node->Value(), v);
        // The kind is kept as stored, so a 16-bit 3 and a 32-bit 3 stay distinct.
        EXPECT_EQ(node->Value().type(), v.type());
    }
    auto node = doc->Item(1);
    // The missing marker can also be set after the node exists.
    node->setValue(Variant::missing());
    EXPECT_TRUE(node->Value().isMissing());
}

TEST(Doc, MembersAreVisibleByReflection)
{
    auto doc = sampleTree();
    auto a = doc->Item(QStringLiteral("A"));
    // Members are Qt properties, readable and writable through property and setProperty; a Variant
    // travels wrapped in a QVariant.
    EXPECT_EQ(a->property("Name").toString(), QStringLiteral("A"));
    EXPECT_TRUE(a->setProperty("Value", QVariant::fromValue(Variant(int32_t(9)))));
    EXPECT_EQ(a->Value(), Variant(int32_t(9)));
    EXPECT_EQ(a->property("Children").toInt(), 1);
    EXPECT_EQ(a->property("Parent").value<DocNodePtr>(), doc->Item(QStringLiteral("R")));
    EXPECT_EQ(doc->property("Count").toInt(), 6);

    QStringList names;
    const QMetaObject* meta = a->metaObject();
    // Starting at propertyOffset skips inherited properties and leaves DocNode's own, in
    // declaration order.
    for (int i = meta->propertyOffset(); i < meta->propertyCount(); ++i)
        names << QString::fromLatin1(meta->property(i).name());
    EXPECT_EQ(names, QStringList({"Root", "Parent", "Child", "Children", "PreviousSibling", "NextSibling",
                                  "LastSibling", "FirstSibling", "Key", "Name", "Value", "Attributes"}));
    // Key is read-only as a property; it is set only through Add.
    EXPECT_FALSE(meta->property(meta->indexOfProperty("Key")).isWritable());

    EXPECT_TRUE(doc->supportsInterface(Doc::interfaceId()));
    EXPECT_TRUE(a->supportsInterface(DocNode::interfaceId()));
    // A node does not answer to the document's interface.
    EXPECT_FALSE(a->supportsInterface(Doc::interfaceId()));
    // The class id is pinned to a fixed value.
    EXPECT_EQ(Doc::classId(), QUuid::fromString(u"{84C89F96-9F1F-4BC7-A9C7-68F527D17600}"));
}
