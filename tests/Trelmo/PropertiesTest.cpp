/*
 * Tests Properties, the collection Refresh fills from a host object's declared properties, one
 * Property each with type name, invoke kinds, read-only flag, help text and enum members. Refresh
 * runs against ReflectedHost, whose declarations fix every expected value. The last test fills the
 * collection by hand and uses it as a keyed, one-based list.
 */
#include "Trelmo/Properties.h"

#include "ReflectedHost.h"
#include "support/ErrorCapture.h"

#include <gtest/gtest.h>
#include <memory>

using testenv::raisedBy;

namespace {
// The error code a failed Refresh raises; written unsigned and cast, so it is negative as an
// int32_t.
constexpr int32_t kLibraryError = static_cast<int32_t>(0x8004C3B5u);

QStringList namesOf(Properties& list)
{
    QStringList names;
    // Names in enumeration order, which the first test expects to follow the host's declaration
    // order.
    for (const PropertyPtr& p : list.NewEnum())
        names << p->Name();
    return names;
}
} // namespace

TEST(Properties, RefreshListsDeclaredPropertiesWithTypeAndAccessors)
{
    ReflectedHost host;
    const auto list = makeCom<Properties>();
    list->Refresh(&host);

    // QObject's own objectName, the method, the record-typed Where and the member named exactly Properties are
    // left out.
    EXPECT_EQ(namesOf(*list), (QStringList{"Caption", "Count", "Small", "Flag", "Ratio", "Tint", "BackColor", "Font",
                                           "properties", "Hidden"}));
    struct Row {
        const char* name;
        const char* typeName;
        int32_t kinds;
        bool readOnly;
    };
    // int and the Shade enum both show as Long, short as Integer, BackColor takes OLE_COLOR from
    // its Type class info and Font shows as StdFont; the read-only Count has kinds 2, the writable
    // value properties 6 and the object-typed Font 10.
    for (const Row& row :
         {Row{"Caption", "String", 6, false}, Row{"Count", "Long", 2, true}, Row{"Small", "Integer", 6, false},
          Row{"Flag", "Boolean", 6, false}, Row{"Ratio", "Double", 6, false}, Row{"Tint", "Long", 6, false},
          Row{"BackColor", "OLE_COLOR", 6, false}, Row{"Font", "StdFont", 10, false}}) {
        const PropertyPtr p = list->Item(Variant(row.name));
        EXPECT_EQ(p->TypeName(), QString::fromLatin1(row.typeName)) << row.name;
        EXPECT_EQ(p->GetInvokeKinds(), row.kinds) << row.name;
        EXPECT_EQ(p->ReadOnly(), row.readOnly) << row.name;
        EXPECT_EQ(p->HostObj(), &host);
    }
    // Hidden is declared DESIGNABLE false, which is what marks it non-browsable.
    EXPECT_TRUE(list->Item(Variant("Hidden"))->NonBrowsable());
    EXPECT_FALSE(list->Item(Variant("Caption"))->NonBrowsable());
}

TEST(Properties, HelpStringGivesDisplayNameDescriptionAndAttributes)
{
    ReflectedHost host;
    const auto list = makeCom<Properties>();
    list->Refresh(&host);
    struct Row {
        const char* name;
        const char* friendly;
        const char* description;
        const char* attributes;
    };
    // The Help class info is split at colons: first field the friendly name, second the
    // description, the rest joined back as attributes; "Number of items" has only a name, "Ratio:"
    // an empty description, and Flag, with no entry, gets empty strings rather than its own name.
    for (const Row& row :
         {Row{"Caption", "Caption", "The text shown", "Bindable:Requests edit"},
          Row{"Count", "Number of items", "", ""}, Row{"Ratio", "Ratio", "", ""}, Row{"Flag", "", "", ""}}) {
        const PropertyPtr p = list->Item(Variant(row.name));
        EXPECT_EQ(p->FriendlyName(), QString::fromLatin1(row.friendly)) << row.name;
        EXPECT_EQ(p->Description(), QString::fromLatin1(row.description)) << row.name;
        EXPECT_EQ(p->AttributeString(), QString::fromLatin1(row.attributes)) << row.name;
    }
}

TEST(Properties, EnumerationListsItsMembersAsNameAndValue)
{
    ReflectedHost host;
    const auto list = makeCom<Properties>();
    list->Refresh(&host);
    Collection<QString>& options = list->Item(Variant("Tint"))->EnumeratedOptions();
    ASSERT_EQ(options.count(), 2);
    // Options are one-based strings of member name and value joined by a semicolon, from the Shade
    // enum's A = 0 and B = 4.
    EXPECT_EQ(options.item(1), QStringLiteral("A;0"));
    EXPECT_EQ(options.item(2), QStringLiteral("B;4"));
    EXPECT_EQ(list->Item(Variant("Caption"))->EnumeratedOptions().count(), 0);
}

TEST(Properties, SecondRefreshKeepsEntriesAndTheirAccessKinds)
{
    ReflectedHost host;
    const auto list = makeCom<Properties>();
    list->Refresh(&host);
    // A second Refresh against the same host leaves ten entries, not twenty, and keeps each
    // entry's kinds and options.
    list->Refresh(&host);
    EXPECT_EQ(list->Count(), 10);
    const PropertyPtr count = list->Item(Variant("Count"));
    EXPECT_EQ(count->GetInvokeKinds(), 2);
    EXPECT_TRUE(count->ReadOnly());
    EXPECT_EQ(list->Item(Variant("Caption"))->GetInvokeKinds(), 6);
    EXPECT_EQ(list->Item(Variant("Tint"))->EnumeratedOptions().count(), 2);
}

TEST(Properties, FailedRefreshRaisesTheLibraryErrorAndKeepsEarlierEntries)
{
    ReflectedHost host;
    const auto list = makeCom<Properties>();
    list->Refresh(&host);
    // A null host makes Refresh fail with the library error, this source and this description.
    const auto e = raisedBy([&] { list->Refresh(nullptr); });
    EXPECT_EQ(e.number, kLibraryError);
    EXPECT_EQ(e.source, QStringLiteral("Properties:Enumerate method"));
    EXPECT_EQ(e.description, QStringLiteral("An unknown error has occurred!"));
    // The ten entries from the first Refresh survive the failed one.
    EXPECT_EQ(list->Count(), 10);
}

TEST(Properties, KeyedCollectionByNameOrPosition)
{
    const auto list = makeCom<Properties>();
    const auto a = makeCom<Property>();
    a->SetName(QStringLiteral("Alpha"));
    const auto b = makeCom<Property>();
    b->SetName(QStringLiteral("Beta"));
    list->Add(a);
    // Without a key an item is stored under its name; with one, under that key.
    list->Add(b, QStringLiteral("Second"));

    EXPECT_EQ(list->Item(Variant("ALPHA")), a);
    EXPECT_EQ(list->Item(Variant("second")), b);
    EXPECT_EQ(list->Item(Variant(int32_t(2))), b);
    // Keys match in any case, so "alpha" duplicates "Alpha": error 457, and nothing is added.
    EXPECT_EQ(raisedBy([&] { list->Add(a, QStringLiteral("alpha")); }).number, 457);
    EXPECT_EQ(list->Count(), 2);
    // An unknown key raises 5; a position past the end raises 9.
    EXPECT_EQ(raisedBy([&] { list->Item(Variant("Gamma")); }).number, 5);
    EXPECT_EQ(raisedBy([&] { list->Item(Variant(int32_t(3))); }).number, 9);
    // Removing the first item moves b to position 1.
    list->Remove(Variant("Alpha"));
    EXPECT_EQ(list->Count(), 1);
    EXPECT_EQ(list->Item(Variant(int32_t(1))), b);
}
