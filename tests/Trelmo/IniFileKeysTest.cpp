/*
 * Checks the key collection: adding a known name again, in any case, returns the existing key with
 * its first spelling and the new value, and Item and Remove take either a name or a 1-based index.
 */
#include "Trelmo/IniFileKeys.h"

#include "support/ErrorCapture.h"

#include <gtest/gtest.h>

using testenv::raisedBy;

TEST(IniFileKeys, AddingAKeyAgainSetsItsValue)
{
    const auto keys = makeCom<IniFileKeys>();
    const IniFileKeyPtr path = keys->Add(QStringLiteral("Path"), QStringLiteral("C:\\"));
    keys->Add(QStringLiteral("Size"), QStringLiteral("9"));
    EXPECT_EQ(keys->Add(QStringLiteral("PATH"), QStringLiteral("D:\\")), path);
    EXPECT_EQ(path->KeyName(), QStringLiteral("Path"));
    EXPECT_EQ(path->KeyValue(), QStringLiteral("D:\\"));
    EXPECT_EQ(keys->Count(), 2);

    EXPECT_EQ(keys->Item(Variant("path")), path);
    // Index 1 is the first key added.
    EXPECT_EQ(keys->Item(Variant(int32_t(1))), path);
    EXPECT_FALSE(keys->Item(Variant("Colour")));
    // Index 3 is past the two keys and raises error 9; a missing name gives null from Item but
    // raises 5 from Remove.
    const auto e = raisedBy([&] { keys->Item(Variant(int32_t(3))); });
    EXPECT_EQ(e.number, 9);
    EXPECT_EQ(e.source, QStringLiteral("Key:Item (Get)"));
    EXPECT_EQ(raisedBy([&] { keys->Remove(Variant("Colour")); }).number, 5);
    keys->Remove(Variant("Path"));
    // After the removal, the later key moves up to index 1.
    EXPECT_EQ(keys->Item(Variant(int32_t(1)))->KeyName(), QStringLiteral("Size"));
}
