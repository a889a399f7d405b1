// The designed form: the pages of the tab control and their controls, with their designed captions.
#include "modeltool/window/FrmFntDown.h"

#include "modeltool/fonts/CodePages.h"
#include "modeltool/fonts/FontSetList.h"
#include "modeltool/forms/Ctl.h"
#include "modeltool/forms/DesignedWidthList.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFileDialog>
#include <QGridLayout>
#include <QGroupBox>
#include <QHeaderView>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QTextEdit>
#include <QTimer>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {

// A list the user can type into behaves as a plain text box with a drop-down list: no completion, and Enter does
// not add the typed text as an entry.
void makeEditable(QComboBox* list)
{
    // Typing is what makes these lists usable: LstSize and LstWidth read back whatever text is in
    // the box, and their KeyPress handlers in the composer filter which keys reach it.
    list->setEditable(true);
    list->setInsertPolicy(QComboBox::NoInsert);
    list->setCompleter(nullptr);
}

// A list keeps its designed width whatever its entries are (installed faces, printer names).
QComboBox* newList(int characters = 8)
{
    // Every list on these pages comes from here, so each one shares the designed-width behaviour.
    // The number is how wide the list is made, counted in characters; the default of 8 suits the
    // short size, unit and width lists.
    return new DesignedWidthList(characters);
}

// Returns the label it was given, so a new label can be wrapped inside the expression that creates
// it.
QLabel* wrappedLabel(QLabel* label)
{
    label->setWordWrap(true);
    return label;
}

} // namespace

// Builds the font composer page: captions, the face, style, size, unit and width lists, the
// effects box, the sample text and preview, the code page and output range lists, and the two
// rotation rows. It then places them all in a ten-row grid. The composer handlers read and write
// these same members, so each one must exist before its handler can run.
void FrmFntDown::buildFontSelection(QWidget* page)
{
    // All five caption labels must exist before they are named. The naming below follows the
    // caption order Font, Style, Size, Units, Width, Preview, which is not the array order.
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

    // Wider than the other lists because it shows installed face names.
    LstFnt = newList(18);
    nameControl(LstFnt, QStringLiteral("LstFnt"));
    LstStyle = newList();
    nameControl(LstStyle, QStringLiteral("LstStyle"));
    // The size is typed as well as picked; LstSize_KeyPress lets through only digits, backspace
    // and, for millimetres and inches, the decimal point.
    LstSize = newList();
    makeEditable(LstSize);
    nameControl(LstSize, QStringLiteral("LstSize"));
    cmbUnit = newList();
    nameControl(cmbUnit, QStringLiteral("cmbUnit"));
    // The width is typed as a percentage; LstWidth_Change reads it as a whole number and caps it
    // at the list's last entry.
    LstWidth = newList();
    makeEditable(LstWidth);
    nameControl(LstWidth, QStringLiteral("LstWidth"));
    // The percent sign sits beside the width box because every width entry after the first is a
    // percentage (FillWidthList adds 20 to 500 in steps of 10).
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

    // The starting sample text for the preview.
    TxtText = new QLineEdit(QStringLiteral("VaBbYyZz"));
    nameControl(TxtText, QStringLiteral("TxtText"));
    // The preview area: at least 360 by 110, with a sunken frame and centred content.
    picfont = new QLabel;
    nameControl(picfont, QStringLiteral("picfont"));
    picfont->setMinimumSize(360, 110);
    picfont->setFrameShape(QFrame::StyledPanel);
    picfont->setFrameShadow(QFrame::Sunken);
    picfont->setAlignment(Qt::AlignCenter);
    // Without auto-fill the Window colour set below is not painted, so the preview would take the
    // page's background instead of white.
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
    // Starts disabled; nothing on this page turns it on.
    BtBrowse->setEnabled(false);
    btSelect = new QPushButton(QStringLiteral("Add Font"));
    nameControl(btSelect, QStringLiteral("btSelect"), -1, 1113);

    Frame2 = new QGroupBox(QStringLiteral("Bitmap Font Name/Rotation:"));
    nameControl(Frame2, QStringLiteral("Frame2"), -1, 1114);
    auto* rotation = new QGridLayout(Frame2);
    for (int i = 0; i < 2; ++i) {
        // Only two characters wide, since each entry is a single letter; CmbGF_Click keeps the two
        // rotations from showing the same letter.
        CmbGF[i] = newList(2);
        nameControl(CmbGF[i], QStringLiteral("CmbGF"), i);
        ChkGF[i] = new QCheckBox(FontSetList::rotationText(i), Frame2);
        nameControl(ChkGF[i], QStringLiteral("ChkGF"), i);
        // Each rotation has a check box and a hidden option button with the same caption.
        // ChkGF_Click and Option1_Click each enable the letter lists and btSelect from their own
        // pair alone.
        Option1[i] = new QRadioButton(FontSetList::rotationText(i), Frame2);
        nameControl(Option1[i], QStringLiteral("Option1"), i);
        Option1[i]->setVisible(false);
        rotation->addWidget(CmbGF[i], i, 0);
        // The check boxes and the option buttons take turns in one place: only one pair is ever shown.
        rotation->addWidget(ChkGF[i], i, 1);
        rotation->addWidget(Option1[i], i, 1);
    }
    // The letter lists are filled before their enabled states are set below.
    FillLetterCombos();
    // The first rotation is wanted and its letter list open; the second is off until its box is ticked.
    ChkGF[0]->setChecked(true);
    // The enabled states are set directly here to match the ticks, so they do not depend on a
    // click handler running.
    CmbGF[1]->setEnabled(false);
    // The empty third column takes the spare width, so the letter lists and boxes stay compact at
    // the left.
    rotation->setColumnStretch(2, 1);

    auto* width = new QHBoxLayout;
    width->addWidget(LstWidth, 1);
    width->addWidget(Label5);

    // Row 6 holds the preview and is the only row that stretches. The caption labels sit in row 0,
    // with their lists in row 1 below them.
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
    // The effects box spans rows 2 and 3 in the style column, beside the width caption and the
    // width box.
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
    // Aligned to the bottom so the button lines up with the foot of the rotation frame.
    grid->addWidget(btSelect, 9, 3, Qt::AlignBottom);
    grid->setRowStretch(6, 1);
    // The four columns share spare width equally.
    for (int c = 0; c < 4; ++c)
        grid->setColumnStretch(c, 1);
}

// Builds the download page: a tree listing the composed font set, a progress bar, a column of set
// buttons, the port and memory captions, a 50 ms timer and a file dialog made on demand. The set
// buttons and Cancel start disabled.
void FrmFntDown::buildFontDownload(QWidget* page)
{
    ViewFonts = new QTreeWidget;
    nameControl(ViewFonts, QStringLiteral("ViewFonts"));
    ViewFonts->setColumnCount(FontSetList::ColumnCount);
    ViewFonts->setHeaderLabels({QStringLiteral("Font"), QStringLiteral("Printer Font Name"), QStringLiteral("Rotation"),
                                QStringLiteral("Size"), QStringLiteral("Required Memory"),
                                QStringLiteral("Output Range")});
    ViewFonts->setRootIsDecorated(false);
    ViewFonts->setUniformRowHeights(true);
    ViewFonts->setAllColumnsShowFocus(true);
    // Whole rows are selected, several at once, with shift and control.
    ViewFonts->setSelectionMode(QAbstractItemView::ExtendedSelection);
    ViewFonts->setSelectionBehavior(QAbstractItemView::SelectRows);
    // This resizes the sections once, to fit the header captions, because the tree is still empty
    // at this point.
    ViewFonts->header()->resizeSections(QHeaderView::ResizeToContents);

    PgB = new QProgressBar;
    nameControl(PgB, QStringLiteral("PgB"));
    // The bar's value is a percentage from 0 to 100, with no text drawn.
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
    EnableSetButtons(false);
    btCancel->setEnabled(false);

    Lb1[9] = new QLabel(QStringLiteral("Download Port:"));
    nameControl(Lb1[9], QStringLiteral("Lb1"), 9, 1214);
    LbTgPort = new QLabel;
    nameControl(LbTgPort, QStringLiteral("LbTgPort"));
    Lb1[7] = new QLabel(QStringLiteral("Requried free memory in printer 72kB"));
    nameControl(Lb1[7], QStringLiteral("Lb1"), 7, 1207);
    lbReqMemSum = new QLabel(QStringLiteral("0K"));
    nameControl(lbReqMemSum, QStringLiteral("lbReqMemSum"));

    // Parented to the form and given its interval, but not started here.
    Timer1 = new QTimer(this);
    nameControl(Timer1, QStringLiteral("Timer1"));
    Timer1->setInterval(50);

    // The dialog is built only when the maker is called. Its parent is the form, so the form owns
    // it; it uses the non-native dialog.
    cdlConfig.setMaker([this] {
        auto* dialog = new QFileDialog(this);
        nameControl(dialog, QStringLiteral("cdlConfig"));
        dialog->setOption(QFileDialog::DontUseNativeDialog);
        return dialog;
    });

    auto* buttons = new QVBoxLayout;
    // The buttons stack top to bottom in this order, and the stretch keeps them at the top of the
    // column.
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

// Builds the firmware page: a group box of wrapped explanation labels taken from a table, one more
// empty wrapped label under it, and the button that starts the wizard.
void FrmFntDown::buildFirmware(QWidget* page)
{
    Frame7 = new QGroupBox;
    nameControl(Frame7, QStringLiteral("Frame7"));
    struct Text {
        int index;
        int textId;
        const char* caption;
    };
    // Each entry gives the Lb1 slot, the number passed to nameControl and the designed caption.
    // Slot 14 is left out of the table and made separately below.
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
    // The rows follow table order, one row per entry.
    for (const Text& t : texts) {
        Lb1[t.index] = wrappedLabel(new QLabel(QString::fromUtf8(t.caption)));
        nameControl(Lb1[t.index], QStringLiteral("Lb1"), t.index, t.textId);
        // The two destinations are indented under their introduction.
        frame->addWidget(Lb1[t.index], row++, t.index == 12 || t.index == 13 ? 1 : 0, 1,
                         t.index == 12 || t.index == 13 ? 1 : 2);
    }
    // Column 0 is kept at least 24 wide to form the indent. The two destination rows sit in column
    // 1 only; every other row spans both columns.
    frame->setColumnMinimumWidth(0, 24);
    frame->setColumnStretch(1, 1);

    // Has no designed caption, and is named with the same number as Lb1[13].
    Lb1[14] = wrappedLabel(new QLabel);
    nameControl(Lb1[14], QStringLiteral("Lb1"), 14, 1304);
    btStart = new QPushButton(QStringLiteral("Start Firware Download Wizard"));
    nameControl(btStart, QStringLiteral("btStart"), -1, 1309);

    auto* grid = new QGridLayout(page);
    grid->addWidget(Frame7, 0, 0, 1, 2);
    grid->addWidget(Lb1[14], 1, 0, 1, 2);
    // The stretch on column 0 pushes the button to the right.
    grid->addWidget(btStart, 2, 1);
    grid->setRowStretch(3, 1);
    grid->setColumnStretch(0, 1);
}

// Builds the setup page as a two-by-two grid of group boxes (memory, download settings, label
// printouts, delete objects), with a hidden language row under them.
void FrmFntDown::buildSetup(QWidget* page)
{
    Frame5 = new QGroupBox(QStringLiteral("Memory and download information"));
    nameControl(Frame5, QStringLiteral("Frame5"), -1, 1401);
    Text1 = new QTextEdit;
    nameControl(Text1, QStringLiteral("Text1"));
    // Read-only text where Tab moves focus instead of inserting a tab, and long lines scroll
    // rather than wrap.
    Text1->setReadOnly(true);
    Text1->setTabChangesFocus(true);
    Text1->setLineWrapMode(QTextEdit::NoWrap);
    Text1->setFont(QFont(QStringLiteral("Arial")));
    Text1->setMinimumHeight(90);
    Label1 = new QLabel(QStringLiteral("Free Memory:"));
    nameControl(Label1, QStringLiteral("Label1"), -1, 1424);
    // Designed placeholder figures, shown until something replaces them.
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
    // The order matters: cmbTgPrinter_Click maps index 0 to 203 by 203 dots and PrinterDpi 200,
    // and index 1 to 300 by 305 dots and PrinterDpi 300, then reapplies the size in the new
    // printer dots.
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
    // The caption and its list are hidden together.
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
    // The language row spans both columns, and the empty row 3 under it takes the spare height.
    grid->addLayout(language, 2, 0, 1, 2);
    grid->setRowStretch(3, 1);
    grid->setColumnStretch(0, 1);
    grid->setColumnStretch(1, 1);
}

// Builds the about page: an image area, a bold title one and a half times the normal size, the
// version, and two wrapped notice labels. All of them sit right of the image, which stays at the
// top.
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
        // Scales the label's own point size, so the title follows whatever font the label already
        // has.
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
    // The image spans the title and version rows and stays at the top.
    grid->addWidget(Picture1, 0, 0, 2, 1, Qt::AlignTop);
    grid->addWidget(Lb1[5], 0, 1);
    grid->addWidget(Label8, 1, 1);
    grid->addWidget(Lb1[6], 2, 1);
    grid->addWidget(Lb1[8], 3, 1);
    grid->setRowStretch(4, 1);
    grid->setColumnStretch(1, 1);
}
