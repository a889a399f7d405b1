/*
 * Tests LateBound's by-name access to ReflectedHost's declared properties: names match in any
 * case, find prefers the exact spelling of two names that differ only by case, and an undeclared
 * name or a null object raises an error.
 */
#include "Trelmo/LateBound.h"

#include "ReflectedHost.h"
#include "support/ErrorCapture.h"

#include <gtest/gtest.h>

using testenv::raisedBy;

TEST(LateBound, NamesMatchWithoutRegardToCaseAndOnlyDeclaredOnes)
{
    ReflectedHost host;
    LateBound::put(&host, QStringLiteral("caption"), QStringLiteral("Hello"));
    EXPECT_EQ(host.Caption(), QStringLiteral("Hello"));
    EXPECT_EQ(LateBound::get(&host, QStringLiteral("CAPTION")).toString(), QStringLiteral("Hello"));
    // Of two names differing only in case, the exact spelling is the one reached.
    EXPECT_STREQ(LateBound::find(*host.metaObject(), QStringLiteral("properties")).name(), "properties");

    // An undeclared name raises 438 for both put and get, and the failed put adds no dynamic
    // property, as the check after them shows.
    EXPECT_EQ(raisedBy([&] { LateBound::put(&host, QStringLiteral("Colour"), 1); }).number, 438);
    EXPECT_EQ(raisedBy([&] { LateBound::get(&host, QStringLiteral("Colour")); }).number, 438);
    EXPECT_TRUE(host.dynamicPropertyNames().isEmpty());
    // A null object raises 91.
    EXPECT_EQ(raisedBy([] { LateBound::get(nullptr, QStringLiteral("Caption")); }).number, 91);
}
