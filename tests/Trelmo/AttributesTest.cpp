/*
 * Tests the Attributes list that a Doc node hands out; NodeWithList builds a document with one
 * top-level node keyed k and takes its list. Add appends in order and allows repeated names, and
 * Item and Remove take only 1-based positions. Removing the node from its document empties the
 * list, and a list held by a caller outlives its node and document.
 */
#include "Trelmo/Attributes.h"
#include "Trelmo/Doc.h"

#include "support/ErrorCapture.h"

#include <QStringList>
#include <QVariant>
#include <gtest/gtest.h>

using testenv::raisedBy;

namespace {
struct NodeWithList {
    ComPtr<Doc> doc = makeCom<Doc>();
    DocNodePtr node = doc->Add(QString(), iagChild, QStringLiteral("k"), QStringLiteral("n"));
    AttributesPtr list = node->Attributes();
};

// Collects names in the list's enumeration order, which the removal test checks.
QStringList namesOf(Attributes& list)
{
    QStringList names;
    for (const auto& a : list.NewEnum())
        names << a->Name();
    return names;
}
} // namespace

TEST(Attributes, AddWithoutArgumentsGivesAnEmptyNameAndTheMissingMarker)
{
    NodeWithList n;
    auto a = n.list->Add();
    EXPECT_EQ(a->Name(), QString());
    EXPECT_TRUE(a->Value().isMissing());
    EXPECT_EQ(n.list->Count(), 1);
    // The node keeps returning the same list object.
    EXPECT_EQ(n.node->Attributes(), n.list);
}

TEST(Attributes, NamesRepeatAndOrderIsKept)
{
    NodeWithList n;
    auto first = n.list->Add(QStringLiteral("x"), Variant(int32_t(1)));
    auto second = n.list->Add(QStringLiteral("x"), Variant(QStringLiteral("two")));
    EXPECT_EQ(n.list->Count(), 2);
    EXPECT_EQ(n.list->Item(1), first);
    EXPECT_EQ(n.list->Item(2), second);
    second->setName(QStringLiteral("any text, blanks too"));
    EXPECT_EQ(n.list->Item(2)->Name(), QStringLiteral("any text, blanks too"));
    EXPECT_EQ(first->property("Value").value<Variant>(), Variant(int32_t(1)));
}

TEST(Attributes, ItemAndRemoveArePositionalOnly)
{
    NodeWithList n;
    for (const char* name : {"a", "b", "c"})
        n.list->Add(QString::fromLatin1(name));
    // Text arguments are refused with 5 and positions outside 1 to 3 with 9, because lookup is by
    // position only.
    EXPECT_EQ(raisedBy([&] { n.list->Item(QStringLiteral("a")); }).number, 5);
    EXPECT_EQ(raisedBy([&] { n.list->Item(0); }).number, 9);
    EXPECT_EQ(raisedBy([&] { n.list->Item(4); }).number, 9);
    EXPECT_EQ(raisedBy([&] { n.list->Remove(QStringLiteral("a")); }).number, 5);
    EXPECT_EQ(raisedBy([&] { n.list->Remove(4); }).number, 9);
    n.list->Remove(1);
    EXPECT_EQ(namesOf(*n.list), QStringList({"b", "c"}));
    n.list->Clear();
    EXPECT_EQ(n.list->Count(), 0);
    // Clearing a list that is already empty is allowed.
    n.list->Clear();
    EXPECT_EQ(n.list->Count(), 0);
}

TEST(Attributes, RemovingTheNodeEmptiesAndDropsItsList)
{
    NodeWithList n;
    n.list->Add(QStringLiteral("a"));
    auto held = n.list->Item(1);
    n.doc->Remove(QStringLiteral("k"));
    EXPECT_EQ(n.list->Count(), 0);
    auto fresh = n.node->Attributes();
    // After removal the node hands out a new, empty list instead of the emptied one.
    EXPECT_NE(fresh, n.list);
    EXPECT_EQ(fresh->Count(), 0);
    // An attribute someone still holds lives on by itself.
    EXPECT_EQ(held->Name(), QStringLiteral("a"));
}

TEST(Attributes, ListOutlivesItsDocument)
{
    NodeWithList n;
    n.list->Add(QStringLiteral("a"), Variant(true));
    // Only this copy keeps the list once the node and document are released below.
    AttributesPtr list = n.list;
    n.list = nullptr;
    n.node = nullptr;
    n.doc = nullptr;
    EXPECT_EQ(list->Count(), 1);
    EXPECT_EQ(list->Item(1)->Value(), Variant(true));
}
