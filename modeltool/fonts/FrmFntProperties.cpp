/*
 * Shows a frameless pop-up with the properties of the font in the selected row of a font-set list.
 * Only one pop-up exists at a time: the static open_ points to it, Show raises an existing one
 * instead of making another, and FrmOff clears open_ before closing, after which the pop-up
 * deletes itself. Form_Load reads the row's font from CurFontSet by its one-based position, fills
 * the text from Lines and sizes the window. The pop-up closes when it loses activation after
 * having had it.
 */
#include "modeltool/fonts/FrmFntProperties.h"

#include "modeltool/common/CInfo.h"
#include "modeltool/common/MyCommon.h"
#include "modeltool/fonts/CChrCollection.h"
#include "modeltool/fonts/CFntCollection.h"
#include "modeltool/fonts/FontObjects.h"
#include "modeltool/fonts/FontSetList.h"

#include <QEvent>
#include <QTextDocument>
#include <QTextEdit>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>

namespace {

// The designed size: 3255 by 2220 twips.
constexpr int PopupWidth = 217;
constexpr int PopupHeight = 148;

} // namespace

// A QPointer becomes null when the widget is deleted, so current() never returns a closed pop-up.
QPointer<FrmFntProperties> FrmFntProperties::open_;

FrmFntProperties::FrmFntProperties() : QWidget(nullptr, Qt::Tool | Qt::FramelessWindowHint)
{
    setObjectName(QStringLiteral("FrmFntProperties"));
    // Closing deletes the widget, which also nulls open_.
    setAttribute(Qt::WA_DeleteOnClose);
    setFixedSize(PopupWidth, PopupHeight);
    Text1 = new QTextEdit;
    Text1->setObjectName(QStringLiteral("Text1"));
    Text1->setReadOnly(true);
    // No wrapping, so each property stays on one line in the fixed width.
    Text1->setLineWrapMode(QTextEdit::NoWrap);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(Text1);
}

FrmFntProperties* FrmFntProperties::current()
{
    return open_.data();
}

void FrmFntProperties::Show(QTreeWidget* viewFonts)
{
    if (FrmFntProperties* popup = current()) {
        popup->raise();
        popup->activateWindow();
        return;
    }
    // The current row counts only if it is selected; otherwise the first selected row is used, and
    // with none there is no pop-up.
    QTreeWidgetItem* row = viewFonts ? viewFonts->currentItem() : nullptr;
    if (row && !row->isSelected())
        row = nullptr;
    if (!row && viewFonts && !viewFonts->selectedItems().isEmpty())
        row = viewFonts->selectedItems().first();
    if (!row)
        return;
    auto* popup = new FrmFntProperties;
    open_ = popup;
    try {
        // If loading throws, the half-made pop-up is closed and open_ cleared before the error
        // goes on, so a later Show is not blocked by it.
        popup->Form_Load(viewFonts, viewFonts->indexOfTopLevelItem(row));
    } catch (...) {
        FrmOff();
        throw;
    }
    // Form_Load calls FrmOff when the row or font is missing, which clears open_, so the pop-up is
    // not shown.
    if (current() != popup)
        return;
    popup->show();
    popup->activateWindow();
}

void FrmFntProperties::Form_Load(QTreeWidget* viewFonts, int row)
{
    QTreeWidgetItem* item = viewFonts->topLevelItem(row);
    // Rows count from zero and the set from one: row 0 is Item(1).
    const CChrCollection* font = MyCommon::CurFontSet().Item(row + 1);
    if (!item || !font) {
        FrmOff();
        return;
    }
    viewFonts->scrollToItem(item);
    // Just under the row, a little in from the list's left edge.
    const QRect place = viewFonts->visualItemRect(item);
    // One pixel below the row's bottom edge, 6 pixels in from its left.
    move(viewFonts->viewport()->mapToGlobal(QPoint(place.left(), place.bottom() + 1)) + QPoint(6, 0));
    // One paragraph per line; the box shows no empty line after the last.
    Text1->setPlainText(
        Lines(*font, item->text(FontSetList::RotationColumn), item->text(FontSetList::MemoryColumn),
              item->text(FontSetList::RangeColumn)).join(u'\n'));
    // The designed size, taller when the desktop's font needs more room for the lines.
    const int needed = int(std::ceil(Text1->document()->size().height())) + 2 * Text1->frameWidth();
    setFixedSize(PopupWidth, std::max(PopupHeight, needed));
}

QStringList FrmFntProperties::Lines(const CChrCollection& font, const QString& rotation, const QString& memory,
                                    const QString& range)
{
    const CInfo& info = MyCommon::AppInfo();
    // Each line is the label text, four blanks, then the value.
    const auto line = [&](int32_t label, const QString& value) {
        return info.GetLanguage(label) + QStringLiteral("    ") + value;
    };
    // The unit text follows each number after one blank.
    const QString dots = QLatin1Char(' ') + info.GetLanguage(3007);
    QStringList lines;
    lines << line(3005, font.fontname());
    lines << line(3006, font.DeviceFontName());
    lines << line(3008, QString::number(font.FontHeight()) + dots);
    // A width of zero falls back to the default width.
    lines << line(3009, QString::number(font.FontWidth() != 0 ? font.FontWidth() : font.DefaultFontWidth()) + dots);
    // The style picks its text id from 3001 upward: style 0 reads 3001, style 1 reads 3002.
    lines << line(3010, info.GetLanguage(3001 + font.FontStyle()));
    // Strikeout and underline lines appear only for the value 1, and as bare texts without a
    // value.
    if (font.FontStrikeout() == 1)
        lines << info.GetLanguage(3011);
    if (font.FontUnderline() == 1)
        lines << info.GetLanguage(3012);
    lines << line(3013, rotation);
    lines << line(3014, memory);
    lines << line(3015, QString::number(font.Count()));
    lines << line(3016, range);
    return lines;
}

void FrmFntProperties::FrmOff()
{
    FrmFntProperties* popup = current();
    if (!popup)
        return;
    // open_ is cleared before close, so during closing current() is null and the activation
    // handler cannot call FrmOff again.
    open_.clear();
    popup->close();
}

// wasActive_ makes the pop-up close only after it has once been active, so the activation change
// before it first takes the focus does not close it at once.
void FrmFntProperties::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    if (event->type() != QEvent::ActivationChange)
        return;
    // Losing the focus to any other window, the main window included, closes the pop-up.
    if (isActiveWindow())
        wasActive_ = true;
    else if (wasActive_ && current() == this)
        FrmOff();
}
