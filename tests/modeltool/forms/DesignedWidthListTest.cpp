/*
 * Checks that DesignedWidthList, built with a count of characters, reports the same size hints as
 * a plain QComboBox set to AdjustToMinimumContentsLengthWithIcon with that count, for editable and
 * fixed lists, other fonts, and an entry far wider than the count. It also checks that the list's
 * pop-up view is not created by sizing and appears only when first opened.
 */
#include "modeltool/forms/DesignedWidthList.h"
#include "support/TestApplication.h"

#include <QFont>
#include <QListView>
#include <gtest/gtest.h>

namespace {

class DesignedWidthListTest : public ::testing::Test {
protected:
    void SetUp() override { TestApplication::ensure(); }
};

} // namespace

TEST_F(DesignedWidthListTest, SizedAsQtsMinimumContentsPolicyWhateverTheEntries)
{
    struct Case {
        int characters;
        bool editable;
        // Cases with 0 keep the default font, so only sizes 20 and 7 change it.
        int pointSize; // 0: the application's font
    };
    for (const Case& c : {Case{8, false, 0}, Case{8, true, 0}, Case{1, false, 0}, Case{24, false, 0},
                          Case{12, true, 20}, Case{5, false, 7}}) {
        SCOPED_TRACE(testing::Message() << c.characters << (c.editable ? " editable " : " ") << c.pointSize);
        QComboBox reference;
        reference.setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
        reference.setMinimumContentsLength(c.characters);
        DesignedWidthList list(c.characters);
        // Both boxes get the same editability, font and over-long entry, so only their sizing can
        // make the hints differ.
        for (QComboBox* box : {&reference, static_cast<QComboBox*>(&list)}) {
            box->setEditable(c.editable);
            if (c.pointSize > 0) {
                QFont font = box->font();
                font.setPointSize(c.pointSize);
                box->setFont(font);
            }
            box->addItem(QStringLiteral("An entry far longer than the list's designed width of characters"));
        }
        EXPECT_EQ(list.sizeHint(), reference.sizeHint());
        EXPECT_EQ(list.minimumSizeHint(), reference.minimumSizeHint());
        EXPECT_EQ(list.minimumContentsLength(), c.characters);
    }
}

TEST_F(DesignedWidthListTest, PopUpIsBuiltWhenFirstOpened)
{
    DesignedWidthList list(8);
    list.addItems({QStringLiteral("COM1"), QStringLiteral("LPT1")});
    (void)list.sizeHint();
    // Computing the size hint creates no QListView child, yet the model already holds both
    // entries.
    EXPECT_EQ(list.findChild<QListView*>(), nullptr);
    EXPECT_EQ(list.view()->model()->rowCount(), 2);
    // The list is shown first so that showPopup can open its view.
    list.show();
    list.showPopup();
    EXPECT_TRUE(list.view()->isVisible());
    list.hidePopup();
}
