/*
 * Tests the font download window as designed and as wired. It checks each named control's widget
 * kind, page, caption id, caption and starting state, the initial list contents and values, and
 * that every control event reaches its own handler. It also covers the load and close sequence,
 * the busy guard, the Tab order of each page, and loading the code table. RecordingForm overrides
 * each handler to append its name to a log, plus the index, previous tab, key or button where the
 * handler takes one. A test acts on one control and expects exactly that entry. The
 * designedControls table drives the layout test, and the number of text ids it lists must equal
 * the number of tagged objects in the window.
 */
#include "modeltool/window/FrmFntDown.h"
#include "modeltool/common/MyCommon.h"
#include "modeltool/fonts/CChrCollection.h"
#include "modeltool/fonts/CodePages.h"
#include "modeltool/fonts/FontObjects.h"
#include "modeltool/forms/Ctl.h"
#include "modeltool/window/WindowBusy.h"
#include "platform/base/ComError.h"
#include "support/ComboEntries.h"
#include "support/ErrorCapture.h"
#include "support/TestApplication.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QCursor>
#include <QFileDialog>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <QTextEdit>
#include <QTimer>
#include <QTreeWidget>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

// A window whose handlers write their names into a log, so the test sees which handler a control reaches.
class RecordingForm : public FrmFntDown {
public:
    using FrmFntDown::CodePageMap;
    using FrmFntDown::LoadCodeTable;
    using FrmFntDown::SetTabStops;
    // One entry per handler call; tests clear it before each action they check.
    std::vector<std::string> log;
    // Copied into Cancel by Form_QueryUnload, so a nonzero value refuses the close.
    int refuseClose = 0;

// Builds an override that logs the handler's name and does none of the window's own work.
#define RECORD(handler)                                                                                                \
    void handler() override                                                                                            \
    {                                                                                                                  \
        log.push_back(#handler);                                                                                       \
    }
// The same for handlers of control arrays, with the index appended, as in ChkGF_Click1.
#define RECORD_INDEX(handler)                                                                                          \
    void handler(int Index) override                                                                                   \
    {                                                                                                                  \
        log.push_back(#handler + std::to_string(Index));                                                               \
    }

    RECORD(Form_Load)
    RECORD(BtClose_Click)
    RECORD(btHelp_Click)
    RECORD(LstFnt_Click)
    RECORD(LstSize_Click)
    RECORD(LstSize_Change)
    RECORD(LstWidth_Click)
    RECORD(LstWidth_Change)
    RECORD(LstStyle_Click)
    RECORD(ChUnderLine_Click)
    RECORD(ChStrKOut_Click)
    RECORD(cmbUnit_Click)
    RECORD(cmbTgPrinter_Click)
    RECORD_INDEX(ChkGF_Click)
    RECORD_INDEX(Option1_Click)
    RECORD_INDEX(CmbGF_Click)
    RECORD(CmbFCodePage_Click)
    RECORD(cmbRange_Click)
    RECORD(TxtText_Change)
    RECORD(BtBrowse_Click)
    RECORD(btSelect_Click)
    RECORD(BtDel_Click)
    RECORD(btProperties_Click)
    RECORD(btStore_Click)
    RECORD(btLoad_Click)
    RECORD(BtDownload_Click)
    RECORD(btCancel_Click)
    RECORD(Timer1_Timer)
    RECORD(btStart_Click)
    RECORD(btGet_Click)
    RECORD(ChkMem_Click)
    RECORD(ChkMemCart_Click)
    RECORD(cmbFontPort_Click)
    RECORD(cmbFmwPort_Click)
    RECORD(btLbFonts_Click)
    RECORD(btLbImages_Click)
    RECORD(btLbLayouts_Click)
    RECORD(btLbTest_Click)
    RECORD(btDelFonts_Click)
    RECORD(btDelImages_Click)
    RECORD(btDelLayouts_Click)
    RECORD(cmbLanguage_Click)
#undef RECORD
#undef RECORD_INDEX

    void SSTab1_Click(int PreviousTab) override
    {
        // Logs the page being left, so a switch from Setup to page 0 gives SSTab1_Click3.
        log.push_back("SSTab1_Click" + std::to_string(PreviousTab));
    }
    void SSTab1_MouseDown(int Button, int, int, int) override
    {
        // Only the button number is logged; a right click gives 2.
        log.push_back("SSTab1_MouseDown" + std::to_string(Button));
    }
    void LstFnt_KeyUp(int& KeyCode, int) override
    {
        // The key code is logged; Delete gives 46.
        log.push_back("LstFnt_KeyUp" + std::to_string(KeyCode));
    }
    // The key filters discard what they see, so no change follows.
    void LstSize_KeyPress(int& KeyAscii) override
    {
        log.push_back("LstSize_KeyPress" + std::to_string(KeyAscii));
        KeyAscii = 0;
    }
    void LstWidth_KeyPress(int& KeyAscii) override
    {
        log.push_back("LstWidth_KeyPress" + std::to_string(KeyAscii));
        KeyAscii = 0;
    }
    void ViewFonts_KeyDown(int& KeyCode, int) override
    {
        log.push_back("ViewFonts_KeyDown" + std::to_string(KeyCode));
    }
    void Form_QueryUnload(int& Cancel, int UnloadMode) override
    {
        // The unload mode is logged so tests can tell how the close came; close() gives 1.
        log.push_back("Form_QueryUnload" + std::to_string(UnloadMode));
        Cancel = refuseClose;
    }
    void Form_Unload(int&) override
    {
        log.push_back("Form_Unload");
    }
};

class FrmFntDownTest : public ::testing::Test {
protected:
    // Makes sure the shared test application exists before any widget is built; each test makes
    // its own form.
    void SetUp() override { TestApplication::ensure(); }
};

// Where a control stands: a page of the tab control, or the window outside it.
constexpr int Window = -1;

// One row of the designed layout: name, array index or -1, Qt class name, page index or Window,
// caption id, caption, and whether the control starts enabled and shown.
struct Designed {
    const char* name;
    int index;
    const char* kind;
    int page;
    int textId;          // 0: no Tag
    const char* caption; // nullptr: the wording is free, not checked
    bool enabled = true;
    bool visible = true;
};

// Rows follow the pages in order. Lb1 indexes are neither sequential nor complete, and Lb1(13) and
// Lb1(14) share caption id 1304 with different captions.
const std::vector<Designed> designedControls = {
    {"SSTab1", -1, "QTabWidget", Window, 0, nullptr},
    {"BtClose", -1, "QPushButton", Window, 1001, "Close"},
    {"btHelp", -1, "QPushButton", Window, 1002, "Help"},

    {"Lb1", 0, "QLabel", 0, 1101, "Font:"},
    {"Lb1", 3, "QLabel", 0, 1102, "Style:"},
    {"Lb1", 1, "QLabel", 0, 1103, "Size:"},
    {"Label4", -1, "QLabel", 0, 1104, "Units:"},
    {"Lb1", 2, "QLabel", 0, 1105, "Width:"},
    {"Frame1", -1, "QGroupBox", 0, 1106, "Effects"},
    {"ChStrKOut", -1, "QCheckBox", 0, 1107, "Stri&kethrough"},
    {"ChUnderLine", -1, "QCheckBox", 0, 1108, "UnderLine"},
    {"Lb1", 4, "QLabel", 0, 1109, "Preview:"},
    {"LbFCodePage", -1, "QLabel", 0, 1110, "Code Page:"},
    {"LbFRange", -1, "QLabel", 0, 1111, "Output Range:"},
    {"BtBrowse", -1, "QPushButton", 0, 1112, "Select ...", false},
    {"btSelect", -1, "QPushButton", 0, 1113, "Add Font"},
    {"Frame2", -1, "QGroupBox", 0, 1114, "Bitmap Font Name/Rotation:"},
    {"LstFnt", -1, "QComboBox", 0, 0, nullptr},
    {"LstStyle", -1, "QComboBox", 0, 0, nullptr},
    {"LstSize", -1, "QComboBox", 0, 0, nullptr},
    {"cmbUnit", -1, "QComboBox", 0, 0, nullptr},
    {"LstWidth", -1, "QComboBox", 0, 0, nullptr},
    {"Label5", -1, "QLabel", 0, 0, "%"},
    {"TxtText", -1, "QLineEdit", 0, 0, nullptr},
    {"picfont", -1, "QLabel", 0, 0, ""},
    {"CmbFCodePage", -1, "QComboBox", 0, 0, nullptr},
    {"cmbRange", -1, "QComboBox", 0, 0, nullptr},
    {"CmbGF", 0, "QComboBox", 0, 0, nullptr},
    {"CmbGF", 1, "QComboBox", 0, 0, nullptr, false},
    {"ChkGF", 0, "QCheckBox", 0, 0, "0°/180°"},
    {"ChkGF", 1, "QCheckBox", 0, 0, "90°/270°"},
    {"Option1", 0, "QRadioButton", 0, 0, "0°/180°", true, false},
    {"Option1", 1, "QRadioButton", 0, 0, "90°/270°", true, false},

    {"ViewFonts", -1, "QTreeWidget", 1, 0, nullptr, false},
    {"PgB", -1, "QProgressBar", 1, 0, nullptr},
    {"BtDel", -1, "QPushButton", 1, 1208, "Delete Font", false},
    {"btProperties", -1, "QPushButton", 1, 1209, "Properties", false},
    {"btStore", -1, "QPushButton", 1, 1210, "Store Set", false},
    {"btLoad", -1, "QPushButton", 1, 1211, "Load Set"},
    {"BtDownload", -1, "QPushButton", 1, 1212, "Download", false},
    {"btCancel", -1, "QPushButton", 1, 1213, "Cancel", false},
    {"Lb1", 7, "QLabel", 1, 1207, "Requried free memory in printer 72kB"},
    {"Lb1", 9, "QLabel", 1, 1214, "Download Port:"},
    {"LbTgPort", -1, "QLabel", 1, 0, ""},
    {"lbReqMemSum", -1, "QLabel", 1, 0, "0K"},

    {"Frame7", -1, "QGroupBox", 2, 0, ""},
    {"Lb1", 10, "QLabel", 2, 1301, nullptr},
    {"Lb1", 11, "QLabel", 2, 1302, "The firmware can  be directed either:"},
    {"Lb1", 12, "QLabel", 2, 1303, "to the Memory Cartridge, (Cartridge download) or"},
    {"Lb1", 13, "QLabel", 2, 1304, "to the Printer Flash, (Direct download)"},
    {"Lb1", 14, "QLabel", 2, 1304, ""},
    {"Lb1", 15, "QLabel", 2, 1306, "Note:"},
    {"Lb1", 16, "QLabel", 2, 1307, nullptr},
    {"Lb1", 17, "QLabel", 2, 1308, nullptr},
    {"btStart", -1, "QPushButton", 2, 1309, "Start Firware Download Wizard"},

    {"Frame5", -1, "QGroupBox", 3, 1401, "Memory and download information"},
    {"Text1", -1, "QTextEdit", 3, 0, nullptr},
    {"ChkMem", -1, "QCheckBox", 3, 1423, "Extra Memory Installed"},
    {"ChkMemCart", -1, "QCheckBox", 3, 1405, "Memory Cartridge"},
    {"btGet", -1, "QPushButton", 3, 1406, "Refresh"},
    {"Label1", -1, "QLabel", 3, 1424, "Free Memory:"},
    {"Label12", 0, "QLabel", 3, 0, "998K"},
    {"Label13", -1, "QLabel", 3, 1425, "Used:"},
    {"Label14", -1, "QLabel", 3, 0, "0K"},
    {"Label15", -1, "QLabel", 3, 0, "(Asian fontname)"},
    {"Frame6", -1, "QGroupBox", 3, 1418, "Download settings"},
    {"Label6", 0, "QLabel", 3, 1421, "Target Printer:"},
    {"cmbTgPrinter", -1, "QComboBox", 3, 0, nullptr},
    {"Lb1", 22, "QLabel", 3, 1419, "Firmware Download Port:"},
    {"cmbFmwPort", -1, "QComboBox", 3, 0, nullptr},
    {"Lb1", 23, "QLabel", 3, 1420, "Font Download Port:"},
    {"cmbFontPort", -1, "QComboBox", 3, 0, nullptr},
    {"Frame3", -1, "QGroupBox", 3, 1408, "Label printouts"},
    {"btLbFonts", -1, "QPushButton", 3, 1409, "Fonts"},
    {"btLbImages", -1, "QPushButton", 3, 1410, "Images"},
    {"btLbLayouts", -1, "QPushButton", 3, 1411, "Layouts"},
    {"btLbTest", -1, "QPushButton", 3, 1412, "Test"},
    {"Frame4", -1, "QGroupBox", 3, 1414, "Delete objects"},
    {"btDelFonts", -1, "QPushButton", 3, 1415, "Fonts"},
    {"btDelImages", -1, "QPushButton", 3, 1416, "Images"},
    {"btDelLayouts", -1, "QPushButton", 3, 1417, "Layouts"},
    {"Lb1", 21, "QLabel", 3, 1413, "Language:", true, false},
    {"cmbLanguage", -1, "QComboBox", 3, 0, nullptr, true, false},

    {"Picture1", -1, "QLabel", 4, 0, nullptr},
    {"Label8", -1, "QLabel", 4, 0, " Ver. 2.20"},
    {"Lb1", 5, "QLabel", 4, 0, nullptr},
    {"Lb1", 6, "QLabel", 4, 0, nullptr},
    {"Lb1", 8, "QLabel", 4, 0, nullptr},
};

// Trace label: the bare name, or for example Lb1(3) for an array member.
std::string describe(const Designed& d)
{
    return d.index < 0 ? d.name : std::string(d.name) + "(" + std::to_string(d.index) + ")";
}

TEST_F(FrmFntDownTest, EveryDesignedControlHasItsKindPlaceTagCaptionAndState)
{
    FrmFntDown form;
    for (const Designed& d : designedControls) {
        SCOPED_TRACE(describe(d));
        // Found through the window's own name-and-index map, so array members resolve by index
        // rather than by object name.
        auto* w = qobject_cast<QWidget*>(form.control(QString::fromLatin1(d.name), d.index));
        ASSERT_NE(w, nullptr);
        EXPECT_TRUE(w->inherits(d.kind)) << w->metaObject()->className();
        if (d.page == Window) {
            // SSTab1 is let through explicitly because isAncestorOf counts a widget as its own
            // ancestor.
            EXPECT_TRUE(w == form.SSTab1 || !form.SSTab1->isAncestorOf(w));
        } else {
            EXPECT_TRUE(form.SSTab1->widget(d.page)->isAncestorOf(w));
        }
        // A row with id 0 requires the control to carry no tag at all.
        EXPECT_EQ(Ctl::tag(w), d.textId ? QString::number(d.textId) : QString());
        if (d.caption) {
            EXPECT_EQ(Ctl::caption(w), QString::fromUtf8(d.caption));
        }
        EXPECT_EQ(w->isEnabled(), d.enabled);
        // isHidden is used because the form is never shown here, so visibility can only come from
        // the control's own flag.
        EXPECT_EQ(!w->isHidden(), d.visible);
    }
    // No control carries a caption id that the table does not name.
    int tagged = 0;
    // Counted over every QObject, not only widgets, so a tag on a non-widget member also counts
    // against the table.
    for (QObject* o : form.findChildren<QObject*>())
        tagged += Ctl::tag(o).isEmpty() ? 0 : 1;
    int expected = 0;
    for (const Designed& d : designedControls)
        expected += d.textId ? 1 : 0;
    EXPECT_EQ(tagged, expected);
}

TEST_F(FrmFntDownTest, PublicMembersAreTheNamedControls)
{
    FrmFntDown form;
    EXPECT_EQ(form.control("LstSize"), form.LstSize);
    EXPECT_EQ(form.control("CmbGF", 1), form.CmbGF[1]);
    EXPECT_EQ(form.control("Lb1", 21), form.Lb1[21]);
    EXPECT_EQ(form.control("Label12", 0), form.Label12[0]);
    EXPECT_EQ(form.control("Lb1"), nullptr); // an array member needs its index
    EXPECT_EQ(form.control("Lb1", 19), nullptr);
    // Members outside the layout table resolve through the same lookup.
    EXPECT_EQ(form.control("Timer1"), form.Timer1);
    EXPECT_EQ(form.control("cdlConfig"), form.cdlConfig);
}

TEST_F(FrmFntDownTest, DesignedContentsAndValues)
{
    FrmFntDown form;
    EXPECT_EQ(form.SSTab1->count(), 5);
    const char* pages[] = {"Font Selection", "Font Download", "Firmware Download", "Setup", "About"};
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(form.SSTab1->tabText(i), QString::fromLatin1(pages[i]));
    // The form is built with Setup as the current page, not the first one.
    EXPECT_EQ(form.SSTab1->currentIndex(), FrmFntDown::PageSetup);

    QStringList letters;
    for (char c = 'a'; c <= 'z'; ++c)
        letters << QString(QChar::fromLatin1(c));
    // Both CmbGF lists hold a to z with nothing selected.
    for (QComboBox* list : form.CmbGF) {
        EXPECT_EQ(testenv::entries(list), letters);
        EXPECT_EQ(list->currentIndex(), -1);
    }
    EXPECT_EQ(testenv::entries(form.cmbTgPrinter), QStringList({"203dpi", "300dpi"}));
    EXPECT_EQ(form.cmbTgPrinter->currentIndex(), -1);
    // Every other list starts empty.
    for (QComboBox* list : {form.LstFnt, form.LstStyle, form.LstSize, form.cmbUnit, form.LstWidth, form.CmbFCodePage,
                            form.cmbRange, form.cmbFmwPort, form.cmbFontPort, form.cmbLanguage})
        EXPECT_EQ(list->count(), 0) << list->objectName().toStdString();
    // Only the size and width lists accept typed text.
    for (QComboBox* list : {form.LstSize, form.LstWidth})
        EXPECT_TRUE(list->isEditable());
    EXPECT_FALSE(form.LstFnt->isEditable());

    EXPECT_EQ(form.TxtText->text(), QStringLiteral("VaBbYyZz"));
    EXPECT_TRUE(form.ChkGF[0]->isChecked());
    for (QAbstractButton* off :
         std::initializer_list<QAbstractButton*>{form.ChkGF[1], form.Option1[0], form.Option1[1], form.ChStrKOut,
                                                 form.ChUnderLine, form.ChkMem, form.ChkMemCart})
        EXPECT_FALSE(off->isChecked()) << off->objectName().toStdString();

    EXPECT_EQ(form.ViewFonts->columnCount(), 6);
    EXPECT_EQ(form.ViewFonts->topLevelItemCount(), 0);
    EXPECT_EQ(form.PgB->value(), 0);
    // The timer has its interval set but is not started.
    EXPECT_EQ(form.Timer1->interval(), 50);
    EXPECT_FALSE(form.Timer1->isActive());
}

TEST_F(FrmFntDownTest, ControlsReachTheirOwnHandlers)
{
    RecordingForm form;
    struct Wire {
        std::function<void()> act;
        std::string handler;
    };
    // cmbUnit needs an entry so the Down key changes its selection.
    Ctl::addItem(form.cmbUnit, "mm");
    // Each action starts from the state the earlier rows left behind. The first page switch starts
    // from Setup, which gives SSTab1_Click3, and ChkGF(0) is unchecked only after ChkGF(1) has
    // been checked. Setting index -1 on an empty list is still expected to reach the click
    // handler. The key rows log the character code, 46 for a period and 53 for 5.
    const std::vector<Wire> wires = {
        {[&] { Ctl::click(form.BtClose); }, "BtClose_Click"},
        {[&] { Ctl::click(form.btHelp); }, "btHelp_Click"},
        {[&] { Ctl::setTab(form.SSTab1, 0); }, "SSTab1_Click3"},
        {[&] { Ctl::setListIndex(form.LstFnt, -1); }, "LstFnt_Click"},
        {[&] { QTest::keyClick(form.LstFnt, Qt::Key_Delete); }, "LstFnt_KeyUp46"},
        {[&] { Ctl::setListIndex(form.LstSize, -1); }, "LstSize_Click"},
        {[&] { Ctl::setText(form.LstSize, "12"); }, "LstSize_Change"},
        {[&] { QTest::keyClick(form.LstSize, Qt::Key_Period); }, "LstSize_KeyPress46"},
        {[&] { Ctl::setListIndex(form.LstWidth, -1); }, "LstWidth_Click"},
        {[&] { Ctl::setText(form.LstWidth, "50"); }, "LstWidth_Change"},
        {[&] { QTest::keyClick(form.LstWidth, Qt::Key_5); }, "LstWidth_KeyPress53"},
        {[&] { Ctl::setListIndex(form.LstStyle, -1); }, "LstStyle_Click"},
        {[&] { Ctl::setValue(form.ChUnderLine, true); }, "ChUnderLine_Click"},
        {[&] { Ctl::setValue(form.ChStrKOut, true); }, "ChStrKOut_Click"},
        {[&] { QTest::keyClick(form.cmbUnit, Qt::Key_Down); }, "cmbUnit_Click"},
        {[&] { Ctl::setListIndex(form.cmbTgPrinter, 1); }, "cmbTgPrinter_Click"},
        {[&] { Ctl::setValue(form.ChkGF[1], true); }, "ChkGF_Click1"},
        {[&] { Ctl::setValue(form.ChkGF[0], false); }, "ChkGF_Click0"},
        {[&] { Ctl::setValue(form.Option1[1], true); }, "Option1_Click1"},
        {[&] { Ctl::setValue(form.Option1[0], true); }, "Option1_Click0"},
        {[&] { Ctl::setListIndex(form.CmbGF[0], 3); }, "CmbGF_Click0"},
        {[&] { Ctl::setText(form.CmbGF[1], "z"); }, "CmbGF_Click1"},
        {[&] { Ctl::setListIndex(form.CmbFCodePage, -1); }, "CmbFCodePage_Click"},
        {[&] { Ctl::setListIndex(form.cmbRange, -1); }, "cmbRange_Click"},
        {[&] { Ctl::setText(form.TxtText, "Sample"); }, "TxtText_Change"},
        {[&] { Ctl::click(form.BtBrowse); }, "BtBrowse_Click"},
        {[&] { Ctl::click(form.btSelect); }, "btSelect_Click"},
        {[&] { Ctl::click(form.BtDel); }, "BtDel_Click"},
        {[&] { Ctl::click(form.btProperties); }, "btProperties_Click"},
        {[&] { Ctl::click(form.btStore); }, "btStore_Click"},
        {[&] { QTest::mouseClick(form.btLoad, Qt::LeftButton); }, "btLoad_Click"},
        {[&] { Ctl::click(form.BtDownload); }, "BtDownload_Click"},
        {[&] { Ctl::click(form.btCancel); }, "btCancel_Click"},
        {[&] { QTest::keyClick(form.ViewFonts, Qt::Key_Delete); }, "ViewFonts_KeyDown46"},
        {[&] { QMetaObject::invokeMethod(form.Timer1, "timeout", Qt::DirectConnection); }, "Timer1_Timer"},
        {[&] { Ctl::click(form.btStart); }, "btStart_Click"},
        {[&] { Ctl::click(form.btGet); }, "btGet_Click"},
        {[&] { Ctl::setValue(form.ChkMem, true); }, "ChkMem_Click"},
        {[&] { Ctl::setValue(form.ChkMemCart, true); }, "ChkMemCart_Click"},
        {[&] { Ctl::setListIndex(form.cmbFontPort, -1); }, "cmbFontPort_Click"},
        {[&] { Ctl::setListIndex(form.cmbFmwPort, -1); }, "cmbFmwPort_Click"},
        {[&] { Ctl::click(form.btLbFonts); }, "btLbFonts_Click"},
        {[&] { Ctl::click(form.btLbImages); }, "btLbImages_Click"},
        {[&] { Ctl::click(form.btLbLayouts); }, "btLbLayouts_Click"},
        {[&] { Ctl::click(form.btLbTest); }, "btLbTest_Click"},
        {[&] { Ctl::click(form.btDelFonts); }, "btDelFonts_Click"},
        {[&] { Ctl::click(form.btDelImages); }, "btDelImages_Click"},
        {[&] { Ctl::click(form.btDelLayouts); }, "btDelLayouts_Click"},
        {[&] { Ctl::setListIndex(form.cmbLanguage, -1); }, "cmbLanguage_Click"},
        {[&] { QTest::mouseClick(form.SSTab1->tabBar(), Qt::RightButton, {}, QPoint(2, 2)); }, "SSTab1_MouseDown2"},
    };
    for (const Wire& w : wires) {
        SCOPED_TRACE(w.handler);
        form.log.clear();
        w.act();
        // Exactly one entry is allowed, so an action that also fires a Change alongside a Click
        // fails its row.
        EXPECT_EQ(form.log, std::vector<std::string>{w.handler});
    }
}

TEST_F(FrmFntDownTest, ShowingLoadsOnceAndClosingAsksFirst)
{
    RecordingForm form;
    form.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    // After showing and one explicit Load, Form_Load has run exactly once.
    form.Load();
    EXPECT_EQ(form.log, std::vector<std::string>{"Form_Load"});

    form.log.clear();
    // The query handler hands this back as Cancel, so close() returns false and the window stays
    // up.
    form.refuseClose = 1;
    EXPECT_FALSE(form.close());
    EXPECT_TRUE(form.isVisible());
    EXPECT_EQ(form.log, std::vector<std::string>{"Form_QueryUnload1"});

    form.log.clear();
    form.refuseClose = 0;
    EXPECT_TRUE(form.close());
    EXPECT_FALSE(form.isVisible());
    // A granted close runs the query handler and then the unload handler, in that order.
    EXPECT_EQ(form.log, (std::vector<std::string>{"Form_QueryUnload1", "Form_Unload"}));
}

// While a transfer runs the controls that start transfers are off, the window does not close and the cursor is
// the hourglass; afterwards each control is as it was, also when the transfer ends with an error.
TEST_F(FrmFntDownTest, ABusyWindowStartsNoTransferAndDoesNotClose)
{
    RecordingForm form;
    form.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    form.log.clear();
    form.btLbTest->setEnabled(false); // off before: stays off
    // Controls that start transfers, switched on first so the test sees the guard turn them off
    // and back on.
    const QList<QWidget*> starters = {form.BtDownload, form.btStart, form.btGet, form.cmbFontPort};
    for (QWidget* w : starters)
        w->setEnabled(true);

    // The throw leaves both guards by unwinding, so restoring is checked on the error path.
    EXPECT_THROW(
        {
            const WindowBusy busy(form);
            {
                const WindowBusy inner(form); // nested: the outer guard alone restores
            }
            EXPECT_TRUE(form.isBusy());
            for (QWidget* w : starters)
                EXPECT_FALSE(w->isEnabled()) << w->objectName().toStdString();
            ASSERT_NE(QGuiApplication::overrideCursor(), nullptr);
            EXPECT_EQ(QGuiApplication::overrideCursor()->shape(), Qt::WaitCursor);
            EXPECT_FALSE(form.close());
            EXPECT_TRUE(form.isVisible());
            throw ComError::standard(ErrorNumbers::Overflow);
        },
        ComError);

    // Once the outer guard unwinds, the busy flag is off, the cursor override is gone and the
    // starters are enabled again.
    EXPECT_FALSE(form.isBusy());
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
    for (QWidget* w : starters)
        EXPECT_TRUE(w->isEnabled()) << w->objectName().toStdString();
    EXPECT_FALSE(form.btLbTest->isEnabled());
    EXPECT_TRUE(form.log.empty()); // the refused close asked nothing
    // With the guard gone, the same close now succeeds.
    EXPECT_TRUE(form.close());
}

// The focus path of the Tab key from the Help button round to it again.
std::vector<std::string> tabCycle(QWidget& form)
{
    std::vector<std::string> path;
    QWidget* help = form.findChild<QWidget*>("btHelp");
    help->setFocus(Qt::OtherFocusReason);
    // At most 40 presses, so a cycle that never returns to Help still ends.
    for (int i = 0; i < 40; ++i) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QWidget* at = QApplication::focusWidget();
        // The Index property tells array members apart, as in CmbGF0.
        const QVariant index = at->property("Index");
        path.push_back(at->objectName().toStdString() + (index.isValid() ? std::to_string(index.toInt()) : ""));
        // The path ends with btHelp itself, which is why each expected list closes with it.
        if (at == help)
            break;
    }
    return path;
}

TEST_F(FrmFntDownTest, TabKeyReachesOnlyTheCurrentPageAndTheWindowButtons)
{
    RecordingForm form;
    form.show();
    form.activateWindow();
    // Waits until the window is active so focus and Tab presses reach it.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
    // Disabled and hidden controls keep their stops but the Tab key passes them by: CmbGF(1) and Option1 on the
    // first page, the set buttons on the second, the language list on the Setup page.
    const std::vector<std::vector<std::string>> expected = {
        {"LstFnt", "LstStyle", "LstSize", "cmbUnit", "LstWidth", "ChStrKOut", "ChUnderLine", "TxtText", "CmbFCodePage",
         "btSelect", "CmbGF0", "ChkGF0", "ChkGF1", "cmbRange", "BtClose", "btHelp"},
        {"btLoad", "BtClose", "btHelp"},
        {"btStart", "BtClose", "btHelp"},
        {"Text1", "ChkMemCart", "ChkMem", "btGet", "btLbFonts", "btLbImages", "btLbLayouts", "btLbTest", "cmbFmwPort",
         "cmbFontPort", "cmbTgPrinter", "btDelFonts", "btDelImages", "btDelLayouts", "BtClose", "btHelp"},
        {"BtClose", "btHelp"},
    };
    for (int page = 0; page < 5; ++page) {
        SCOPED_TRACE(page);
        form.SSTab1->setCurrentIndex(page);
        // RecordingForm's page handler only logs, so the stops for the new page are set by calling
        // SetTabStops directly.
        form.SetTabStops();
        EXPECT_EQ(tabCycle(form), expected[page]);
    }
}

// The code-page choice puts the table text in CodePageMap; the program's table and the composed font's copy
// follow it, in the full or the ASCII form, and a text that does not read keeps both.
TEST_F(FrmFntDownTest, LoadCodeTableFillsTheProgramTableFromTheChosenPage)
{
    RecordingForm form;
    // CodePageMap holds the text of the chosen page's table, here code page 437.
    form.CodePageMap = CodePages::text(437);
    // false asks for the full table of 224 entries; the call with true below gives the ASCII form
    // of 96.
    form.LoadCodeTable(false);
    ASSERT_EQ(MyCommon::CodeTable.size(), 224);
    EXPECT_EQ(MyCommon::CodeTable[0], 0x20);
    // Entry 95 is 0 in both forms.
    EXPECT_EQ(MyCommon::CodeTable[95], 0);
    EXPECT_EQ(MyCommon::CodeTable[223], 0xA0);
    // The current font definition gets a copy equal to the program table.
    EXPECT_EQ(MyCommon::CurFontDef().FontCodes(), std::optional(MyCommon::CodeTable));

    form.CodePageMap = CodePages::text(CodePages::AsciiCodePage);
    form.LoadCodeTable(true);
    ASSERT_EQ(MyCommon::CodeTable.size(), 96);
    EXPECT_EQ(MyCommon::CodeTable[94], 0x7E);
    EXPECT_EQ(MyCommon::CodeTable[95], 0);

    // Kept to show that a failing load changes neither table.
    const QList<int32_t> before = MyCommon::CodeTable;
    // Cut to 500 characters, too short to read in full, so loading raises SubscriptOutOfRange.
    form.CodePageMap = CodePages::text(866).left(500);
    EXPECT_EQ(errorOf([&] { form.LoadCodeTable(false); }), ErrorNumbers::SubscriptOutOfRange);
    EXPECT_EQ(MyCommon::CodeTable, before);
    EXPECT_EQ(MyCommon::CurFontDef().FontCodes(), std::optional(before));

    // Shared program state is cleared so later tests start with no table or font definition.
    MyCommon::CodeTable.clear();
    MyCommon::ReleaseCurFontDef();
}

} // namespace
