/*
 * Reads lines from an in-memory buffer with LineInput, covering every line ending it accepts, a
 * Latin-1 byte, and the error 62 raised on a read after the device is exhausted.
 */
#include "modeltool/common/LineInput.h"
#include "support/ErrorCapture.h"

#include <QBuffer>
#include <gtest/gtest.h>

TEST(LineInput, LinesEndAtCrCrLfOrLfAndReadingPastTheEndIsError62)
{
    // 0xE9 comes back as é; after "d\xe9", the "\r\r\n\n" gives one line end and then two empty
    // lines, and the final "e" counts as a line without any ending.
    QByteArray bytes("a\rb\r\nc\nd\xe9\r\r\n\ne");
    QBuffer file(&bytes);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QStringList expected{QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c"),
                               QStringLiteral("d\u00e9"), QString(), QString(), QStringLiteral("e")};
    QStringList lines;
    while (!file.atEnd())
        lines << LineInput(file);
    EXPECT_EQ(lines, expected);
    EXPECT_EQ(errorOf([&] { LineInput(file); }), 62);

    QByteArray ending("last\r");
    QBuffer other(&ending);
    ASSERT_TRUE(other.open(QIODevice::ReadOnly));
    // The lone CR at the end is consumed with the line, so the buffer is already at its end and
    // the next read raises 62.
    EXPECT_EQ(LineInput(other), QStringLiteral("last"));
    EXPECT_TRUE(other.atEnd());
    EXPECT_EQ(errorOf([&] { LineInput(other); }), 62);
}
