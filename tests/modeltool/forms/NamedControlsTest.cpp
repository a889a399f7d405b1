/*
 * Tests NamedControls, which records widgets under a name with an optional index and an optional
 * numeric caption id, then sets their captions from a text function or visits their ids in the
 * order they were added. SetUp registers five widgets: two with ids, one sharing a name but
 * without id, one whose id has no text, and one with a non-numeric "Tag" property and no id. The
 * text function throws ComError 326 for id 20, and applyCaptions must keep the designed caption
 * there instead of failing.
 */
#include "modeltool/forms/Ctl.h"
#include "modeltool/forms/NamedControls.h"
#include "platform/base/ComError.h"
#include "support/TestApplication.h"

#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <gtest/gtest.h>

#include <vector>

namespace {

class NamedControlsTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { TestApplication::ensure(); }

    void SetUp() override
    {
        controls.add(&first, QStringLiteral("Label1"), 0, 10);
        // Same name as first but index 1 and no id, so its caption is never replaced.
        controls.add(&untagged, QStringLiteral("Label1"), 1);
        controls.add(&missing, QStringLiteral("btMissing"), -1, 20);
        controls.add(&last, QStringLiteral("chkLast"), -1, 30);
        notNumber.setProperty("Tag", QStringLiteral("x"));
        // Added without an id; its "Tag" of "x" is not a number, and the test expects its caption
        // to stay.
        controls.add(&notNumber, QStringLiteral("lbOther"));
    }

    // Texts "T<id>"; id 20 is missing from the language.
    static QString text(int32_t id)
    {
        if (id == 20)
            throw ComError(326, QStringLiteral("test"), QStringLiteral("Resource not found"));
        return QStringLiteral("T%1").arg(id);
    }

    QLabel first{QStringLiteral("one")}, untagged{QStringLiteral("two")}, notNumber{QStringLiteral("other")};
    QPushButton missing{QStringLiteral("designed")};
    QCheckBox last{QStringLiteral("last")};
    NamedControls controls;
};

} // namespace

TEST_F(NamedControlsTest, CaptionsComeFromTheTagsAndAMissingTextKeepsTheCaption)
{
    // Traced: ids 10 and 30 give "T10" and "T30", id 20 throws and leaves "designed", and the two
    // widgets without ids keep their text.
    controls.applyCaptions(&NamedControlsTest::text);
    EXPECT_EQ(first.text(), QStringLiteral("T10"));
    EXPECT_EQ(untagged.text(), QStringLiteral("two"));
    EXPECT_EQ(missing.text(), QStringLiteral("designed"));
    EXPECT_EQ(last.text(), QStringLiteral("T30"));
    EXPECT_EQ(notNumber.text(), QStringLiteral("other"));

    // The controls excepted keep theirs; so do widgets named elsewhere whose text is missing.
    first.setText(QStringLiteral("one"));
    // The second argument lists widgets to skip, so first keeps "one" while last becomes "U30".
    controls.applyCaptions([](int32_t id) { return QStringLiteral("U%1").arg(id); }, {&first});
    EXPECT_EQ(first.text(), QStringLiteral("one"));
    EXPECT_EQ(last.text(), QStringLiteral("U30"));
    // The static form works on the widgets it is given: first gets "T10", and missing keeps the
    // "U20" set just before because id 20 throws again.
    NamedControls::applyCaptions({&first, &missing}, &NamedControlsTest::text);
    EXPECT_EQ(first.text(), QStringLiteral("T10"));
    EXPECT_EQ(missing.text(), QStringLiteral("U20"));
}

TEST_F(NamedControlsTest, EachCaptionInNamingOrderUntilTheCallerStops)
{
    std::vector<int32_t> ids;
    // Returns true when the callback never stops it; only the three widgets with ids are visited,
    // in the order they were added.
    EXPECT_TRUE(controls.forEachCaption([&](QWidget*, int32_t id) {
        ids.push_back(id);
        return true;
    }));
    EXPECT_EQ(ids, (std::vector<int32_t>{10, 20, 30}));

    ids.clear();
    // The callback returns false at missing, so the walk ends there and returns false, and id 30
    // is never seen.
    EXPECT_FALSE(controls.forEachCaption([&](QWidget* control, int32_t id) {
        ids.push_back(id);
        return control != &missing;
    }));
    EXPECT_EQ(ids, (std::vector<int32_t>{10, 20}));
}
