/*
 * Checks the section collection. Names match in any case and keep the spelling first added, and
 * Add on a known name returns the existing section. A section's key collection is made on first
 * use and can be set to another section's.
 */
#include "Trelmo/IniFileSections.h"

#include "support/ErrorCapture.h"

#include <gtest/gtest.h>

using testenv::raisedBy;

TEST(IniFileSections, NamesIgnoreCaseAndKeepTheirFirstSpelling)
{
    const auto sections = makeCom<IniFileSections>();
    const IniFileSectionPtr setup = sections->Add(QStringLiteral("Setup"));
    EXPECT_EQ(sections->Add(QStringLiteral("SETUP")), setup);
    EXPECT_EQ(setup->SectionName(), QStringLiteral("Setup"));
    EXPECT_EQ(sections->Count(), 1);
    EXPECT_EQ(sections->Item(QStringLiteral("setup")), setup);
    EXPECT_FALSE(sections->Item(QStringLiteral("Other")));

    // A section's keys are made on first use and can be shared.
    const IniFileKeysPtr keys = setup->Keys();
    EXPECT_EQ(setup->Keys(), keys);
    const IniFileSectionPtr other = sections->Add(QStringLiteral("Other"));
    // Both sections now hold the same collection, so a key added through one shows in the other.
    other->setKeys(keys);
    keys->Add(QStringLiteral("k"), QStringLiteral("v"));
    EXPECT_EQ(other->Keys()->Count(), 1);

    EXPECT_EQ(raisedBy([&] { sections->Remove(Variant("Missing")); }).number, 5);
    // A missing name raises 5 and an index past the end raises 9.
    EXPECT_EQ(raisedBy([&] { sections->Remove(Variant(int32_t(3))); }).number, 9);
    sections->Remove(Variant(int32_t(1)));
    // Removing index 1 takes out Setup, so Other comes first.
    EXPECT_EQ(sections->NewEnum().front(), other);
}
