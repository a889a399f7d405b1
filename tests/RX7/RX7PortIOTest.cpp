#include "RX7/RX7PortIO.h"

#include <gtest/gtest.h>

TEST(RX7PortIOTest, BytesToTextStopsAtTheFirstNul)
{
    EXPECT_EQ(RX7PortIO::BytesToText(QByteArray("UV\0rest", 7)), QStringLiteral("UV"));
}
