#include "modeltool/window/FrmFntDown.h"

#include "modeltool/common/CInfo.h"
#include "modeltool/common/Globals.h"
#include "modeltool/common/ModelParams.h"
#include "modeltool/common/MyCommon.h"
#include "modeltool/common/MyCommonRegistry.h"
#include "modeltool/fonts/CChrCollection.h"
#include "modeltool/fonts/CodePages.h"
#include "modeltool/fonts/FontObjects.h"
#include "modeltool/forms/Ctl.h"
#include "modeltool/forms/ErrorBox.h"
#include "modeltool/link/TPortIO.h"
#include "modeltool/window/HelpViewer.h"
#include "platform/base/ComError.h"
#include "platform/base/Variant.h"
#include "platform/devices/PortMap.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QDir>
#include <QFileDialog>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTextEdit>
#include <QTimer>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {

// A list the user can type into behaves as a plain text box with a drop-down list: no completion, and Enter does
// not add the typed text as an entry.
void makeEditable(QComboBox* list)
{
    list->setEditable(true);
    list->setInsertPolicy(QComboBox::NoInsert);
    list->setCompleter(nullptr);
}

// A list keeps its designed width whatever its entries are (installed faces, printer names).
QComboBox* newList(int characters = 8)
{
    auto* list = new QComboBox;
    list->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    list->setMinimumContentsLength(characters);
    return list;
}

QLabel* wrappedLabel(QLabel* label)
{
    label->setWordWrap(true);
    return label;
}

} // namespace

FrmFntDown::FrmFntDown(int designedPage, QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("FrmFntDown"));
    setWindowTitle(QStringLiteral("Printer Configuration"));

    SSTab1 = new QTabWidget(this);
    nameControl(SSTab1, QStringLiteral("SSTab1"));
    const QString pageCaptions[] = {QStringLiteral("Font Selection"), QStringLiteral("Font Download"),
                                    QStringLiteral("Firmware Download"), QStringLiteral("Setup"),
                                    QStringLiteral("About")};
    QWidget* pages[5];
    for (int i = 0; i < 5; ++i) {
        pages[i] = new QWidget;
        SSTab1->addTab(pages[i], pageCaptions[i]);
    }
    buildFontSelection(pages[PageFontSelection]);
    buildFontDownload(pages[PageFontDownload]);
    buildFirmware(pages[PageFirmware]);
    buildSetup(pages[PageSetup]);
    buildAbout(pages[PageAbout]);
    SSTab1->setCurrentIndex(designedPage);

    btHelp = new QPushButton(QStringLiteral("Help"));
    nameControl(btHelp, QStringLiteral("btHelp"), -1, 1002);
    BtClose = new QPushButton(QStringLiteral("Close"));
    nameControl(BtClose, QStringLiteral("BtClose"), -1, 1001);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(btHelp);
    buttons->addWidget(BtClose);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(SSTab1);
    layout->addLayout(buttons);

    setDesignedTabOrder();
    connectHandlers();
}

FrmFntDown::~FrmFntDown()
{
    // The handlers are members of a window that is going away; controls that change while it is taken apart must
    // not reach them.
    Ctl::detach(this);
}

void FrmFntDown::buildFontSelection(QWidget* page)
{
    for (int i : {0, 1, 2, 3, 4})
        Lb1[i] = new QLabel;
    nameControl(Lb1[0], QStringLiteral("Lb1"), 0, 1101);
    Lb1[0]->setText(QStringLiteral("Font:"));
    nameControl(Lb1[3], QStringLiteral("Lb1"), 3, 1102);
    Lb1[3]->setText(QStringLiteral("Style:"));
    nameControl(Lb1[1], QStringLiteral("Lb1"), 1, 1103);
    Lb1[1]->setText(QStringLiteral("Size:"));
    Label4 = new QLabel(QStringLiteral("Units:"));
    nameControl(Label4, QStringLiteral("Label4"), -1, 1104);
    nameControl(Lb1[2], QStringLiteral("Lb1"), 2, 1105);
    Lb1[2]->setText(QStringLiteral("Width:"));
    nameControl(Lb1[4], QStringLiteral("Lb1"), 4, 1109);
    Lb1[4]->setText(QStringLiteral("Preview:"));

    LstFnt = newList(18);
    nameControl(LstFnt, QStringLiteral("LstFnt"));
    LstStyle = newList();
    nameControl(LstStyle, QStringLiteral("LstStyle"));
    LstSize = newList();
    makeEditable(LstSize);
    nameControl(LstSize, QStringLiteral("LstSize"));
    cmbUnit = newList();
    nameControl(cmbUnit, QStringLiteral("cmbUnit"));
    LstWidth = newList();
    makeEditable(LstWidth);
    nameControl(LstWidth, QStringLiteral("LstWidth"));
    Label5 = new QLabel(QStringLiteral("%"));
    nameControl(Label5, QStringLiteral("Label5"));

    Frame1 = new QGroupBox(QStringLiteral("Effects"));
    nameControl(Frame1, QStringLiteral("Frame1"), -1, 1106);
    ChStrKOut = new QCheckBox(QStringLiteral("Stri&kethrough"));
    nameControl(ChStrKOut, QStringLiteral("ChStrKOut"), -1, 1107);
    ChUnderLine = new QCheckBox(QStringLiteral("UnderLine"));
    nameControl(ChUnderLine, QStringLiteral("ChUnderLine"), -1, 1108);
    auto* effects = new QGridLayout(Frame1);
    effects->addWidget(ChStrKOut, 0, 0);
    effects->addWidget(ChUnderLine, 1, 0);

    TxtText = new QLineEdit(QStringLiteral("VaBbYyZz"));
    nameControl(TxtText, QStringLiteral("TxtText"));
    picfont = new QLabel;
    nameControl(picfont, QStringLiteral("picfont"));
    picfont->setMinimumSize(360, 110);
    picfont->setFrameShape(QFrame::StyledPanel);
    picfont->setFrameShadow(QFrame::Sunken);
    picfont->setAutoFillBackground(true);
    {
        QPalette colours = picfont->palette();
        colours.setColor(QPalette::Window, Qt::white);
        colours.setColor(QPalette::WindowText, Qt::black);
        picfont->setPalette(colours);
    }

    LbFCodePage = new QLabel(QStringLiteral("Code Page:"));
    nameControl(LbFCodePage, QStringLiteral("LbFCodePage"), -1, 1110);
    CmbFCodePage = newList(24);
    nameControl(CmbFCodePage, QStringLiteral("CmbFCodePage"));
    LbFRange = new QLabel(QStringLiteral("Output Range:"));
    nameControl(LbFRange, QStringLiteral("LbFRange"), -1, 1111);
    cmbRange = newList();
    nameControl(cmbRange, QStringLiteral("cmbRange"));
    BtBrowse = new QPushButton(QStringLiteral("Select ..."));
    nameControl(BtBrowse, QStringLiteral("BtBrowse"), -1, 1112);
    BtBrowse->setEnabled(false);
    btSelect = new QPushButton(QStringLiteral("Add Font"));
    nameControl(btSelect, QStringLiteral("btSelect"), -1, 1113);

    Frame2 = new QGroupBox(QStringLiteral("Bitmap Font Name/Rotation:"));
    nameControl(Frame2, QStringLiteral("Frame2"), -1, 1114);
    auto* rotation = new QGridLayout(Frame2);
    const QString rotationText[] = {QStringLiteral("0°/180°"), QStringLiteral("90°/270°")};
    for (int i = 0; i < 2; ++i) {
        CmbGF[i] = newList(2);
        nameControl(CmbGF[i], QStringLiteral("CmbGF"), i);
        for (char16_t letter = u'a'; letter <= u'z'; ++letter)
            Ctl::addItem(CmbGF[i], QString(QChar(letter)));
        ChkGF[i] = new QCheckBox(rotationText[i], Frame2);
        nameControl(ChkGF[i], QStringLiteral("ChkGF"), i);
        Option1[i] = new QRadioButton(rotationText[i], Frame2);
        nameControl(Option1[i], QStringLiteral("Option1"), i);
        Option1[i]->setVisible(false);
        rotation->addWidget(CmbGF[i], i, 0);
        // The check boxes and the option buttons take turns in one place: only one pair is ever shown.
        rotation->addWidget(ChkGF[i], i, 1);
        rotation->addWidget(Option1[i], i, 1);
    }
    // The first rotation is wanted and its letter list open; the second is off until its box is ticked.
    ChkGF[0]->setChecked(true);
    CmbGF[1]->setEnabled(false);
    rotation->setColumnStretch(2, 1);

    auto* width = new QHBoxLayout;
    width->addWidget(LstWidth, 1);
    width->addWidget(Label5);

    auto* grid = new QGridLayout(page);
    grid->addWidget(Lb1[0], 0, 0);
    grid->addWidget(Lb1[3], 0, 1);
    grid->addWidget(Lb1[1], 0, 2);
    grid->addWidget(Label4, 0, 3);
    grid->addWidget(LstFnt, 1, 0);
    grid->addWidget(LstStyle, 1, 1);
    grid->addWidget(LstSize, 1, 2);
    grid->addWidget(cmbUnit, 1, 3);
    grid->addWidget(Lb1[2], 2, 0);
    grid->addWidget(Frame1, 2, 1, 2, 1);
    grid->addLayout(width, 3, 0);
    grid->addWidget(Lb1[4], 4, 0);
    grid->addWidget(TxtText, 5, 0, 1, 4);
    grid->addWidget(picfont, 6, 0, 1, 4);
    grid->addWidget(LbFCodePage, 7, 0);
    grid->addWidget(CmbFCodePage, 7, 1, 1, 2);
    grid->addWidget(LbFRange, 8, 0);
    grid->addWidget(cmbRange, 8, 1, 1, 2);
    grid->addWidget(BtBrowse, 8, 3);
    grid->addWidget(Frame2, 9, 0, 1, 3);
    grid->addWidget(btSelect, 9, 3, Qt::AlignBottom);
    grid->setRowStretch(6, 1);
    for (int c = 0; c < 4; ++c)
        grid->setColumnStretch(c, 1);
}

void FrmFntDown::buildFontDownload(QWidget* page)
{
    ViewFonts = new QTreeWidget;
    nameControl(ViewFonts, QStringLiteral("ViewFonts"));
    ViewFonts->setColumnCount(6);
    ViewFonts->setHeaderLabels({QStringLiteral("Font"), QStringLiteral("Printer Font Name"), QStringLiteral("Rotation"),
                                QStringLiteral("Size"), QStringLiteral("Required Memory"),
                                QStringLiteral("Output Range")});
    ViewFonts->setRootIsDecorated(false);
    ViewFonts->setUniformRowHeights(true);
    ViewFonts->setAllColumnsShowFocus(true);
    ViewFonts->setSelectionMode(QAbstractItemView::ExtendedSelection);
    ViewFonts->setSelectionBehavior(QAbstractItemView::SelectRows);
    ViewFonts->setEnabled(false);

    PgB = new QProgressBar;
    nameControl(PgB, QStringLiteral("PgB"));
    PgB->setRange(0, 100);
    PgB->setValue(0);
    PgB->setTextVisible(false);

    BtDel = new QPushButton(QStringLiteral("Delete Font"));
    nameControl(BtDel, QStringLiteral("BtDel"), -1, 1208);
    btProperties = new QPushButton(QStringLiteral("Properties"));
    nameControl(btProperties, QStringLiteral("btProperties"), -1, 1209);
    btStore = new QPushButton(QStringLiteral("Store Set"));
    nameControl(btStore, QStringLiteral("btStore"), -1, 1210);
    btLoad = new QPushButton(QStringLiteral("Load Set"));
    nameControl(btLoad, QStringLiteral("btLoad"), -1, 1211);
    BtDownload = new QPushButton(QStringLiteral("Download"));
    nameControl(BtDownload, QStringLiteral("BtDownload"), -1, 1212);
    btCancel = new QPushButton(QStringLiteral("Cancel"));
    nameControl(btCancel, QStringLiteral("btCancel"), -1, 1213);
    // Nothing to act on yet: the set is empty and no download runs.
    for (QPushButton* b : {BtDel, btProperties, btStore, BtDownload, btCancel})
        b->setEnabled(false);

    Lb1[9] = new QLabel(QStringLiteral("Download Port:"));
    nameControl(Lb1[9], QStringLiteral("Lb1"), 9, 1214);
    LbTgPort = new QLabel;
    nameControl(LbTgPort, QStringLiteral("LbTgPort"));
    Lb1[7] = new QLabel(QStringLiteral("Requried free memory in printer 72kB"));
    nameControl(Lb1[7], QStringLiteral("Lb1"), 7, 1207);
    lbReqMemSum = new QLabel(QStringLiteral("0K"));
    nameControl(lbReqMemSum, QStringLiteral("lbReqMemSum"));

    Timer1 = new QTimer(this);
    nameControl(Timer1, QStringLiteral("Timer1"));
    Timer1->setInterval(50);

    cdlConfig = new QFileDialog(this);
    nameControl(cdlConfig, QStringLiteral("cdlConfig"));
    cdlConfig->setOption(QFileDialog::DontUseNativeDialog);

    auto* buttons = new QVBoxLayout;
    for (QPushButton* b : {BtDel, btProperties, btStore, btLoad, BtDownload, btCancel})
        buttons->addWidget(b);
    buttons->addStretch();

    auto* info = new QGridLayout;
    info->addWidget(Lb1[9], 0, 0);
    info->addWidget(LbTgPort, 0, 1);
    info->addWidget(Lb1[7], 1, 0);
    info->addWidget(lbReqMemSum, 1, 1);
    info->setColumnStretch(1, 1);

    auto* grid = new QGridLayout(page);
    grid->addWidget(ViewFonts, 0, 0);
    grid->addLayout(buttons, 0, 1);
    grid->addWidget(PgB, 1, 0, 1, 2);
    grid->addLayout(info, 2, 0, 1, 2);
    grid->setRowStretch(0, 1);
    grid->setColumnStretch(0, 1);
}

void FrmFntDown::buildFirmware(QWidget* page)
{
    Frame7 = new QGroupBox;
    nameControl(Frame7, QStringLiteral("Frame7"));
    struct Text {
        int index;
        int textId;
        const char* caption;
    };
    const Text texts[] = {
        {10, 1301,
         "The Firmware Download Wizard takes you step by step through loading new firmware into the printer."},
        {11, 1302, "The firmware can  be directed either:"},
        {12, 1303, "to the Memory Cartridge, (Cartridge download) or"},
        {13, 1304, "to the Printer Flash, (Direct download)"},
        {15, 1306, "Note:"},
        {16, 1307, "The Cartridge download needs a memory cartridge fitted in the printer."},
        {17, 1308, "The latest firmware is published on the printer maker's web site."},
    };
    auto* frame = new QGridLayout(Frame7);
    int row = 0;
    for (const Text& t : texts) {
        Lb1[t.index] = wrappedLabel(new QLabel(QString::fromUtf8(t.caption)));
        nameControl(Lb1[t.index], QStringLiteral("Lb1"), t.index, t.textId);
        // The two destinations are indented under their introduction.
        frame->addWidget(Lb1[t.index], row++, t.index == 12 || t.index == 13 ? 1 : 0, 1,
                         t.index == 12 || t.index == 13 ? 1 : 2);
    }
    frame->setColumnMinimumWidth(0, 24);
    frame->setColumnStretch(1, 1);

    Lb1[14] = wrappedLabel(new QLabel);
    nameControl(Lb1[14], QStringLiteral("Lb1"), 14, 1304);
    btStart = new QPushButton(QStringLiteral("Start Firware Download Wizard"));
    nameControl(btStart, QStringLiteral("btStart"), -1, 1309);

    auto* grid = new QGridLayout(page);
    grid->addWidget(Frame7, 0, 0, 1, 2);
    grid->addWidget(Lb1[14], 1, 0, 1, 2);
    grid->addWidget(btStart, 2, 1);
    grid->setRowStretch(3, 1);
    grid->setColumnStretch(0, 1);
}

void FrmFntDown::buildSetup(QWidget* page)
{
    Frame5 = new QGroupBox(QStringLiteral("Memory and download information"));
    nameControl(Frame5, QStringLiteral("Frame5"), -1, 1401);
    Text1 = new QTextEdit;
    nameControl(Text1, QStringLiteral("Text1"));
    Text1->setReadOnly(true);
    Text1->setTabChangesFocus(true);
    Text1->setLineWrapMode(QTextEdit::NoWrap);
    Text1->setFont(QFont(QStringLiteral("Arial")));
    Text1->setMinimumHeight(90);
    Label1 = new QLabel(QStringLiteral("Free Memory:"));
    nameControl(Label1, QStringLiteral("Label1"), -1, 1424);
    Label12[0] = new QLabel(QStringLiteral("998K"));
    nameControl(Label12[0], QStringLiteral("Label12"), 0);
    Label13 = new QLabel(QStringLiteral("Used:"));
    nameControl(Label13, QStringLiteral("Label13"), -1, 1425);
    Label14 = new QLabel(QStringLiteral("0K"));
    nameControl(Label14, QStringLiteral("Label14"));
    Label15 = new QLabel(QStringLiteral("(Asian fontname)"));
    nameControl(Label15, QStringLiteral("Label15"));
    ChkMem = new QCheckBox(QStringLiteral("Extra Memory Installed"));
    nameControl(ChkMem, QStringLiteral("ChkMem"), -1, 1423);
    ChkMemCart = new QCheckBox(QStringLiteral("Memory Cartridge"));
    nameControl(ChkMemCart, QStringLiteral("ChkMemCart"), -1, 1405);
    btGet = new QPushButton(QStringLiteral("Refresh"));
    nameControl(btGet, QStringLiteral("btGet"), -1, 1406);

    auto* memory = new QGridLayout(Frame5);
    memory->addWidget(Text1, 0, 0, 1, 4);
    memory->addWidget(Label1, 1, 0);
    memory->addWidget(Label12[0], 1, 1);
    memory->addWidget(Label13, 1, 2);
    memory->addWidget(Label14, 1, 3);
    memory->addWidget(Label15, 2, 0, 1, 4);
    memory->addWidget(ChkMem, 3, 0, 1, 2);
    memory->addWidget(ChkMemCart, 4, 0, 1, 2);
    memory->addWidget(btGet, 4, 3);
    memory->setColumnStretch(1, 1);
    memory->setColumnStretch(3, 1);

    Frame6 = new QGroupBox(QStringLiteral("Download settings"));
    nameControl(Frame6, QStringLiteral("Frame6"), -1, 1418);
    Label6[0] = new QLabel(QStringLiteral("Target Printer:"));
    nameControl(Label6[0], QStringLiteral("Label6"), 0, 1421);
    cmbTgPrinter = newList();
    nameControl(cmbTgPrinter, QStringLiteral("cmbTgPrinter"));
    Ctl::addItem(cmbTgPrinter, QStringLiteral("203dpi"));
    Ctl::addItem(cmbTgPrinter, QStringLiteral("300dpi"));
    Lb1[22] = new QLabel(QStringLiteral("Firmware Download Port:"));
    nameControl(Lb1[22], QStringLiteral("Lb1"), 22, 1419);
    cmbFmwPort = newList(14);
    nameControl(cmbFmwPort, QStringLiteral("cmbFmwPort"));
    Lb1[23] = new QLabel(QStringLiteral("Font Download Port:"));
    nameControl(Lb1[23], QStringLiteral("Lb1"), 23, 1420);
    cmbFontPort = newList(14);
    nameControl(cmbFontPort, QStringLiteral("cmbFontPort"));

    auto* settings = new QGridLayout(Frame6);
    settings->addWidget(Label6[0], 0, 0);
    settings->addWidget(cmbTgPrinter, 0, 1);
    settings->addWidget(Lb1[22], 1, 0);
    settings->addWidget(cmbFmwPort, 1, 1);
    settings->addWidget(Lb1[23], 2, 0);
    settings->addWidget(cmbFontPort, 2, 1);
    settings->setColumnStretch(1, 1);
    settings->setRowStretch(3, 1);

    Frame3 = new QGroupBox(QStringLiteral("Label printouts"));
    nameControl(Frame3, QStringLiteral("Frame3"), -1, 1408);
    btLbFonts = new QPushButton(QStringLiteral("Fonts"));
    nameControl(btLbFonts, QStringLiteral("btLbFonts"), -1, 1409);
    btLbImages = new QPushButton(QStringLiteral("Images"));
    nameControl(btLbImages, QStringLiteral("btLbImages"), -1, 1410);
    btLbLayouts = new QPushButton(QStringLiteral("Layouts"));
    nameControl(btLbLayouts, QStringLiteral("btLbLayouts"), -1, 1411);
    btLbTest = new QPushButton(QStringLiteral("Test"));
    nameControl(btLbTest, QStringLiteral("btLbTest"), -1, 1412);
    auto* printouts = new QGridLayout(Frame3);
    printouts->addWidget(btLbFonts, 0, 0);
    printouts->addWidget(btLbImages, 0, 1);
    printouts->addWidget(btLbLayouts, 0, 2);
    printouts->addWidget(btLbTest, 0, 3);

    Frame4 = new QGroupBox(QStringLiteral("Delete objects"));
    nameControl(Frame4, QStringLiteral("Frame4"), -1, 1414);
    btDelFonts = new QPushButton(QStringLiteral("Fonts"));
    nameControl(btDelFonts, QStringLiteral("btDelFonts"), -1, 1415);
    btDelImages = new QPushButton(QStringLiteral("Images"));
    nameControl(btDelImages, QStringLiteral("btDelImages"), -1, 1416);
    btDelLayouts = new QPushButton(QStringLiteral("Layouts"));
    nameControl(btDelLayouts, QStringLiteral("btDelLayouts"), -1, 1417);
    auto* deletes = new QGridLayout(Frame4);
    deletes->addWidget(btDelFonts, 0, 0);
    deletes->addWidget(btDelImages, 0, 1);
    deletes->addWidget(btDelLayouts, 0, 2);

    // Shown only when a language file offers languages to choose from.
    Lb1[21] = new QLabel(QStringLiteral("Language:"));
    nameControl(Lb1[21], QStringLiteral("Lb1"), 21, 1413);
    Lb1[21]->setVisible(false);
    cmbLanguage = newList(14);
    nameControl(cmbLanguage, QStringLiteral("cmbLanguage"));
    cmbLanguage->setVisible(false);
    auto* language = new QHBoxLayout;
    language->addWidget(Lb1[21]);
    language->addWidget(cmbLanguage);
    language->addStretch();

    auto* grid = new QGridLayout(page);
    grid->addWidget(Frame5, 0, 0);
    grid->addWidget(Frame6, 0, 1);
    grid->addWidget(Frame3, 1, 0);
    grid->addWidget(Frame4, 1, 1);
    grid->addLayout(language, 2, 0, 1, 2);
    grid->setRowStretch(3, 1);
    grid->setColumnStretch(0, 1);
    grid->setColumnStretch(1, 1);
}

void FrmFntDown::buildAbout(QWidget* page)
{
    Picture1 = new QLabel;
    nameControl(Picture1, QStringLiteral("Picture1"));
    Picture1->setMinimumSize(64, 64);
    Lb1[5] = new QLabel(QStringLiteral("Label Printer Configuration"));
    nameControl(Lb1[5], QStringLiteral("Lb1"), 5);
    {
        QFont title = Lb1[5]->font();
        title.setBold(true);
        title.setPointSizeF(title.pointSizeF() * 1.5);
        Lb1[5]->setFont(title);
    }
    Label8 = new QLabel(QStringLiteral(" Ver. 2.20"));
    nameControl(Label8, QStringLiteral("Label8"));
    Lb1[6] = wrappedLabel(new QLabel(QStringLiteral("All rights reserved.")));
    nameControl(Lb1[6], QStringLiteral("Lb1"), 6);
    Lb1[8] = wrappedLabel(new QLabel(
        QStringLiteral("Warning: this program is protected by copyright law. Copying or distributing it, or any part "
                       "of it, without permission is prohibited.")));
    nameControl(Lb1[8], QStringLiteral("Lb1"), 8);

    auto* grid = new QGridLayout(page);
    grid->addWidget(Picture1, 0, 0, 2, 1, Qt::AlignTop);
    grid->addWidget(Lb1[5], 0, 1);
    grid->addWidget(Label8, 1, 1);
    grid->addWidget(Lb1[6], 2, 1);
    grid->addWidget(Lb1[8], 3, 1);
    grid->setRowStretch(4, 1);
    grid->setColumnStretch(1, 1);
}

void FrmFntDown::nameControl(QObject* control, const QString& name, int index, int textId)
{
    control->setObjectName(name);
    controls_.append(control);
    if (index >= 0)
        control->setProperty("Index", index);
    if (textId > 0)
        Ctl::setTag(control, textId);
}

QGridLayout* FrmFntDown::gridOf(QWidget* container)
{
    return qobject_cast<QGridLayout*>(container->layout());
}

QObject* FrmFntDown::control(const QString& name, int index) const
{
    for (const QPointer<QObject>& o : controls_) {
        if (!o || o->objectName() != name)
            continue;
        const QVariant at = o->property("Index");
        if (index < 0 ? !at.isValid() : (at.isValid() && at.toInt() == index))
            return o;
    }
    return nullptr;
}

void FrmFntDown::setDesignedTabOrder()
{
    // The order of the Tab key over the whole window; only the current page's controls have stops (SetTabStops).
    const QList<QWidget*> order = {
        LstFnt,       LstStyle, LstSize,     cmbUnit,    LstWidth,     ChStrKOut,    ChUnderLine, TxtText,
        CmbFCodePage, btSelect, CmbGF[0],    ChkGF[0],   Option1[0],   CmbGF[1],     ChkGF[1],    Option1[1],
        cmbRange,     BtBrowse, ViewFonts,   BtDel,      btProperties, btStore,      btLoad,      BtDownload,
        btCancel,     btStart,  Text1,       ChkMemCart, ChkMem,       btGet,        btLbFonts,   btLbImages,
        btLbLayouts,  btLbTest, cmbLanguage, cmbFmwPort, cmbFontPort,  cmbTgPrinter, btDelFonts,  btDelImages,
        btDelLayouts, BtClose,  btHelp};
    for (qsizetype i = 1; i < order.size(); ++i)
        QWidget::setTabOrder(order[i - 1], order[i]);
}

QList<QWidget*> FrmFntDown::TabStopsOfPage(int page) const
{
    switch (page) {
    case PageFontSelection:
        return {LstFnt,   LstStyle, LstSize,  cmbUnit,    LstWidth, ChStrKOut, ChUnderLine, TxtText, CmbFCodePage,
                btSelect, CmbGF[0], ChkGF[0], Option1[0], CmbGF[1], ChkGF[1],  Option1[1],  cmbRange};
    case PageFontDownload: return {BtDel, btProperties, btStore, btLoad, BtDownload, btCancel};
    case PageFirmware: return {btStart};
    case PageSetup:
        return {Text1,       ChkMemCart, ChkMem,      btGet,        btLbFonts,  btLbImages,  btLbLayouts, btLbTest,
                cmbLanguage, cmbFmwPort, cmbFontPort, cmbTgPrinter, btDelFonts, btDelImages, btDelLayouts};
    default: return {};
    }
}

void FrmFntDown::SetTabStops()
{
    // Every control that can take the focus loses its stop, the tab control and the font-set list included;
    // labels, frames and pictures have none to lose.
    QList<QWidget*> all{SSTab1->tabBar()};
    for (const QPointer<QObject>& c : std::as_const(controls_))
        if (auto* w = qobject_cast<QWidget*>(c.data()); w && isAncestorOf(w)) // not the file dialog's window
            all.append(w);
    for (QWidget* w : all)
        w->setFocusPolicy(Qt::FocusPolicy(w->focusPolicy() & ~Qt::TabFocus));
    QList<QWidget*> stops = TabStopsOfPage(SSTab1->currentIndex());
    stops << BtClose << btHelp;
    for (QWidget* w : stops)
        w->setFocusPolicy(Qt::FocusPolicy(w->focusPolicy() | Qt::TabFocus));
}

void FrmFntDown::connectHandlers()
{
    Ctl::onClick(BtClose, [this] { BtClose_Click(); });
    Ctl::onClick(btHelp, [this] { btHelp_Click(); });

    Ctl::onClick(SSTab1, [this](int previous) { SSTab1_Click(previous); });
    const auto tabMouse = [this](int button, int shift, int x, int y) { SSTab1_MouseDown(button, shift, x, y); };
    // The tab bar keeps its presses to itself, so each press on the tab control reaches the handler once.
    SSTab1->tabBar()->setAttribute(Qt::WA_NoMousePropagation);
    Ctl::onMouseDown(SSTab1, tabMouse);
    Ctl::onMouseDown(SSTab1->tabBar(), tabMouse);

    Ctl::onClick(LstFnt, [this] { LstFnt_Click(); });
    Ctl::onKeyUp(LstFnt, [this](int& code, int shift) { LstFnt_KeyUp(code, shift); });
    Ctl::onValidate(LstFnt, [this](bool& cancel) { LstFnt_Validate(cancel); });
    Ctl::onClick(LstSize, [this] { LstSize_Click(); });
    Ctl::onChange(LstSize, [this] { LstSize_Change(); });
    Ctl::onKeyPress(LstSize, [this](int& ascii) { LstSize_KeyPress(ascii); });
    Ctl::onValidate(LstSize, [this](bool& cancel) { LstSize_Validate(cancel); });
    Ctl::onClick(LstWidth, [this] { LstWidth_Click(); });
    Ctl::onChange(LstWidth, [this] { LstWidth_Change(); });
    Ctl::onKeyPress(LstWidth, [this](int& ascii) { LstWidth_KeyPress(ascii); });
    Ctl::onValidate(LstWidth, [this](bool& cancel) { LstWidth_Validate(cancel); });
    Ctl::onClick(LstStyle, [this] { LstStyle_Click(); });
    Ctl::onClick(ChUnderLine, [this] { ChUnderLine_Click(); });
    Ctl::onClick(ChStrKOut, [this] { ChStrKOut_Click(); });
    Ctl::onClick(cmbUnit, [this] { cmbUnit_Click(); });
    Ctl::onClick(cmbTgPrinter, [this] { cmbTgPrinter_Click(); });
    for (int i = 0; i < 2; ++i) {
        Ctl::onClick(ChkGF[i], [this, i] { ChkGF_Click(i); });
        Ctl::onClick(Option1[i], [this, i] { Option1_Click(i); });
        Ctl::onClick(CmbGF[i], [this, i] { CmbGF_Click(i); });
    }
    Ctl::onClick(CmbFCodePage, [this] { CmbFCodePage_Click(); });
    Ctl::onClick(cmbRange, [this] { cmbRange_Click(); });
    Ctl::onChange(TxtText, [this] { TxtText_Change(); });
    Ctl::onClick(BtBrowse, [this] { BtBrowse_Click(); });
    Ctl::onClick(btSelect, [this] { btSelect_Click(); });

    Ctl::onClick(BtDel, [this] { BtDel_Click(); });
    Ctl::onClick(btProperties, [this] { btProperties_Click(); });
    Ctl::onClick(btStore, [this] { btStore_Click(); });
    Ctl::onClick(btLoad, [this] { btLoad_Click(); });
    Ctl::onClick(BtDownload, [this] { BtDownload_Click(); });
    Ctl::onClick(btCancel, [this] { btCancel_Click(); });
    Ctl::onKeyDown(ViewFonts, [this](int& code, int shift) { ViewFonts_KeyDown(code, shift); });
    Ctl::onTimer(Timer1, [this] { Timer1_Timer(); });

    Ctl::onClick(btStart, [this] { btStart_Click(); });

    Ctl::onClick(btGet, [this] { btGet_Click(); });
    Ctl::onClick(ChkMem, [this] { ChkMem_Click(); });
    Ctl::onClick(ChkMemCart, [this] { ChkMemCart_Click(); });
    Ctl::onClick(cmbFontPort, [this] { cmbFontPort_Click(); });
    Ctl::onClick(cmbFmwPort, [this] { cmbFmwPort_Click(); });
    Ctl::onClick(btLbFonts, [this] { btLbFonts_Click(); });
    Ctl::onClick(btLbImages, [this] { btLbImages_Click(); });
    Ctl::onClick(btLbLayouts, [this] { btLbLayouts_Click(); });
    Ctl::onClick(btLbTest, [this] { btLbTest_Click(); });
    Ctl::onClick(btDelFonts, [this] { btDelFonts_Click(); });
    Ctl::onClick(btDelImages, [this] { btDelImages_Click(); });
    Ctl::onClick(btDelLayouts, [this] { btDelLayouts_Click(); });
    Ctl::onClick(cmbLanguage, [this] { cmbLanguage_Click(); });
}

void FrmFntDown::Load()
{
    if (loaded_)
        return;
    loaded_ = true;
    Ctl::runGuarded([this] { Form_Load(); });
}

void FrmFntDown::showEvent(QShowEvent* event)
{
    Load();
    QWidget::showEvent(event);
}

void FrmFntDown::closeEvent(QCloseEvent* event)
{
    // The close box asks with mode 0, the program's own close() with mode 1.
    int cancel = 0;
    const int mode = event->spontaneous() ? 0 : 1;
    Ctl::runGuarded([&] {
        Form_QueryUnload(cancel, mode);
        if (!cancel)
            Form_Unload(cancel);
    });
    if (cancel)
        event->ignore();
    else
        event->accept();
}

TPortIO& FrmFntDown::PortIO()
{
    if (!PortIO_)
        PortIO_ = std::make_unique<TPortIO>();
    return *PortIO_;
}

// ---- Start-up -------------------------------------------------------------------------------------------------

void FrmFntDown::Form_Load()
{
    Ctl::setTab(SSTab1, PageSetup);
    SetTabStops();
    // Still to come here: the printer-letter lists, Add Font, the picker and rotation buttons, the font-set buttons
    // and the USB option.
    LoadLanguageFile();
    SelectStartLanguage();

    // A failing step of these is passed over.
    try {
        Globals::AppTitle = MyCommon::AppInfo().GetLanguage(1000);
    } catch (const ComError&) {
    }
    // Still to come here: the second-instance check, the preview rectangle, the face and width lists; then, under
    // the error handler below, the composer's first choices, the font downloader and the code-page filter.

    try {
        ShowPortErrors = false;
        FillAllPortLists();
        // Still to come here: the first memory figures and the output range.
        SelectCommandLinePort();
        SetupTabFirstVisit = true;
    } catch (const ComError& e) {
        ErrorBox::Show(e);
        Ctl::setTab(SSTab1, PageFontSelection);
        ShowPortErrors = true;
    }
}

bool FrmFntDown::LoadLanguageFile()
{
    CInfo& info = MyCommon::AppInfo();
    bool loaded = false;
    try {
        loaded = info.MakeDoc(QDir(ModelParams::programFolder()).filePath(ModelParams::current().languageFileName));
        info.FillListWithLanguages(cmbLanguage);
    } catch (const ComError& e) {
        // A language file that cannot be read as one counts as missing: the window starts with the built-in list
        // and its designed captions.
        ErrorBox::Show(e);
        info.Release();
        loaded = false;
        info.FillListWithLanguages(cmbLanguage);
    }
    cmbLanguage->setVisible(loaded);
    Lb1[21]->setVisible(loaded);
    return loaded;
}

void FrmFntDown::SelectStartLanguage()
{
    const ModelParams& model = ModelParams::current();
    try {
        QString name = QStringLiteral("English");
        if (model.readsLanguageSetting) {
            HKEY root = HKEY_CURRENT_USER;
            QString key = model.languageRegistryKey;
            QString value = QStringLiteral("Language");
            name = MyCommon::GetRegSetting(root, key, value).toText();
            if (name.isEmpty())
                name = MyCommon::AppInfo().GetDefaultLanguage();
        }
        Ctl::setText(cmbLanguage, name);
        return;
    } catch (const ComError&) {
        // Not in the list, or its selection failed: the user's language of the built-in list, else English.
    }
    try {
        const int at = MyCommon::AppInfo().FindDefaultLang();
        if (at >= 0 && at < cmbLanguage->count())
            Ctl::setListIndex(cmbLanguage, at);
    } catch (const ComError&) {
    }
    if (cmbLanguage->currentIndex() >= 0)
        return;
    try {
        Ctl::setText(cmbLanguage, QStringLiteral("English"));
    } catch (const ComError&) {
        // No language to choose: the window keeps its designed captions.
    }
}

void FrmFntDown::FillAllPortLists()
{
    FillPortLists(true);
    FillPortLists(false);
    Ctl::addItem(cmbFontPort, QStringLiteral("FILE:"));
    Ctl::setListIndex(cmbFontPort, 0);
    if (cmbFmwPort->count() == 0) {
        cmbFmwPort->setEnabled(false);
        btStart->setEnabled(false);
    } else {
        Ctl::setListIndex(cmbFmwPort, 0);
    }
}

void FrmFntDown::SelectCommandLinePort()
{
    const QString port = CommandLine_.trimmed();
    if (port.isEmpty())
        return;
    for (QComboBox* list : {cmbFontPort, cmbFmwPort}) {
        for (int i = 0; i < list->count(); ++i) {
            if (list->itemText(i) == port) { // whole text, letter case as given
                Ctl::setListIndex(list, i);
                break;
            }
        }
    }
}

// ---- Port lists -----------------------------------------------------------------------------------------------

void FrmFntDown::FillPortLists(bool parallel)
{
    try {
        for (int i = 1; i <= PortMap::MaxPort; ++i) {
            const QString name =
                (parallel ? QStringLiteral("LPT") : QStringLiteral("COM")) + QString::number(i) + QLatin1Char(':');
            if (!ProbePort(name))
                continue;
            QString display = name;
            if (name.startsWith(QLatin1String("COM"))) {
                Variant bare(name.left(name.size() - 1));
                if (PortRegistry.Get_PortName_info(bare))
                    display = QStringLiteral("USB (") + name + QLatin1Char(')');
            }
            Ctl::addItem(cmbFontPort, display);
            Ctl::addItem(cmbFmwPort, display);
        }
    } catch (const ComError& e) {
        ErrorBox::Show(e);
    }
    LbTgPort->setText(cmbFontPort->currentIndex() >= 0 ? cmbFontPort->currentText() : QString());
}

bool FrmFntDown::ProbePort(const QString& name)
{
    TPortIO& port = PortIO();
    port.setPortName(name);
    try {
        if (port.OpenPort(false, 10000) != 0)
            return false;
        port.ClosePort();
        return true;
    } catch (const ComError& e) {
        qWarning("Port %s left out of the lists: %s", qPrintable(name), e.what());
    }
    // A port whose set-up failed half way may still be open. Left so, the port object would refuse every later
    // open, the next probes included.
    if (port.isOpen()) {
        try {
            port.ClosePort();
        } catch (const ComError&) {
        }
        if (port.isOpen())
            PortIO_.reset(); // its destructor closes the device; the next use makes a fresh object
    }
    return false;
}

// ---- Language, captions and help ------------------------------------------------------------------------------

void FrmFntDown::cmbLanguage_Click()
{
    // No entry chosen: there is no language to apply or to keep.
    if (cmbLanguage->currentIndex() < 0)
        return;
    MyCommon::AppInfo().ChangeLanguage(cmbLanguage->currentText());
    ApplyLanguage();
    FillWidthList();
    // The language in force: English when the chosen one lacked a text.
    SaveLanguageSetting(cmbLanguage->currentText());
}

bool FrmFntDown::FallBackToEnglish()
{
    int english = -1;
    for (int i = 0; i < cmbLanguage->count() && english < 0; ++i)
        if (cmbLanguage->itemText(i) == QLatin1String("English"))
            english = i;
    if (english < 0 || english == cmbLanguage->currentIndex())
        return false;
    Ctl::setListIndex(cmbLanguage, english);
    return true;
}

bool FrmFntDown::ApplyStep(const std::function<void()>& step)
{
    try {
        step();
        return true;
    } catch (const ComError&) {
    }
    return !FallBackToEnglish();
}

void FrmFntDown::ApplyLanguage()
{
    CInfo& info = MyCommon::AppInfo();
    // Without a language file every lookup gives an empty text; captions then keep what they show.
    const auto caption = [&](int32_t id, const std::function<void(const QString&)>& set) {
        return ApplyStep([&] {
            const QString text = info.GetLanguage(id);
            if (!text.isEmpty() || info.LanguageDoc())
                set(text);
        });
    };

    if (!caption(1000, [&](const QString& t) { setWindowTitle(t); }))
        return;
    for (int page = 0; page < SSTab1->count() && page < 5; ++page)
        if (!caption((page + 1) * 100 + 1000, [&](const QString& t) { SSTab1->setTabText(page, t); }))
            return;

    const QList<QPointer<QObject>> controls = controls_;
    for (const QPointer<QObject>& c : controls) {
        auto* w = qobject_cast<QWidget*>(c.data());
        const QString tag = w ? Ctl::tag(w) : QString();
        if (tag.isEmpty())
            continue;
        bool isNumber = false;
        const int32_t id = tag.toInt(&isNumber);
        if (!isNumber)
            continue;
        if (!caption(id, [&](const QString& t) { Ctl::setCaption(w, t); }))
            return;
    }

    // The style list in the new language; an entry whose text is missing keeps its old text.
    QStringList before;
    for (int i = 0; i < LstStyle->count(); ++i)
        before << LstStyle->itemText(i);
    Ctl::clearList(LstStyle);
    for (int k = 0; k < 4; ++k) {
        QString entry = before.value(k);
        if (!ApplyStep([&] { entry = info.GetLanguage(1120 + k); }))
            return;
        Ctl::addItem(LstStyle, entry);
    }
    if (!ApplyStep([&] { Ctl::setListIndex(LstStyle, 0); }))
        return;

    for (int column = 0; column < 6; ++column)
        if (!caption(1201 + column, [&](const QString& t) { ViewFonts->headerItem()->setText(column, t); }))
            return;
}

void FrmFntDown::SaveLanguageSetting(const QString& name)
{
    HKEY root = HKEY_CURRENT_USER;
    QString key = ModelParams::current().languageRegistryKey;
    QString value = QStringLiteral("Language");
    QString data = name;
    MyCommon::SaveRegSetting(root, key, value, data);
}

void FrmFntDown::FillWidthList()
{
    // The width list, with the range and unit lists, belongs to the font composer, which fills it here.
}

void FrmFntDown::LoadCodeTable(bool asciiOnly)
{
    ::LoadCodeTable(asciiOnly, CodePageMap, MyCommon::CodeTable, MyCommon::CurFontDef());
}

void FrmFntDown::btHelp_Click()
{
    HelpViewer::ShowTopic(5011 + SSTab1->currentIndex());
}

// ---- Tabs -----------------------------------------------------------------------------------------------------

void FrmFntDown::SSTab1_Click(int /*PreviousTab*/)
{
    SetTabStops();
    const int page = SSTab1->currentIndex();
    if (page == PageFirmware) {
        Frame7->setVisible(true);
        Frame7->setEnabled(true);
        // The wizard needs a firmware port and a printer whose firmware it can update.
        btStart->setEnabled(Globals::OldFirmware == 0 && cmbFmwPort->count() > 0);
    }
    if (page == PageSetup) {
        if (SetupTabFirstVisit) {
            // Start-up has just shown this page's figures: the first return only lets port errors be reported.
            SetupTabFirstVisit = false;
            ShowPortErrors = true;
        } else {
            Display_Mem();
        }
    }
}
