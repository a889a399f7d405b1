/*
 * Tests a single Property: how its invoke kinds decide ReadOnly, how setValue converts a value to
 * the host property's type before writing, which failures come back as errors with the host
 * untouched, and what happens when the host is destroyed or was never set. Most tests take their
 * Property from a collection refreshed against a ReflectedHost, so the host must outlive it.
 */
#include "Trelmo/Properties.h"
#include "Trelmo/Property.h"

#include "ReflectedHost.h"
#include "support/ErrorCapture.h"

#include <gtest/gtest.h>
#include <memory>

using testenv::raisedBy;

namespace {
constexpr int32_t kLibraryError = static_cast<int32_t>(0x8004C3B5u);

// Each entry of the returned collection points back at host.
ComPtr<Properties> reflected(ReflectedHost& host)
{
    auto list = makeCom<Properties>();
    list->Refresh(&host);
    return list;
}
} // namespace

TEST(Property, ReadOnlyFollowsTheLetAndSetKinds)
{
    const auto p = makeCom<Property>();
    // Writable exactly for the kinds with the 4 or 8 bit set (6, 10 and 8); 2, 1 and 0 are
    // read-only, and GetInvokeKinds returns the value as it was set.
    for (const auto& [kinds, readOnly] :
         {std::pair{2, true}, {6, false}, {10, false}, {8, false}, {1, true}, {0, true}}) {
        p->SetInvokeKinds(kinds);
        EXPECT_EQ(p->ReadOnly(), readOnly) << kinds;
        EXPECT_EQ(p->GetInvokeKinds(), kinds);
    }
}

TEST(Property, ValueIsConvertedForTheHostsPropertyType)
{
    ReflectedHost host;
    const auto list = reflected(host);
    auto let = [&](const char* name, const QVariant& value) { list->Item(Variant(name))->setValue(value); };

    // Each value is converted to the host's type: 12.5 becomes the string "12.5", "7" the short 7,
    // "true" and 0 the two bools, 4.0 the enum member B.
    let("Caption", 12.5);
    EXPECT_EQ(host.Caption(), QStringLiteral("12.5"));
    let("Small", QStringLiteral("7"));
    EXPECT_EQ(host.Small(), 7);
    let("Flag", QStringLiteral("true"));
    EXPECT_TRUE(host.Flag());
    let("Flag", 0);
    EXPECT_FALSE(host.Flag());
    let("Ratio", QStringLiteral("2.5"));
    EXPECT_EQ(host.Ratio(), 2.5);
    let("Tint", 4.0);
    EXPECT_EQ(host.Tint(), ReflectedHost::B);
    // A colour takes a 32-bit integer as it stands.
    let("BackColor", -1);
    EXPECT_EQ(host.BackColor(), 0xFFFFFFFFu);
    // -1 keeps its bit pattern, 0xFFFFFFFF, and 2.5 ends up as 2.
    let("BackColor", 2.5);
    EXPECT_EQ(host.BackColor(), 2u);
    const auto font = makeCom<StdFont>();
    // An object value reaches the host as the same StdFont, so the host's Font compares equal to
    // it.
    let("Font", QVariant::fromValue(font));
    EXPECT_EQ(host.Font(), font);

    EXPECT_EQ(list->Item(Variant("Caption"))->Value().toString(), QStringLiteral("12.5"));
    EXPECT_EQ(list->Item(Variant("Count"))->Value().toInt(), 3);
    EXPECT_EQ(list->Item(Variant("Font"))->Value().value<StdFontPtr>(), font);
}

TEST(Property, FailedConversionsAndCallsReachTheCallerUnchanged)
{
    ReflectedHost host;
    host.setSmall(5);
    const auto list = reflected(host);
    // Values that cannot be converted raise 13 ("maybe" as a bool, a string as a font); 40000 does
    // not fit a short and raises 6; writing the read-only Count raises 438.
    EXPECT_EQ(raisedBy([&] { list->Item(Variant("Flag"))->setValue(QStringLiteral("maybe")); }).number, 13);
    EXPECT_EQ(raisedBy([&] { list->Item(Variant("Small"))->setValue(40000); }).number, 6);
    EXPECT_EQ(raisedBy([&] { list->Item(Variant("Count"))->setValue(4); }).number, 438);
    EXPECT_EQ(raisedBy([&] { list->Item(Variant("Font"))->setValue(QStringLiteral("Arial")); }).number, 13);
    // None of the failed writes reached the host: Small keeps the 5 set above and Flag stays
    // false.
    EXPECT_EQ(host.Small(), 5);
    EXPECT_FALSE(host.Flag());

    // A property the host does not have is never added to it.
    const auto stray = makeCom<Property>();
    stray->SetName(QStringLiteral("Missing"));
    stray->SetHostObj(&host);
    // A name the host lacks raises 438 on write.
    EXPECT_EQ(raisedBy([&] { stray->setValue(1); }).number, 438);
    EXPECT_TRUE(host.dynamicPropertyNames().isEmpty());
}

TEST(Property, AHostThatIsGoneIsNeverReached)
{
    auto host = std::make_unique<ReflectedHost>();
    const auto list = reflected(*host);
    const PropertyPtr caption = list->Item(Variant("Caption"));
    EXPECT_EQ(caption->HostObj(), host.get());
    // Destroys the host while the Property still refers to it.
    host.reset();

    for (const auto& [source, call] :
         {std::pair<const char*, std::function<void()>>{"Property:Value Property Get", [&] { caption->Value(); }},
          {"Property:Value Property Let", [&] { caption->setValue(QStringLiteral("x")); }},
          {"Property:HostObj Property Get", [&] { caption->HostObj(); }}}) {
        // Each call raises the library error with its own source text, HostObj included, and does
        // not reach the destroyed host.
        const auto e = raisedBy(call);
        EXPECT_EQ(e.number, kLibraryError) << source;
        EXPECT_EQ(e.source, QString::fromLatin1(source));
    }

    // Without any host the calls have no object to go to.
    const auto lone = makeCom<Property>();
    lone->SetName(QStringLiteral("Caption"));
    EXPECT_EQ(lone->HostObj(), nullptr);
    // No host at all gives 91, not the library error used for a destroyed host.
    EXPECT_EQ(raisedBy([&] { lone->Value(); }).number, 91);
}
