#include "MainWindowFixture.h"
#include "modeltool/fonts/CChrCollection.h"
#include "modeltool/fonts/CFntCollection.h"
#include "modeltool/fonts/FontObjects.h"
#include "modeltool/fonts/FrmFntProperties.h"

#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <QTextEdit>
#include <QTreeWidget>

using FontSetTest = MainWindowTest;

TEST_F(FontSetTest, PropertiesShowsTheSelectedFontAndAPressOnTheTabsClosesIt)
{
    TestWindow window;
    for (const char* name : {"Sans", "Mono"}) {
        CChrCollection font;
        font.setFontname(QString::fromLatin1(name));
        font.AddItem(0, 0, 65, 65);
        MyCommon::CurFontSet().AddItem(QString(QChar(u'a' + MyCommon::CurFontSet().Count())), font);
        auto* row = new QTreeWidgetItem(window.ViewFonts);
        row->setText(0, QString::fromLatin1(name));
    }
    window.show();
    window.ViewFonts->setCurrentItem(window.ViewFonts->topLevelItem(1));

    Ctl::click(window.btProperties);
    FrmFntProperties* popup = FrmFntProperties::current();
    ASSERT_NE(popup, nullptr);
    EXPECT_TRUE(popup->Text1->toPlainText().contains(QStringLiteral("Mono")));
    QTest::mouseClick(window.SSTab1->tabBar(), Qt::LeftButton, Qt::NoModifier, QPoint(5, 5));
    EXPECT_EQ(FrmFntProperties::current(), nullptr);
    window.close();
}
