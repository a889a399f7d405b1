#include "modeltool/common/QuietList.h"
#include "support/TestApplication.h"

#include <QComboBox>
#include <QLineEdit>
#include <QSignalSpy>
#include <gtest/gtest.h>

TEST(QuietList, FillsAndAppendsWithoutSignalsKeepingSelectionAndTypedText)
{
    TestApplication::ensure();
    QComboBox list;
    QSignalSpy changed(&list, &QComboBox::currentIndexChanged);
    QuietList::fill(&list, {{QStringLiteral("a"), 1}, {QStringLiteral("b"), 2}});
    EXPECT_EQ(list.count(), 2);
    EXPECT_EQ(list.itemData(1).toInt(), 2);
    EXPECT_EQ(list.currentIndex(), -1);

    // An empty list would select its first new entry; a selection stays where it was.
    QComboBox empty;
    QuietList::append(&empty, {QStringLiteral("x")});
    EXPECT_EQ(empty.currentIndex(), -1);
    list.setCurrentIndex(1);
    changed.clear();
    QuietList::append(&list, {QStringLiteral("c"), QStringLiteral("d")});
    EXPECT_EQ(list.count(), 4);
    EXPECT_EQ(list.currentIndex(), 1);
    EXPECT_EQ(changed.count(), 0);

    // An editable list keeps what was typed, also with no entry selected.
    QComboBox editable;
    editable.setEditable(true);
    QSignalSpy edited(editable.lineEdit(), &QLineEdit::textChanged);
    QuietList::fill(&editable, {});
    editable.lineEdit()->setText(QStringLiteral("typed"));
    edited.clear();
    QuietList::append(&editable, {QStringLiteral("first"), QStringLiteral("second")});
    EXPECT_EQ(editable.currentIndex(), -1);
    EXPECT_EQ(editable.lineEdit()->text(), QStringLiteral("typed"));

    editable.lineEdit()->setText(QStringLiteral("other"));
    edited.clear();
    QuietList::restoreTyped(&editable, QStringLiteral("typed"));
    EXPECT_EQ(editable.lineEdit()->text(), QStringLiteral("typed"));
    EXPECT_EQ(edited.count(), 0);
    QuietList::restoreTyped(&list, QStringLiteral("ignored")); // a list without a box: nothing to put back
    EXPECT_EQ(list.currentIndex(), 1);
}
