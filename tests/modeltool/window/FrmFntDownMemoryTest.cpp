/*
 * Checks the memory figures on the FrmFntDown setup page against a simulated printer that answers
 * the UV identity query and the UM memory query. The UM reply gives the total, then a size and
 * count for layouts, images, fonts and any Asian font. The window turns these into a listing in
 * Text1, the free figure in Label12(0), the used figure in Label14, and the extra-memory and
 * cartridge boxes. With no answering printer (FILE: or no UV reply), FreeMemoryKB becomes an
 * estimate that is marked yellow and that the boxes raise or lower.
 */
#include "CommandsFixture.h"

#include <QApplication>

namespace {

using MemoryTest = SetupTest;

// The free and used labels turn this colour when their figure is an estimate rather than read
// back.
const QColor Yellow(255, 255, 0);

QColor background(const QLabel* label) { return label->palette().color(QPalette::Window); }
// A read-back figure keeps the application's button colour.
QColor buttonFace() { return QApplication::palette().color(QPalette::Button); }

// 2 layouts in 12 KB, no images, 3 fonts in 150 KB.
QByteArray memoryReply(const char* total, const char* tail = "")
{
    // The tail appends further fields; ",C805" adds one Asian font of 805 KB.
    return QByteArray("UM,") + total + "KB,12.2,0,0,150,3,0" + tail;
}

} // namespace

TEST_F(MemoryTest, ChoosingTheFontPortSwitchesBetweenReadBackAndEstimate)
{
    // The identity reply lets start-up treat COM1 as an answering printer.
    printer.setReply("UV", "5-318641-01,6.20");
    printer.setReply("UM", memoryReply("2250"));
    // COM3 is held, for the spooled mark checked further down.
    makeHeld(QStringLiteral("COM3"));
    // Start-up chooses COM1 and keeps the figures the printer gave.
    auto window = setupWindow();
    EXPECT_EQ(window->Text1->toPlainText(), QStringLiteral("Layouts:     2  Used mem. 012K\n"
                                                          "Images:      0  Used mem. 000K\n"
                                                          "Fonts:       3  Used mem. 0150K\n"
                                                          "Asian font:  0  Used mem. 000K\n"));
    // Free is the total minus the used sizes: 2250 - (12 + 150) = 2088, and used 162 is padded to
    // " 162K".
    EXPECT_EQ(window->Label12[0]->text(), QStringLiteral("2088K"));
    EXPECT_EQ(window->Label14->text(), QStringLiteral(" 162K"));
    EXPECT_EQ(window->Label15->text(), QString());
    EXPECT_EQ(window->FreeMemoryKB, 2088);
    EXPECT_EQ(background(window->Label12[0]), buttonFace());
    EXPECT_EQ(background(window->Label14), buttonFace());
    EXPECT_EQ(Globals::PrinterIdent, QStringLiteral("5-318641-01,6.20"));
    EXPECT_EQ(window->LbTgPort->text(), QStringLiteral("COM1:"));
    EXPECT_TRUE(window->btGet->isEnabled());
    EXPECT_TRUE(window->ChkMem->isChecked()); // 2250 KB: extra memory, no cartridge
    EXPECT_FALSE(window->ChkMemCart->isChecked());
    EXPECT_FALSE(window->ChkMem->isEnabled());
    EXPECT_FALSE(window->ChkMemCart->isEnabled());
    EXPECT_TRUE(Globals::ExtraMemory);

    // The print file: nothing to print or delete, figures kept as an estimate.
    Ctl::setText(window->cmbFontPort, QStringLiteral("FILE:"));
    for (QPushButton* b : {window->btLbFonts, window->btLbImages, window->btLbLayouts, window->btLbTest,
                           window->btDelFonts, window->btDelImages, window->btDelLayouts, window->btGet})
        EXPECT_FALSE(b->isEnabled()) << b->objectName().toStdString();
    EXPECT_TRUE(window->ChkMem->isEnabled());
    EXPECT_TRUE(window->ChkMemCart->isEnabled());
    EXPECT_TRUE(window->cmbTgPrinter->isEnabled());
    // The listing gives way to the no-connection text.
    EXPECT_EQ(window->Text1->toPlainText(), QStringLiteral("NO CONNECTION"));
    EXPECT_EQ(window->Label12[0]->text(), QStringLiteral("2088K"));
    // The figure stays 2088 but turns yellow, since it is now an estimate.
    EXPECT_EQ(background(window->Label12[0]), Yellow);
    EXPECT_EQ(background(window->Label14), Yellow);
    EXPECT_EQ(window->LbTgPort->text(), QStringLiteral("FILE:"));

    // A held serial port: marked on the Font Download page, text 1007.
    Ctl::setText(window->cmbFontPort, QStringLiteral("COM3:"));
    EXPECT_EQ(window->LbTgPort->text(), QStringLiteral("COM3:      (SPOOLED)"));
    // The held port raises text 1007, shown through the fixture's texts as T1007.
    EXPECT_EQ(boxes.texts(), QStringList{"T1007"});

    // A printer that does not identify itself leaves the estimate.
    printer.clearReplies();
    printer.clearReceived();
    Ctl::setText(window->cmbFontPort, QStringLiteral("COM1:"));
    // With no replies, UV is sent twice before the port is given up, and the display stays on the
    // estimate.
    EXPECT_EQ(printer.received(), frame("UV").repeated(2));
    EXPECT_EQ(background(window->Label12[0]), Yellow);
    EXPECT_EQ(window->Text1->toPlainText(), QStringLiteral("NO CONNECTION"));
}

TEST_F(MemoryTest, EachCallerShowsTheReadBackInItsOwnForms)
{
    struct Case {
        const char* name;
        QByteArray reply;
        bool refresh; // Refresh, else the memory display
        bool extraBefore;
        const char* listingTail;
        const char* free;
        const char* used;
        const char* asianName;
        bool extra;
        bool cartridge;
    };
    const Case cases[] = {
        // A box that changes runs its handler, which writes the free figure once more in its own form.
        {"display", memoryReply("2250"), false, true, "Asian font:  0  Used mem. 000K\n", " 2088K", " 162K", "", true,
         false},
        {"refresh", memoryReply("2250"), true, false, "Asian font:  0  Used mem. 000K\n", "2088K", " 162K", "", true, false},
        // A total the options cannot give leaves the boxes as the user set them.
        {"odd total", memoryReply("1024"), true, false, "Asian font:  0  Used mem. 000K\n", "862K", " 162K", "", false,
         true},
        {"asian, display", memoryReply("1250", ",C805"), false, false, "Asian font:  1  Used mem. 805K\n", " 1088K",
         " 162K", "(Japanese)", false, true},
        {"asian, refresh", memoryReply("1250", ",C805"), true, false, "Asian font:  1  Used mem. 805K\n(Japanese)\n",
         "1088K", " 162K", "(Japanese)", false, true},
    };
    // One window serves every case; each case resets the boxes and Label15 first, so leftovers
    // from the previous case can't pass for results.
    auto window = setupWindow();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        printer.setReply("UM", c.reply);
        Ctl::setValue(window->ChkMem, c.extraBefore);
        Ctl::setValue(window->ChkMemCart, !c.extraBefore);
        window->Label15->setText(QStringLiteral("before"));
        if (c.refresh)
            Ctl::click(window->btGet);
        else
            window->Display_Mem();
        EXPECT_EQ(window->Text1->toPlainText(),
                  QStringLiteral("Layouts:     2  Used mem. 012K\nImages:      0  Used mem. 000K\n"
                                 "Fonts:       3  Used mem. 0150K\n") +
                      QString::fromLatin1(c.listingTail));
        EXPECT_EQ(window->Label12[0]->text(), QString::fromLatin1(c.free));
        EXPECT_EQ(window->Label14->text(), QString::fromLatin1(c.used));
        // Without an Asian font the memory display leaves the name as it was.
        const QString name = QString::fromLatin1(c.asianName);
        EXPECT_EQ(window->Label15->text(), name.isEmpty() && !c.refresh ? QStringLiteral("before") : name);
        EXPECT_EQ(window->ChkMem->isChecked(), c.extra);
        EXPECT_EQ(window->ChkMemCart->isChecked(), c.cartridge);
        // FreeMemoryKB matches the shown figure without its K and padding; " 2088K" gives 2088.
        EXPECT_EQ(window->FreeMemoryKB, window->Label12[0]->text().chopped(1).trimmed().toDouble());
        EXPECT_TRUE(boxes.shown.empty());
    }
}

TEST_F(MemoryTest, NumbersWiderThanTheirPaddingAreWrittenInFull)
{
    // Each memory field pairs a size with a count: "12.2" means 12 KB for 2 layouts, "1234,5" 1234
    // KB for 5 images, and "12345,3" 12345 KB for 3 fonts.
    printer.setReply("UM", "UM,3250KB,1000.1000,1234,5,12345,3,0");
    auto window = setupWindow();
    window->Display_Mem();
    EXPECT_EQ(window->Text1->toPlainText(), QStringLiteral("Layouts:   1000  Used mem. 1000K\n"
                                                          "Images:      5  Used mem. 1234K\n"
                                                          "Fonts:       3  Used mem. 12345K\n"
                                                          "Asian font:  0  Used mem. 000K\n"));
    // Free is 3250 - (1000 + 1234 + 12345) = -11329; the negative figure is written as it is.
    EXPECT_EQ(window->Label12[0]->text(), QStringLiteral("-11329K"));
}

TEST_F(MemoryTest, TheMemoryBoxesKeepTheEstimate)
{
    struct Case {
        const char* name;
        bool cartridgeBox; // else the extra-memory box
        double before;
        bool check;
        double after;
        const char* shown;
    };
    // The cartridge box adds or removes 1000 KB in every case. The extra box adds 2000 KB only
    // when the estimate is below 2000 and removes 2000 KB only when it is above, so exactly 2000
    // stays put. A result of 0.4 shows as 0K.
    const Case cases[] = {
        {"cartridge in", true, 250, true, 1250, "1250K"},
        {"cartridge out below zero", true, 200, false, -800, "-800K"},
        {"extra out at exactly 2000", false, 2000, false, 2000, "2000K"},
        {"extra in at 1999", false, 1999, true, 3999, "3999K"},
        {"extra in at 2500", false, 2500, true, 2500, "2500K"},
        {"extra out at 2000.4", false, 2000.4, false, 0.4, "0K"},
    };
    // FILE: gives no answering printer, so the boxes change the estimate.
    auto window = setupWindow(QStringLiteral("FILE:"));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QCheckBox* box = c.cartridgeBox ? window->ChkMemCart : window->ChkMem;
        box->setChecked(!c.check); // as the user left it, without running its handler
        window->FreeMemoryKB = c.before;
        // Flipping the box runs its handler, starting from the "before" figure just set.
        Ctl::setValue(box, c.check);
        EXPECT_NEAR(window->FreeMemoryKB, c.after, 1e-9);
        EXPECT_EQ(window->Label12[0]->text(), QString::fromLatin1(c.shown));
        // Each box also records its option in the matching global.
        EXPECT_EQ(c.cartridgeBox ? Globals::CartridgeMemory : Globals::ExtraMemory, c.check);
    }

    // The estimate display of the options: extra memory only, 2250 KB free.
    Ctl::setValue(window->ChkMemCart, false);
    Ctl::setValue(window->ChkMem, true);
    window->FreeMemoryKB = 2250;
    window->Display_Mem();
    EXPECT_EQ(window->Text1->toPlainText(), QStringLiteral("NO CONNECTION"));
    EXPECT_EQ(window->Label12[0]->text(), QStringLiteral("2250K"));
    // With no connection the used figure is 0K and the free figure is the estimate unchanged.
    EXPECT_EQ(window->Label14->text(), QStringLiteral("0K"));

    // A printer that answers keeps its own figure: the cartridge box only records the option.
    auto online = setupWindow();
    online->FreeMemoryKB = 100;
    Ctl::setValue(online->ChkMemCart, true);
    // The cartridge adds nothing to a figure the printer reported.
    EXPECT_EQ(online->FreeMemoryKB, 100);
    EXPECT_TRUE(Globals::CartridgeMemory);
}

TEST_F(MemoryTest, RefreshWithoutASerialPortOnlyAsksForOne)
{
    auto window = setupWindow(QStringLiteral("FILE:"));
    // With FILE: chosen there is no serial port to query: the refresh only shows a message and
    // sends nothing.
    Ctl::click(window->btGet);
    ASSERT_EQ(boxes.shown.size(), 1u);
    EXPECT_EQ(boxes.shown[0].text, QStringLiteral("Choose COM port from Font Download Port list"));
    EXPECT_EQ(boxes.shown[0].style, 48);
    EXPECT_TRUE(printer.received().isEmpty());
    // The refused refresh leaves every button enabled.
    for (QPushButton* b : {window->btGet, window->btLbFonts, window->btLbImages, window->btLbLayouts, window->btLbTest})
        EXPECT_TRUE(b->isEnabled()) << b->objectName().toStdString();
}

TEST_F(MemoryTest, TheFirmwarePortIdentifiesThePrinterOrLetsTheUserChoose)
{
    // LPT1 is held, so it heads the firmware list and is chosen at start.
    makeHeld(QStringLiteral("LPT1"));
    auto window = setupWindow();
    ASSERT_EQ(window->cmbFmwPort->currentText(), QStringLiteral("LPT1:"));

    printer.setReply("UV", "5-318642-01,6.20");
    // Choosing COM1 sends UV, and the reply fills the identity and dpi globals.
    Ctl::setText(window->cmbFmwPort, QStringLiteral("COM1:"));
    EXPECT_EQ(printer.received(), frame("UV"));
    EXPECT_EQ(Globals::PrinterIdent, QStringLiteral("5-318642-01,6.20"));
    EXPECT_EQ(Globals::PrinterDpi, 300);
    // An identified printer locks the printer type list.
    EXPECT_FALSE(window->cmbTgPrinter->isEnabled());

    // Set beforehand, so the next step shows that LPT1 clears it.
    Globals::OldFirmware = 1;
    printer.clearReceived();
    Ctl::setText(window->cmbFmwPort, QStringLiteral("LPT1:"));
    // LPT1 isn't queried: no UV goes out, the printer type list opens to the user, and the last
    // identity stays.
    EXPECT_TRUE(printer.received().isEmpty());
    EXPECT_EQ(Globals::OldFirmware, 0);
    EXPECT_TRUE(window->cmbTgPrinter->isEnabled());
    EXPECT_EQ(Globals::PrinterIdent, QStringLiteral("5-318642-01,6.20"));
}

TEST_F(MemoryTest, TheCartridgeReadBackSetsOnlyTheBoxes)
{
    auto window = setupWindow();
    printer.setReply("UM", memoryReply("1250"));
    Ctl::setText(window->Text1, QStringLiteral("kept"));
    // Request_Cart_Mem sends UM and sets only the boxes from the total (1250 here gives the
    // cartridge), leaving Text1 as it was.
    window->Request_Cart_Mem();
    EXPECT_EQ(printer.received(), frame("UM"));
    EXPECT_FALSE(window->ChkMem->isChecked());
    EXPECT_TRUE(window->ChkMemCart->isChecked());
    EXPECT_FALSE(window->ChkMemCart->isEnabled());
    EXPECT_EQ(window->Text1->toPlainText(), QStringLiteral("kept"));
    EXPECT_TRUE(Globals::CartridgeMemory);

    // With no reply, Text1 shows the no-connection text and the cartridge box is left for the user
    // to set.
    printer.clearReplies();
    window->Request_Cart_Mem();
    EXPECT_EQ(window->Text1->toPlainText(), QStringLiteral("NO CONNECTION"));
    EXPECT_TRUE(window->ChkMemCart->isEnabled());
}

TEST_F(MemoryTest, AFreshStartShowsTheBaseMemoryFree)
{
    auto window = setupWindow(QStringLiteral("FILE:"));
    // With nothing connected and neither box checked, the base memory of 250 KB is free, nothing
    // is used, and the printer list starts on its first entry.
    EXPECT_EQ(window->Label12[0]->text(), QStringLiteral("250K"));
    EXPECT_EQ(window->Label14->text(), QStringLiteral("0K"));
    EXPECT_EQ(window->Label15->text(), QString());
    EXPECT_EQ(window->FreeMemoryKB, 250);
    EXPECT_EQ(window->cmbTgPrinter->currentIndex(), 0);
}
