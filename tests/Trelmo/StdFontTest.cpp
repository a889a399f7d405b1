/*
 * Tests StdFont's weight, bold and size: bold follows the weight (700 reads as bold, clearing bold
 * gives 400), and a weight of 0 or 1001 or a size of 0 raises error 380 and leaves the earlier
 * values in place.
 */
#include "Trelmo/StdFont.h"

#include "support/ErrorCapture.h"

#include <gtest/gtest.h>

using testenv::raisedBy;

TEST(StdFont, BoldFollowsTheWeightAndBadValuesAreRefused)
{
    const auto font = makeCom<StdFont>();
    EXPECT_GT(font->Size().units(), 0);
    font->setWeight(700);
    EXPECT_TRUE(font->Bold());
    font->setBold(false);
    EXPECT_EQ(font->Weight(), 400);
    font->setSize(Currency::fromDouble(10.5));
    EXPECT_EQ(font->Size(), Currency::fromDouble(10.5));

    for (int16_t weight : {int16_t(0), int16_t(1001)})
        EXPECT_EQ(raisedBy([&] { font->setWeight(weight); }).number, 380);
    EXPECT_EQ(raisedBy([&] { font->setSize(Currency::fromDouble(0)); }).number, 380);
    EXPECT_EQ(font->Weight(), 400);
    EXPECT_EQ(font->Size(), Currency::fromDouble(10.5));
}
