/*
 * Tests CStringBuilder, a text buffer whose Capacity counts bytes at two per character and grows
 * to the next multiple of BufferBump, both 2048 when new. Length may move within or past the
 * filled text, shrinking Capacity cuts the text, and Insert, Remove and Chars edit by 0-based
 * position. Out-of-range edits and sizes that would overflow raise errors and leave text, capacity
 * and bump as they were.
 */
#include "Trelmo/CStringBuilder.h"

#include "support/ErrorCapture.h"

#include <gtest/gtest.h>

#include <QVariant>
#include <functional>
#include <limits>

using testenv::raisedBy;

namespace {
// Returns a builder already holding text, with default capacity and bump.
ComPtr<CStringBuilder> builderWith(const QString& text)
{
    auto b = makeCom<CStringBuilder>();
    b->Append(text);
    return b;
}
} // namespace

TEST(CStringBuilder, NewBuilder)
{
    auto b = makeCom<CStringBuilder>();
    EXPECT_EQ(b->Capacity(), 2048);
    EXPECT_EQ(b->Length(), 0);
    EXPECT_EQ(b->BufferBump(), 2048);
    EXPECT_EQ(b->ToString(), QString());
    // The builder answers for its interface id but not for its class id.
    EXPECT_TRUE(b->supportsInterface(CStringBuilder::interfaceId()));
    EXPECT_FALSE(b->supportsInterface(CStringBuilder::classId()));
}

TEST(CStringBuilder, GrowsLinearlyByTheBump)
{
    auto b = makeCom<CStringBuilder>();
    // 1024 characters fill the 2048 bytes exactly. One more needs 2050, which rounds up to the
    // next multiple of 2048, 4096.
    b->Append(QString(1024, QLatin1Char('x')));
    EXPECT_EQ(b->Capacity(), 2048);
    b->Append(QStringLiteral("y"));
    EXPECT_EQ(b->Capacity(), 4096);
    EXPECT_EQ(b->Length(), 1025);
    EXPECT_EQ(b->ToString(), QString(1024, QLatin1Char('x')) + QLatin1Char('y'));

    b->setBufferBump(100);
    b->Append(QString(1100, QLatin1Char('z'))); // 4250 bytes: the next multiple of 100
    EXPECT_EQ(b->Capacity(), 4300);
    // EnsureCapacity never shrinks: 10 leaves 4300, while 4301 rounds up to 4400.
    EXPECT_EQ(b->EnsureCapacity(10), 4300);
    EXPECT_EQ(b->EnsureCapacity(4301), 4400);
}

TEST(CStringBuilder, BumpAndCapacitySetters)
{
    const struct {
        int32_t bump;
        int32_t expected;
    } bumps[] = {{3, 4}, {0, 2048}, {-5, 2048}, {2, 2}, {4096, 4096}};
    for (const auto& c : bumps) {
        auto b = makeCom<CStringBuilder>();
        b->setBufferBump(c.bump);
        EXPECT_EQ(b->BufferBump(), c.expected) << c.bump;
    }

    const struct {
        int32_t capacity;
        int32_t expected;
    } capacities[] = {{1, 2048}, {2049, 4096}, {0, 2048}, {-1, 2048}, {4096, 4096}};
    for (const auto& c : capacities) {
        auto b = makeCom<CStringBuilder>();
        b->setCapacity(c.capacity);
        EXPECT_EQ(b->Capacity(), c.expected) << c.capacity;
    }
}

TEST(CStringBuilder, ShrinkingCapacityCutsTheText)
{
    auto b = builderWith(QString(1500, QLatin1Char('a')));
    // With a bump of 2, a capacity of 10 bytes is kept exactly and holds only 5 of the 1500
    // characters.
    b->setBufferBump(2);
    b->setCapacity(10);
    EXPECT_EQ(b->Capacity(), 10);
    EXPECT_EQ(b->ToString(), QStringLiteral("aaaaa"));
    // Bytes past the cut were given up; growing again brings zeros, not the old text.
    b->setLength(7);
    EXPECT_EQ(b->ToString(), QStringLiteral("aaaaa") + QString(2, QChar(0)));
}

TEST(CStringBuilder, LengthTakesInWhatTheBufferHolds)
{
    auto b = makeCom<CStringBuilder>();
    // Growing an empty builder fills it with NULs.
    b->setLength(5);
    EXPECT_EQ(b->ToString(), QString(5, QChar(0)));

    auto c = builderWith(QStringLiteral("abcdef"));
    c->setLength(2);
    EXPECT_EQ(c->ToString(), QStringLiteral("ab"));
    // A negative length is ignored.
    c->setLength(-1);
    EXPECT_EQ(c->Length(), 2);
    // Raising the length within the buffer brings back cd, still held after setLength(2); only a
    // capacity cut discards bytes.
    c->setLength(4);
    EXPECT_EQ(c->ToString(), QStringLiteral("abcd"));
    // 3000 characters need 6000 bytes, which round up to 6144, three bumps.
    c->setLength(3000);
    EXPECT_EQ(c->Capacity(), 6144);
    EXPECT_EQ(c->ToString().left(7), QStringLiteral("abcdef") + QChar(0));
}

TEST(CStringBuilder, EditsOnAbc)
{
    using Edit = std::function<void(CStringBuilder&)>;
    // Each case starts from abc. Inserting at 3, the length, appends, and Remove with one argument
    // drops one character. setChars stores only the first character of its text and writes
    // position 0 when none is given. Append, Insert and Remove return the builder for chaining.
    const struct {
        const char* name;
        Edit edit;
        const char* result;
    } cases[] = {
        {"Insert(0, x)", [](CStringBuilder& b) { b.Insert(0, QStringLiteral("x")); }, "xabc"},
        {"Insert(3, x)", [](CStringBuilder& b) { b.Insert(3, QStringLiteral("x")); }, "abcx"},
        {"Insert(1, xy)", [](CStringBuilder& b) { b.Insert(1, QStringLiteral("xy")); }, "axybc"},
        {"Insert(1, empty)", [](CStringBuilder& b) { b.Insert(1, QString()); }, "abc"},
        {"Remove(0)", [](CStringBuilder& b) { b.Remove(0); }, "bc"},
        {"Remove(1, 2)", [](CStringBuilder& b) { b.Remove(1, 2); }, "a"},
        {"Remove(1, 0)", [](CStringBuilder& b) { b.Remove(1, 0); }, "abc"},
        {"Remove(3, 0)", [](CStringBuilder& b) { b.Remove(3, 0); }, "abc"},
        {"Chars(1) = xyz", [](CStringBuilder& b) { b.setChars(1, QStringLiteral("xyz")); }, "axc"},
        {"Chars = q", [](CStringBuilder& b) { b.setChars(QStringLiteral("q")); }, "qbc"},
        {"Append(empty)", [](CStringBuilder& b) { b.Append(QString()); }, "abc"},
        {"chained", [](CStringBuilder& b) { b.Append(QStringLiteral("d")).Insert(0, QStringLiteral(">")).Remove(1); },
         ">bcd"},
    };
    for (const auto& c : cases) {
        auto b = builderWith(QStringLiteral("abc"));
        c.edit(*b);
        EXPECT_EQ(b->ToString(), QString::fromLatin1(c.result)) << c.name;
    }
    auto b = builderWith(QStringLiteral("abc"));
    EXPECT_EQ(b->Chars(2), QStringLiteral("c"));
    // Chars without a position reads position 0.
    EXPECT_EQ(b->Chars(), QStringLiteral("a"));
}

TEST(CStringBuilder, RangeErrorsLeaveTheBuilderUnchanged)
{
    using Call = std::function<void(CStringBuilder&)>;
    // Position 3 is past the end for Chars but valid for Insert. Remove(max, max) is a range error
    // even though the sum of its arguments leaves the int32 range. Sizes at the int32 maximum
    // raise 6 instead.
    const struct {
        const char* name;
        Call call;
        int32_t number;
        const char* source;
        const char* description;
    } cases[] = {
        {"Chars(3)", [](CStringBuilder& b) { b.Chars(3); }, ErrorNumbers::StringBuilderRange, "CStringBuilder.Chars",
         "Tried reading character past end of buffer."},
        {"Chars(-1)", [](CStringBuilder& b) { b.Chars(-1); }, ErrorNumbers::StringBuilderRange, "CStringBuilder.Chars",
         "Tried reading character past end of buffer."},
        {"Chars(3) = x", [](CStringBuilder& b) { b.setChars(3, QStringLiteral("x")); },
         ErrorNumbers::StringBuilderRange, "CStringBuilder.Chars", "Tried assigning character past end of buffer."},
        {"Chars(-1) = x", [](CStringBuilder& b) { b.setChars(-1, QStringLiteral("x")); },
         ErrorNumbers::StringBuilderRange, "CStringBuilder.Chars", "Tried assigning character past end of buffer."},
        {"Insert(4, x)", [](CStringBuilder& b) { b.Insert(4, QStringLiteral("x")); }, ErrorNumbers::StringBuilderRange,
         "CStringBuilder.Insert", "Argument(s) out of range."},
        {"Insert(-1, empty)", [](CStringBuilder& b) { b.Insert(-1, QString()); }, ErrorNumbers::StringBuilderRange,
         "CStringBuilder.Insert", "Argument(s) out of range."},
        {"Remove(2, 2)", [](CStringBuilder& b) { b.Remove(2, 2); }, ErrorNumbers::StringBuilderRange,
         "CStringBuilder.Remove", "Argument(s) out of range."},
        {"Remove(-1)", [](CStringBuilder& b) { b.Remove(-1); }, ErrorNumbers::StringBuilderRange,
         "CStringBuilder.Remove", "Argument(s) out of range."},
        {"Remove(0, -1)", [](CStringBuilder& b) { b.Remove(0, -1); }, ErrorNumbers::StringBuilderRange,
         "CStringBuilder.Remove", "Argument(s) out of range."},
        {"Remove(max, max)",
         [](CStringBuilder& b) { b.Remove(std::numeric_limits<int32_t>::max(), std::numeric_limits<int32_t>::max()); },
         ErrorNumbers::StringBuilderRange, "CStringBuilder.Remove", "Argument(s) out of range."},
        {"Chars = empty", [](CStringBuilder& b) { b.setChars(1, QString()); }, 5, "",
         "Invalid procedure call or argument"},
        {"Length = max", [](CStringBuilder& b) { b.setLength(std::numeric_limits<int32_t>::max()); }, 6, "",
         "Overflow"},
        {"Capacity = max", [](CStringBuilder& b) { b.setCapacity(std::numeric_limits<int32_t>::max()); }, 6, "",
         "Overflow"},
        {"BufferBump = max", [](CStringBuilder& b) { b.setBufferBump(std::numeric_limits<int32_t>::max()); }, 6, "",
         "Overflow"},
        {"EnsureCapacity(max)", [](CStringBuilder& b) { b.EnsureCapacity(std::numeric_limits<int32_t>::max()); }, 6, "",
         "Overflow"},
    };
    for (const auto& c : cases) {
        auto b = builderWith(QStringLiteral("abc"));
        const auto e = raisedBy([&] { c.call(*b); });
        EXPECT_EQ(e.number, c.number) << c.name;
        EXPECT_EQ(e.source, QString::fromLatin1(c.source)) << c.name;
        EXPECT_EQ(e.description, QString::fromLatin1(c.description)) << c.name;
        // A failed call must leave text, capacity and bump at their starting values.
        EXPECT_EQ(b->ToString(), QStringLiteral("abc")) << c.name;
        EXPECT_EQ(b->Capacity(), 2048) << c.name;
        EXPECT_EQ(b->BufferBump(), 2048) << c.name;
    }
}

TEST(CStringBuilder, InsertKeepsWorkingAcrossBufferSwaps)
{
    // Each insert builds the text in the other buffer; alternating inserts and appends across growth must keep
    // every character.
    auto b = makeCom<CStringBuilder>();
    QString expected;
    for (int i = 0; i < 600; ++i) {
        const QString chunk = QString::number(i);
        // Every seventh chunk goes in front and the rest in the middle, mirrored on a QString that
        // gives the expected text.
        b->Insert(i % 7 == 0 ? 0 : b->Length() / 2, chunk);
        expected.insert(i % 7 == 0 ? 0 : expected.size() / 2, chunk);
        b->Append(QStringLiteral("-"));
        expected.append(QLatin1Char('-'));
    }
    EXPECT_EQ(b->ToString(), expected);
    // However often it grew, capacity stays a multiple of the 2048 bump.
    EXPECT_EQ(b->Capacity() % 2048, 0);
}

TEST(CStringBuilder, PropertiesByReflection)
{
    auto b = makeCom<CStringBuilder>();
    // Setting a property by name follows the same rules, so 7 is raised to the even 8.
    EXPECT_TRUE(b->setProperty("BufferBump", 7));
    EXPECT_EQ(b->property("BufferBump").toInt(), 8);
    EXPECT_EQ(b->property("Capacity").toInt(), 2048);
    EXPECT_EQ(b->property("Length").toInt(), 0);
}
