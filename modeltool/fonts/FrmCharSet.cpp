/*
 * Builds the modal character picker and keeps its grid image, the composed definition and the
 * shared range values in step. Form_Load runs once, on the first Load or show: it takes fonts from
 * the current font, draws every code-table character into grid_ and paints the characters already
 * chosen in blue. Later edits redraw single cells into grid_, and showGrid copies the image to the
 * grid box, so each change becomes visible only after showGrid. Clicks and range buttons add or
 * remove items of MyCommon::CurFontDef, keyed by printer code (table index plus 32), and mark the
 * range as custom. done runs Form_Unload once, however the picker closes.
 */
#include "modeltool/fonts/FrmCharSet.h"

#include "modeltool/common/CInfo.h"
#include "modeltool/common/MyCommon.h"
#include "modeltool/fonts/CChrCollection.h"
#include "modeltool/fonts/CodePages.h"
#include "modeltool/fonts/FontObjects.h"
#include "modeltool/fonts/FontRanges.h"
#include "modeltool/fonts/cfnt.h"
#include "modeltool/forms/Ctl.h"
#include "modeltool/forms/HelpViewer.h"
#include "modeltool/forms/NamedControls.h"
#include "platform/base/ComError.h"

#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>

namespace {

// The grid box as designed: 4900 by 5600 twips, cells of about 23 pixels.
constexpr int GridWidth = 327;
constexpr int GridHeight = 373;
// The magnifier: 960 by 960 twips.
constexpr int MagnifierSize = 64;

// std::nearbyint rounds under the current rounding mode, ties to even by default: 23.5 gives 24
// and 22.5 gives 22.
int roundToInt(double x)
{
    return int(std::nearbyint(x));
}

} // namespace

FrmCharSet::FrmCharSet(const QString& codePage, QComboBox* rangeList, QWidget* parent)
    : QDialog(parent), codePage_(codePage), rangeList_(rangeList)
{
    setObjectName(QStringLiteral("FrmCharSet"));
    setWindowTitle(QStringLiteral("Select Characters"));
    setModal(true);
    // Names and caption ids; the picker finds its controls through its members, so the list is not kept.
    NamedControls named;
    const auto tagged = [&named](QWidget* control, const char* name, int textId, int index = -1) {
        named.add(control, QString::fromLatin1(name), index, textId);
    };

    Picture1 = new QLabel;
    tagged(Picture1, "Picture1", 0);
    // A fixed size keeps the cell size computed in DrawGrid valid for the picker's whole life.
    Picture1->setFixedSize(GridWidth, GridHeight);
    Picture1->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    Picture1->setCursor(Qt::CrossCursor);

    // The magnifier is parented to the dialog directly and kept out of every layout, so
    // ShowMagnifier can move it freely over the grid box.
    Picture2 = new QLabel(this);
    tagged(Picture2, "Picture2", 0);
    Picture2->setFixedSize(MagnifierSize, MagnifierSize);
    Picture2->setFrameShape(QFrame::Box);
    Picture2->setAutoFillBackground(true);
    Picture2->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    {
        QPalette colours = Picture2->palette();
        colours.setColor(QPalette::Window, Qt::white);
        colours.setColor(QPalette::WindowText, Qt::black);
        Picture2->setPalette(colours);
    }
    // The magnifier shows the character under a held button; the pointer stays the grid's.
    Picture2->setAttribute(Qt::WA_TransparentForMouseEvents);
    // It stays hidden until the right button is held over the grid, and Form_Load hides it again.
    Picture2->setVisible(false);

    Frame7 = new QGroupBox(QStringLiteral("Character Set"));
    tagged(Frame7, "Frame7", 2001);
    BtStandard = new QPushButton(QStringLiteral("Standard"));
    tagged(BtStandard, "BtStandard", 2002);
    BtExtended = new QPushButton(QStringLiteral("Extended"));
    tagged(BtExtended, "BtExtended", 2003);
    BtLwCase = new QPushButton(QStringLiteral("Lower Case"));
    tagged(BtLwCase, "BtLwCase", 2004);
    BtUpCase = new QPushButton(QStringLiteral("Upper Case"));
    tagged(BtUpCase, "BtUpCase", 2005);
    BtNumeric = new QPushButton(QStringLiteral("Numeric"));
    tagged(BtNumeric, "BtNumeric", 2006);
    BtClear = new QPushButton(QStringLiteral("Clear"));
    tagged(BtClear, "BtClear", 2007);
    auto* buttons = new QVBoxLayout(Frame7);
    for (QPushButton* b : {BtStandard, BtExtended, BtLwCase, BtUpCase, BtNumeric, BtClear})
        buttons->addWidget(b);

    // Only slots 5 and 6 of Lb1 are filled; the others stay nullptr.
    Lb1[5] = new QLabel(QStringLiteral("Unicode Index:"));
    tagged(Lb1[5], "Lb1", 2009, 5);
    TxtCode = new QLineEdit;
    tagged(TxtCode, "TxtCode", 0);
    // Read-only; Picture1_MouseMove writes the printer code of the cell under the pointer here.
    TxtCode->setReadOnly(true);
    Lb1[6] = new QLabel(QStringLiteral("Code Pages:"));
    tagged(Lb1[6], "Lb1", 2010, 6);
    TxtCodePage = new QLineEdit;
    tagged(TxtCodePage, "TxtCodePage", 0);
    // The code page is chosen in the main window; here it is only shown.
    TxtCodePage->setReadOnly(true);

    BtHelp = new QPushButton(QStringLiteral("Help"));
    tagged(BtHelp, "BtHelp", 2008);
    cmdOk = new QPushButton(QStringLiteral("OK"));
    tagged(cmdOk, "cmdOk", 2011);
    cmdOk->setDefault(true);

    auto* side = new QVBoxLayout;
    side->addWidget(Frame7);
    side->addWidget(Lb1[5]);
    side->addWidget(TxtCode);
    side->addWidget(Lb1[6]);
    side->addWidget(TxtCodePage);
    side->addStretch();
    side->addWidget(BtHelp);
    side->addWidget(cmdOk);

    auto* layout = new QHBoxLayout(this);
    layout->addWidget(Picture1, 0, Qt::AlignTop);
    layout->addLayout(side);
    // The dialog takes the layout's size hint and cannot be resized.
    layout->setSizeConstraint(QLayout::SetFixedSize);

    Ctl::onClick(BtStandard, [this] { BtStandard_Click(); });
    Ctl::onClick(BtExtended, [this] { BtExtended_Click(); });
    Ctl::onClick(BtLwCase, [this] { BtLwCase_Click(); });
    Ctl::onClick(BtUpCase, [this] { BtUpCase_Click(); });
    Ctl::onClick(BtNumeric, [this] { BtNumeric_Click(); });
    Ctl::onClick(BtClear, [this] { BtClear_Click(); });
    Ctl::onClick(BtHelp, [this] { BtHelp_Click(); });
    Ctl::onClick(cmdOk, [this] { cmdOk_Click(); });
    // The key handler zeroes every key, so the code-page box never takes typed input.
    Ctl::onKeyPress(TxtCodePage, [this](int& ascii) { TxtCodePage_KeyPress(ascii); });
    Ctl::onMouseDown(Picture1, [this](int b, int s, int x, int y) { Picture1_MouseDown(b, s, x, y); });
    Ctl::onMouseMove(Picture1, [this](int b, int s, int x, int y) { Picture1_MouseMove(b, s, x, y); });
    Ctl::onMouseUp(Picture1, [this](int b, int s, int x, int y) { Picture1_MouseUp(b, s, x, y); });
}

FrmCharSet::~FrmCharSet()
{
    Ctl::detach(this);
}

void FrmCharSet::Load()
{
    // showEvent calls Load on every show, so this flag keeps Form_Load from running again and
    // wiping the grid or the selection.
    if (loaded_)
        return;
    loaded_ = true;
    Ctl::runGuarded([this] { Form_Load(); });
}

void FrmCharSet::showEvent(QShowEvent* event)
{
    Load();
    QDialog::showEvent(event);
}

void FrmCharSet::done(int result)
{
    // Escape, the close box, OK and FrmOff each reach done; the flag makes Form_Unload run on the
    // first close only.
    if (!unloaded_) {
        unloaded_ = true;
        Ctl::runGuarded([this] { Form_Unload(); });
    }
    QDialog::done(result);
}

int32_t FrmCharSet::upperBound() const
{
    // This is 223 for a full table, 95 for the ASCII choice, and -1 for an empty table, in which
    // case the drawing loops draw no character.
    return int32_t(MyCommon::CodeTable.size()) - 1;
}

// Example: for cells of 23 by 23, the point (326, 372) gives col 14 clamped to 13 and row 16
// clamped to 15, so index 13 + 15 * 14 = 223.
int FrmCharSet::CellIndex(int x, int y, int w, int h)
{
    if (w <= 0 || h <= 0)
        return -1;
    // A point on the grid's far edge belongs to the last column or row, never to the next row's first cell.
    const int col = std::clamp(x / w, 0, Columns - 1);
    const int row = std::clamp(y / h, 0, Rows - 1);
    return col + row * Columns;
}

// The fonts must be set before DrawGrid, and the definition cleared before ShowSelection, or stale
// choices would be painted.
void FrmCharSet::Form_Load()
{
    Picture2->setVisible(false);
    const cfnt& font = MyCommon::CurFont();
    gridFont_ = QFont(font.CFaceName());
    // With font merging off, a character the face lacks is not drawn from another font, so the
    // grid shows what the face really holds.
    gridFont_.setStyleStrategy(QFont::NoFontMerging);
    gridFont_.setPixelSize(14);
    gridFont_.setItalic(font.CItalic() != 0);
    // Any weight other than 400 is shown bold.
    gridFont_.setBold(font.CWeight() != 400);
    gridFont_.setStrikeOut(font.CStrikeOut() != 0);
    gridFont_.setUnderline(font.CUnderline() != 0);
    magnifierFont_ = gridFont_;
    // Setting the point size replaces the 14-pixel size copied from the grid font.
    magnifierFont_.setPointSize(20);
    Picture2->setFont(magnifierFont_);

    ApplyLanguage();
    Ctl::setText(TxtCodePage, codePage_);
    DrawGrid();
    // A fixed range is not kept: the picker starts empty unless the range is a custom one already.
    if (MyCommon::RangeName != QLatin1String("Custom"))
        MyCommon::CurFontDef().Clear();
    // With the 96-entry ASCII table, the Extended span (index 0 to 223) would run past upperBound
    // and make SelectRange throw, so the button is disabled.
    if (upperBound() < CodePages::TableSize - 1)
        BtExtended->setEnabled(false);
    ShowSelection();
    showGrid();
}

// rangeList_ is a QPointer and becomes null if the main window's list is gone; count() > 1 ensures
// index 1, the full range, exists.
void FrmCharSet::Form_Unload()
{
    // Nothing chosen: the main window goes back to the full range.
    if (MyCommon::CurFontDef().Count() == 0 && rangeList_ && rangeList_->count() > 1)
        Ctl::setListIndex(rangeList_, 1);
}

void FrmCharSet::ApplyLanguage()
{
    CInfo& info = MyCommon::AppInfo();
    // Without a language file the program's string table answers these ids with locale codes, which are no
    // captions: the picker keeps its designed ones then.
    if (!info.LanguageDoc())
        return;
    // A text the language lacks leaves its caption as it was.
    try {
        // Each caption is fetched separately, so a missing title text does not stop the control
        // captions below.
        setWindowTitle(info.GetLanguage(2000));
    } catch (const ComError&) {
    }
    NamedControls::applyCaptions(findChildren<QWidget*>(), [&info](int32_t id) { return info.GetLanguage(id); });
}

void FrmCharSet::DrawGrid()
{
    // With the 327 by 373 box, cells come out as round(23.36) = 23 wide and round(23.31) = 23
    // high.
    const int width = Picture1->contentsRect().width();
    const int height = Picture1->contentsRect().height();
    // The image is reallocated only when the box size changes; otherwise it is just refilled
    // white.
    if (grid_.size() != QSize(width, height))
        grid_ = QImage(width, height, QImage::Format_RGB32);
    grid_.fill(Qt::white);
    w_ = std::max(1, roundToInt(width / double(Columns)));
    h_ = std::max(1, roundToInt(height / double(Rows)));

    QPainter painter(&grid_);
    painter.setPen(Qt::black);
    // With w_ = 23, vertical lines fall at 0, 23, ..., 322 (15 lines), leaving a thin strip right
    // of the last column.
    for (int x = 0; x <= width; x += w_)
        painter.drawLine(x, 0, x, height);
    for (int y = 0; y <= height; y += h_)
        painter.drawLine(0, y, width, y);
    painter.setFont(gridFont_);
    // Cells are filled in row-major order; with 96 entries, rows 0 to 5 are full and row 6 holds
    // indexes 84 to 95.
    for (int32_t i = 0; i <= upperBound(); ++i)
        drawCharacter(painter, i % Columns, i / Columns, i);
}

void FrmCharSet::drawCharacter(QPainter& painter, int col, int row, int32_t index)
{
    const QRect cell(col * w_, row * h_, w_, h_);
    // A zero character means the code page has nothing at this printer code, and the cell stays
    // blank.
    const char16_t character = CodePages::entryCharacter(MyCommon::CodeTable.at(index));
    if (character == 0)
        return;
    painter.save();
    painter.setClipRect(cell);
    // Centred in its column, the top a little below the cell's top line.
    const QRectF place(cell.left(), cell.top() + h_ * 9.0 / 46.0, w_, h_);
    painter.drawText(place, Qt::AlignHCenter | Qt::AlignTop, QString(QChar(character)));
    painter.restore();
}

void FrmCharSet::DrawCell(int col, int row, int32_t index, bool chosen)
{
    QPainter painter(&grid_);
    // The grid lines around the cell stay visible.
    painter.fillRect(QRect(col * w_ + 1, row * h_ + 1, w_ - 1, h_ - 1), chosen ? QColor(0, 0, 255) : QColor(Qt::white));
    // drawCharacter draws with the painter's current pen, so the pen colour must be set here
    // first: white text on blue when chosen.
    painter.setPen(chosen ? Qt::white : Qt::black);
    painter.setFont(gridFont_);
    drawCharacter(painter, col, row, index);
}

void FrmCharSet::showGrid()
{
    Picture1->setPixmap(QPixmap::fromImage(grid_));
}

// An empty definition only resets the range values. Otherwise each item's printer code is turned
// back into a table index, and items outside the current table (for example codes above 127 under
// the ASCII choice) are skipped. Items are read one-based.
void FrmCharSet::ShowSelection()
{
    CChrCollection& def = MyCommon::CurFontDef();
    if (def.Count() == 0) {
        clearRange();
        return;
    }
    for (int32_t k = 1; k <= def.Count(); ++k) {
        const int32_t index = def.GetItem(k).CurNumber() - CodePages::FirstCode;
        if (index >= 0 && index <= upperBound())
            DrawCell(index % Columns, index / Columns, index, true);
    }
}

void FrmCharSet::SelectCell(int col, int row, int32_t index)
{
    // The item stores the cell position, the printer code (index + 32) and the table's entry
    // value.
    MyCommon::CurFontDef().AddItem(col, row, index + CodePages::FirstCode, MyCommon::CodeTable.at(index));
    DrawCell(col, row, index, true);
}

void FrmCharSet::DeselectCell(int col, int row, int32_t index)
{
    MyCommon::CurFontDef().RemoveItem(index + CodePages::FirstCode);
    DrawCell(col, row, index, false);
}

void FrmCharSet::clearRange()
{
    MyCommon::RangeName.clear();
    MyCommon::RangeText.clear();
    MyCommon::RangeCode = 0;
}

void FrmCharSet::setCustomRange()
{
    // The range text comes from the language strings and can throw before the name and code are
    // set.
    MyCommon::RangeText = MyCommon::AppInfo().GetLanguage(1145);
    MyCommon::RangeName = QStringLiteral("Custom");
    MyCommon::RangeCode = FontRanges::CustomCode;
}

// Bounds are checked before any change, so an out-of-range span leaves the definition untouched.
// Characters already chosen are not added again. col and row advance with index: for example, 16
// starts at col 2, row 1.
void FrmCharSet::SelectRange(int32_t first, int32_t last)
{
    if (first < 0 || last > upperBound())
        throw ComError::standard(ErrorNumbers::SubscriptOutOfRange);
    const CChrCollection& def = MyCommon::CurFontDef();
    int col = first % Columns;
    int row = first / Columns;
    for (int32_t index = first; index <= last; ++index) {
        if (!def.FindItem(index + CodePages::FirstCode))
            SelectCell(col, row, index);
        if (++col >= Columns) {
            col = 0;
            ++row;
        }
    }
    showGrid();
    setCustomRange();
}

void FrmCharSet::SelectFixedRange(int position)
{
    // position is not checked; the buttons pass only 0 to 4.
    const FontRanges::Fixed& range = FontRanges::FixedRanges[position];
    SelectRange(range.from, range.to);
}

void FrmCharSet::BtStandard_Click()
{
    // Position 0: indexes 0 to 95.
    SelectFixedRange(0);
}

void FrmCharSet::BtExtended_Click()
{
    // Position 1: the full table, 0 to 223.
    SelectFixedRange(1);
}

void FrmCharSet::BtNumeric_Click()
{
    // Position 4: indexes 16 to 25.
    SelectFixedRange(4);
}

void FrmCharSet::BtUpCase_Click()
{
    // Position 3: indexes 33 to 58.
    SelectFixedRange(3);
}

void FrmCharSet::BtLwCase_Click()
{
    // Position 2: indexes 65 to 90.
    SelectFixedRange(2);
}

void FrmCharSet::BtClear_Click()
{
    MyCommon::CurFontDef().Clear();
    // Redrawing the whole grid repaints every cell white, which is cheaper than deselecting cells
    // one by one.
    DrawGrid();
    showGrid();
    clearRange();
}

void FrmCharSet::FrmOff()
{
    done(QDialog::Accepted);
}

void FrmCharSet::cmdOk_Click()
{
    done(QDialog::Accepted);
}

void FrmCharSet::BtHelp_Click()
{
    HelpViewer::ShowTopic(5020);
}

void FrmCharSet::TxtCodePage_KeyPress(int& KeyAscii)
{
    // Zeroing the key discards it, which keeps the box unchanged.
    KeyAscii = 0;
}

void FrmCharSet::Picture1_MouseDown(int Button, int /*Shift*/, int X, int Y)
{
    // Button 2, the right button, only shows the magnifier; 1 or 4 toggles the cell; other values
    // are ignored.
    if (Button == 2) {
        ShowMagnifier(X, Y);
        return;
    }
    if (Button != 1 && Button != 4)
        return;
    const int index = CellIndex(X, Y, w_, h_);
    // Clicks on empty cells past the end of the table do nothing.
    if (index < 0 || index > upperBound())
        return;
    const int col = index % Columns;
    const int row = index / Columns;
    CChrCollection& def = MyCommon::CurFontDef();
    if (def.FindItem(index + CodePages::FirstCode))
        DeselectCell(col, row, index);
    else
        SelectCell(col, row, index);
    showGrid();
    // Unlike clearRange, emptying the definition here clears only the name and text; RangeCode
    // keeps its value.
    if (def.Count() > 0) {
        setCustomRange();
    } else {
        MyCommon::RangeName.clear();
        MyCommon::RangeText.clear();
    }
}

void FrmCharSet::Picture1_MouseMove(int Button, int /*Shift*/, int X, int Y)
{
    // While moving, the button state is a mask, so the magnifier follows the pointer while the
    // right button is held with others.
    if (Button & 2)
        ShowMagnifier(X, Y);
    const int index = CellIndex(X, Y, w_, h_);
    // The printer code is shown: for example, cell index 33 shows 65.
    if (index >= 0 && index <= upperBound())
        Ctl::setText(TxtCode, QString::number(index + CodePages::FirstCode));
}

void FrmCharSet::Picture1_MouseUp(int /*Button*/, int /*Shift*/, int /*X*/, int /*Y*/)
{
    // Releasing any button hides the magnifier.
    Picture2->setVisible(false);
}

void FrmCharSet::ShowMagnifier(int x, int y)
{
    const int upper = upperBound();
    // Nothing can be shown before DrawGrid has set the cell size or when the table is empty.
    if (upper < 0 || w_ <= 0)
        return;
    // The character under the pointer; below or beside the filled part of the table, the nearest one of the
    // last filled row.
    int col = std::clamp(x / w_, 0, Columns - 1);
    // Example, with upper = 95: row is clamped to 6, whose cells hold 84 to 95. A pointer at col
    // 13 gives 97 > 95, so col becomes 95 % 14 = 11 and the last character is shown.
    const int row = std::clamp(y / h_, 0, upper / Columns);
    if (col + row * Columns > upper)
        col = upper % Columns;
    const int32_t index = col + row * Columns;

    // The Box frame takes one pixel on each side, so the face is 62 by 62.
    QPixmap face(Picture2->contentsRect().size());
    face.fill(Qt::white);
    {
        QPainter painter(&face);
        painter.setFont(magnifierFont_);
        painter.setPen(Qt::black);
        const char16_t character = CodePages::entryCharacter(MyCommon::CodeTable.at(index));
        if (character != 0)
            painter.drawText(QRect(0, 13, face.width(), face.height() - 13), Qt::AlignHCenter | Qt::AlignTop,
                             QString(QChar(character)));
    }
    Picture2->setPixmap(face);

    // Over the pointer, kept inside the grid box.
    const QRect grid(Picture1->mapTo(this, QPoint(0, 0)), Picture1->size());
    const int left = std::clamp(grid.left() + x - 20, grid.left(), grid.right() + 1 - MagnifierSize);
    const int top = std::clamp(grid.top() + y - 10, grid.top(), grid.bottom() + 1 - MagnifierSize);
    Picture2->move(left, top);
    // Raised so the grid box, which comes after it as a child, cannot hide it.
    Picture2->raise();
    Picture2->setVisible(true);
}
