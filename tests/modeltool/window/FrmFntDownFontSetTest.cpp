/*
 * Exercises the font set window's font list: adding one font per rotation under free letters, the
 * memory and letter checks that refuse a font, deleting selected rows, storing and loading set
 * files, the properties popup and the code lists built for a download. Each test works on
 * MyCommon::CurFontSet, the set the window's list mirrors. It compares the list's columns (name,
 * letter, rotation, size, memory, range) and the letter combo boxes with that set. The fixture's
 * fake message boxes record T-prefixed texts, and answerPrintFile supplies the path the file
 * dialog returns.
 */
#include "FontSetFixture.h"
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

TEST_F(FontSetTest, PropertiesShowsTheSelectedFontAndAPressOnTheTabsClosesIt)
{
    // The window is filled by hand here: two fonts with one character each go into the set, each
    // with a row naming it, without addFont.
    TestWindow window;
    for (const char* name : {"Sans", "Mono"}) {
        CChrCollection font;
        font.setFontname(QString::fromLatin1(name));
        font.AddItem(0, 0, 65, 65);
        // The letter is 'a' plus the set's current count, so the fonts get a and b.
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
    // A click at 5,5 on the tab bar closes the popup, so current() is null afterwards.
    QTest::mouseClick(window.SSTab1->tabBar(), Qt::LeftButton, Qt::NoModifier, QPoint(5, 5));
    EXPECT_EQ(FrmFntProperties::current(), nullptr);
    window.close();
}

TEST_F(FontSetTest, AddFontAddsOneFontPerTickedRotationEachUnderItsOwnLetter)
{
    auto window = fontSetWindow();
    // With both rotation boxes ticked, addFont makes two fonts: a at rotation 0 and b at rotation
    // 1, with range index 4, the second holding 10 characters.
    addFont(*window, 4, true, true);

    const QTreeWidget* list = window->ViewFonts;
    ASSERT_EQ(list->topLevelItemCount(), 2);
    EXPECT_EQ(column(list, 1), (QStringList{"a", "b"}));
    EXPECT_EQ(column(list, 2), (QStringList{"0°/180°", "90°/270°"}));
    EXPECT_EQ(column(list, 0), (QStringList{window->LstFnt->currentText(), window->LstFnt->currentText()}));
    // The size column joins the chosen size and unit with a space.
    EXPECT_EQ(column(list, 3).first(), window->LstSize->currentText() + QStringLiteral(" ") + window->cmbUnit->currentText());
    EXPECT_EQ(column(list, 5).first(), window->cmbRange->itemText(4));
    CFntCollection& set = MyCommon::CurFontSet();
    ASSERT_EQ(set.Count(), 2);
    EXPECT_EQ(set.Item(1)->FontRotation(), 0);
    EXPECT_EQ(set.Item(2)->FontRotation(), 1);
    EXPECT_EQ(set.Item(2)->Count(), 10);
    // The turned font takes as many bytes as its glyphs' columns need, so the two figures differ; each row shows
    // its own and the sum adds them.
    const double a = set.Item(1)->ReqMemory();
    const double b = set.Item(2)->ReqMemory();
    EXPECT_GT(a, 6.0);
    EXPECT_EQ(column(list, 4).first(), QString::number(a, 'f', 3) + QStringLiteral("K"));
    EXPECT_DOUBLE_EQ(window->RequiredMemoryKB, a + b);
    EXPECT_EQ(window->lbReqMemSum->text(), QString::number(a + b, 'f', 3) + QStringLiteral("K"));
    // Letters a and b leave the lists, so the first combo starts at c and shows it, while the
    // second shows d.
    EXPECT_TRUE(letters(window->CmbGF[0]).startsWith(QStringLiteral("cdef")));
    EXPECT_EQ(window->CmbGF[0]->currentText(), QStringLiteral("c"));
    EXPECT_EQ(window->CmbGF[1]->currentText(), QStringLiteral("d"));
    for (QWidget* button : {static_cast<QWidget*>(window->BtDel), static_cast<QWidget*>(window->btStore),
                            static_cast<QWidget*>(window->BtDownload), static_cast<QWidget*>(window->ViewFonts)})
        EXPECT_TRUE(button->isEnabled()) << button->objectName().toStdString();
    EXPECT_TRUE(boxes.shown.empty());
}

TEST_F(FontSetTest, AFontMustFitTheFreeMemoryLeftAndItsLetterMustBeFree)
{
    auto window = fontSetWindow();
    addFont(*window);
    const double need = MyCommon::CurFontSet().Item(1)->ReqMemory();
    // A second font of the same size needs what the estimate gives and 6 KB; a budget of exactly the sum is
    // enough.
    double kb = 0;
    bool measured = false;
    // The estimate for the current selection comes back in kb, and measured says whether the face
    // could be measured.
    window->EstimateFontMemory(1, kb, measured);
    ASSERT_TRUE(measured);
    const double second = kb + 6.0;
    struct Case {
        double free;
        bool accepted;
    };
    // A budget 0.001 KB short is refused with T1014 and leaves letters, count and requirement as
    // they were; the exact sum is accepted, takes the first letter off the list and doubles the
    // requirement.
    for (const Case& c : {Case{second + need - 0.001, false}, Case{second + need, true}}) {
        SCOPED_TRACE(c.free);
        window->FreeMemoryKB = c.free;
        boxes.shown.clear();
        const QString before = letters(window->CmbGF[0]);
        addFont(*window);
        EXPECT_EQ(MyCommon::CurFontSet().Count(), c.accepted ? 2 : 1);
        EXPECT_EQ(window->ViewFonts->topLevelItemCount(), c.accepted ? 2 : 1);
        EXPECT_EQ(letters(window->CmbGF[0]), c.accepted ? before.mid(1) : before);
        EXPECT_NEAR(window->RequiredMemoryKB, c.accepted ? 2 * need : need, 1e-9);
        EXPECT_EQ(boxes.texts(), c.accepted ? QStringList{} : QStringList{"T1014"});
    }

    // A letter the set holds already (the lists refilled, as after a broken-off download) is refused.
    window->FreeMemoryKB = 250;
    boxes.shown.clear();
    // Renaming the first letter entry to a, which the set already holds, makes addFont refuse with
    // T1012.
    Ctl::setListIndex(window->CmbGF[0], 0);
    window->CmbGF[0]->setItemText(0, QStringLiteral("a"));
    addFont(*window);
    EXPECT_EQ(boxes.texts(), QStringList{"T1012"});
    EXPECT_EQ(MyCommon::CurFontSet().Count(), 2);

    // A face whose cell at this size is taller than the renderer can draw cannot be measured.
    Ctl::setText(window->LstFnt, QStringLiteral("DejaVu Math TeX Gyre"));
    // Size index 19 of this face can't be measured: T1013 appears and nothing is added.
    Ctl::setListIndex(window->LstSize, 19);
    boxes.shown.clear();
    // Index 1 is picked so the renamed a entry is not the letter in use.
    Ctl::setListIndex(window->CmbGF[0], 1);
    addFont(*window);
    EXPECT_EQ(boxes.texts(), QStringList{"T1013"});
    EXPECT_EQ(MyCommon::CurFontSet().Count(), 2);
    EXPECT_EQ(window->ViewFonts->topLevelItemCount(), 2);
}

TEST_F(FontSetTest, DeleteTakesTheSelectedFontsOutAndFreesTheirLetters)
{
    auto window = fontSetWindow();
    // Five fonts take the letters a through e.
    for (int i = 0; i < 5; ++i)
        addFont(*window);
    const double each = MyCommon::CurFontSet().Item(1)->ReqMemory();
    window->ViewFonts->clearSelection();
    window->ViewFonts->topLevelItem(1)->setSelected(true);
    window->ViewFonts->topLevelItem(3)->setSelected(true);
    int key = 46;
    // Rows 1 and 3 (letters b and d) are selected, and key code 46 goes to the list's key handler.
    window->ViewFonts_KeyDown(key, 0);

    EXPECT_EQ(column(window->ViewFonts, 1), (QStringList{"a", "c", "e"}));
    CFntCollection& set = MyCommon::CurFontSet();
    ASSERT_EQ(set.Count(), 3);
    EXPECT_EQ(set.Item(2)->DeviceFontName(), QStringLiteral("c"));
    // a, c and e remain; the freed letters go back at the end of the list after z, d before b, in
    // both combos.
    EXPECT_TRUE(letters(window->CmbGF[0]).endsWith(QStringLiteral("zdb")));
    EXPECT_EQ(letters(window->CmbGF[0]), letters(window->CmbGF[1]));
    EXPECT_NEAR(window->RequiredMemoryKB, 3 * each, 1e-9);

    window->ViewFonts->selectAll();
    Ctl::click(window->BtDel);
    EXPECT_EQ(set.Count(), 0);
    EXPECT_FALSE(window->BtDownload->isEnabled());
    EXPECT_FALSE(window->ViewFonts->isEnabled());
    EXPECT_TRUE(window->btSelect->isEnabled());
    // With the set empty, all 26 letters are back and only selection stays possible.
    EXPECT_EQ(window->CmbGF[0]->count(), 26);
}

TEST_F(FontSetTest, StoreAndLoadGiveTheSameSetAndABadFileChangesNothing)
{
    auto window = fontSetWindow();
    addFont(*window, 4, true, true);
    const double a = MyCommon::CurFontSet().Item(1)->ReqMemory();
    const double b = MyCommon::CurFontSet().Item(2)->ReqMemory();
    const QString path = folder.filePath(QStringLiteral("two.zfs"));
    Offer offer;
    answerPrintFile(*window, path, &offer);
    Ctl::click(window->btStore);
    // The save dialog is offered the Font Sets folder and the name FontSet0.zfs; after the store
    // the counter is 1.
    EXPECT_EQ(offer.folder, QDir(folder.path()).filePath(QStringLiteral("Font Sets")));
    EXPECT_EQ(offer.name, QStringLiteral("FontSet0.zfs"));
    EXPECT_EQ(window->FontSetCounter, 1);
    ASSERT_TRUE(QFileInfo::exists(path));

    // A store that cannot be written is reported and not counted.
    answerPrintFile(*window, folder.filePath(QStringLiteral("no folder/three.zfs")));
    Ctl::click(window->btStore);
    ASSERT_EQ(boxes.shown.size(), 1u);
    EXPECT_TRUE(boxes.shown[0].text.startsWith(QStringLiteral("75  "))) << boxes.shown[0].text.toStdString();
    EXPECT_EQ(window->FontSetCounter, 1);
    boxes.shown.clear();

    // Loaded into a window whose set has other fonts.
    window->ViewFonts->selectAll();
    Ctl::click(window->BtDel);
    for (int i = 0; i < 3; ++i)
        addFont(*window);
    answerPrintFile(*window, path);
    // Loading replaces the three fonts added just before with the stored a and b, so c onward are
    // free again and the requirement is a plus b.
    Ctl::click(window->btLoad);
    const QTreeWidget* list = window->ViewFonts;
    EXPECT_EQ(column(list, 1), (QStringList{"a", "b"}));
    EXPECT_EQ(column(list, 2), (QStringList{"0°/180°", "90°/270°"}));
    const int32_t height = MyCommon::CurFontSet().Item(1)->FontHeight();
    // After a load, the size column shows the font height with text T1134, the memory column is
    // not fixed to three decimals, and the range column reads T1144.
    EXPECT_EQ(column(list, 3).first(), QString::number(height) + QStringLiteral(" T1134"));
    EXPECT_EQ(column(list, 4).first(), QString::number(a) + QStringLiteral("K"));
    EXPECT_EQ(column(list, 5).first(), QStringLiteral("T1144"));
    EXPECT_EQ(letters(window->CmbGF[0]), QStringLiteral("cdefghijklmnopqrstuvwxyz"));
    EXPECT_DOUBLE_EQ(window->RequiredMemoryKB, a + b);
    EXPECT_TRUE(window->BtDownload->isEnabled());

    // A damaged file is refused whole: the set and the list stay.
    const QString bad = folder.filePath(QStringLiteral("bad.zfs"));
    QFile file(bad);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // The file stops after the first font's name, so the load is refused with T1030 and leaves
    // list, set and letters unchanged.
    file.write("<FontsCount>1\r\n<Font>Sans\r\n");
    file.close();
    answerPrintFile(*window, bad);
    Ctl::click(window->btLoad);
    EXPECT_EQ(boxes.texts(), QStringList{"T1030"});
    EXPECT_EQ(column(list, 1), (QStringList{"a", "b"}));
    EXPECT_EQ(MyCommon::CurFontSet().Count(), 2);
    EXPECT_EQ(letters(window->CmbGF[0]), QStringLiteral("cdefghijklmnopqrstuvwxyz"));
}

TEST_F(FontSetTest, CodeListsComeFromTheCharactersElseFromTheFontsOwnTable)
{
    FontSetWindow window;
    CChrCollection chosen;
    chosen.AddItem(0, 0, 65, 0x41);
    chosen.AddItem(0, 0, 200, 0x20AC);
    CChrCollection whole;
    whole.setFontCodes(QList<int32_t>(224, 0x42));
    MyCommon::CurFontSet().AddItem(QStringLiteral("a"), chosen);
    MyCommon::CurFontSet().AddItem(QStringLiteral("b"), whole);

    // Each code is packed as (third AddItem value << 16) | code: 65 and 0x41 give 0x410041, and
    // 200 and 0x20AC give 0xC820AC.
    window.BuildCodeList(1);
    EXPECT_EQ(window.CodeList, (QList<int32_t>{(65 << 16) | 0x41, (200 << 16) | 0x20AC}));
    // A font without characters uses its own table of 224 codes, paired with positions 32 through
    // 255, so the first is (32 << 16) | 0x42 and the last (255 << 16) | 0x42.
    window.BuildCodeList(2);
    ASSERT_EQ(window.CodeList.size(), 224);
    EXPECT_EQ(window.CodeList.first(), (32 << 16) | 0x42);
    EXPECT_EQ(window.CodeList.last(), (255 << 16) | 0x42);
}
