// The font composer: face, size, width, style, effects, unit, target printer and the letters of the rotations.
// Every choice goes at once into the current font, the preview and the definition being composed.
#include "modeltool/window/FrmFntDown.h"

#include "modeltool/common/CInfo.h"
#include "modeltool/common/Globals.h"
#include "modeltool/common/MyCommon.h"
#include "modeltool/fonts/CChrCollection.h"
#include "modeltool/fonts/CodePages.h"
#include "modeltool/fonts/FontObjects.h"
#include "modeltool/fonts/cfnt.h"
#include "modeltool/forms/Ctl.h"
#include "platform/base/ComError.h"
#include "platform/base/NumericText.h"
#include "platform/base/Variant.h"
#include "platform/system/MessageBoxService.h"
#include "platform/system/SystemLocale.h"

#include <QCheckBox>
#include <QComboBox>
#include <QPushButton>
#include <QRadioButton>
#include <cmath>

namespace {

enum Unit { UnitDefault = 0, UnitMillimetre = 1, UnitInch = 2, UnitPoint = 3, UnitDot = 4 };

// The number a text starts with, "." as the decimal point (an empty text gives 0).
double leadingNumber(const QString& text)
{
    return NumericText::Val(text);
}

// A text the user typed as a number, read as the runtime converts it with the user's separators: 13 when it is
// no number.
double number(const QString& text)
{
    if (!SystemLocale::isNumeric(text))
        throw ComError::standard(ErrorNumbers::TypeMismatch);
    const SystemLocale::Info locale = SystemLocale::current();
    QString plain = text;
    plain.remove(locale.groupSeparator);
    plain.replace(locale.decimalSeparator, QLatin1Char('.'));
    return NumericText::Val(plain);
}

// The same as a 32-bit whole number, halves to even: 6 beyond its range.
int32_t wholeNumber(const QString& text)
{
    const double r = std::nearbyint(number(text));
    if (!(r >= -2147483648.0 && r <= 2147483647.0))
        throw ComError::standard(ErrorNumbers::Overflow);
    return int32_t(r);
}

// The entries of a unit's size list: values from an integer counter, so every entry is an exact step.
QStringList sizeEntries(int unit)
{
    QStringList entries;
    switch (unit) {
    case UnitMillimetre:
        for (int i = 1; i <= 64; ++i)
            entries << MyCommon::FormatSizeValue(i / 2.0, 3);
        break;
    case UnitInch:
        for (int i = 1; i <= 26; ++i)
            entries << MyCommon::FormatSizeValue(i / 20.0, 4);
        break;
    case UnitPoint:
        for (int p = 4; p <= 90; p += 2)
            entries << QString::number(p);
        break;
    case UnitDot:
        for (int d = 10; d <= 254; d += 2)
            entries << QString::number(d);
        entries << QStringLiteral("255");
        break;
    default: break;
    }
    return entries;
}

// The size text a unit change shows for the height converted into the new unit.
QString shownHeight(int unit, double height)
{
    switch (unit) {
    case UnitMillimetre: return MyCommon::FormatSizeValue(height, 3);
    case UnitInch: return MyCommon::FormatSizeValue(height, 4);
    default: return NumberToText(height, SystemLocale::decimalSeparator());
    }
}

QString lastEntry(const QComboBox* list)
{
    return list->count() > 0 ? list->itemText(list->count() - 1) : QString();
}

// A width text that is no percentage: the natural-width entry and an empty box leave the width as it was;
// anything else is refused with text 1010 and the list goes back to its first entry.
void refuseWidth(QComboBox* list, const QString& text)
{
    QString natural;
    try {
        natural = MyCommon::AppInfo().GetLanguage(1150);
    } catch (const ComError&) {
    }
    if (text.isEmpty() || text == natural)
        return;
    MyCommon::AppInfo().MyMsg(1010, MessageBoxService::Exclamation);
    Ctl::setListIndex(list, 0);
}

// The definition takes the composed font's width and its natural width, in printer dots.
void storeWidths(cfnt& font, CChrCollection& def)
{
    def.setFontWidth(font.PrnWidth());
    def.setDefaultFontWidth(font.DefaultWidth());
}

} // namespace

void FrmFntDown::LstFnt_Click()
{
    const QString face = LstFnt->currentText();
    MyCommon::CurFont().setCFaceName(face);
    LstSize_Click();
    // A width percentage depends on the face's average width.
    LstWidth_Click();
    RefreshPreview();
    MyCommon::CurFontDef().setFontname(face);
    // Which code pages the face can render is known only after the filter, when the focus leaves the face list.
    codePagesPending_ = false;
    Ctl::clearList(CmbFCodePage);
    Ctl::addItem(CmbFCodePage, CodePages::asciiChoice());
    Ctl::setListIndex(CmbFCodePage, 0);
}

void FrmFntDown::LstFnt_KeyUp(int& /*KeyCode*/, int /*Shift*/)
{
    LstFnt_Click();
}

void FrmFntDown::LstSize_Click()
{
    LstSize_Change();
}

void FrmFntDown::LstSize_Change()
{
    // The guard that ends the re-entry below: a text applied already is not applied again.
    if (LstSize->currentText() == SizeText)
        return;
    cfnt& font = MyCommon::CurFont();
    CChrCollection& def = MyCommon::CurFontDef();
    try {
        SizeText = LstSize->currentText();
        const double v = leadingNumber(SizeText);
        const int unit = cmbUnit->currentIndex();
        const int longest = unit == UnitMillimetre || unit == UnitInch ? 4 : 3;
        if (LstSize->count() > 0 && leadingNumber(lastEntry(LstSize)) < v)
            SizeText = lastEntry(LstSize);
        if (SizeText.size() > longest)
            SizeText = SizeText.left(longest);
        font.setCHeight(leadingNumber(SizeText));
        RefreshPreview();
        def.setFontHeight(font.PrnHeight());
        // A text with a comma is cut back one character per pass; the height came from the part before it.
        const QString shown = SizeText.contains(QLatin1Char(',')) ? SizeText.chopped(1) : SizeText;
        Ctl::setText(LstSize, shown);
        LstWidth_Change();
        storeWidths(font, def);
    } catch (const ComError&) {
        if (SizeText.isEmpty())
            return;
        MyCommon::AppInfo().MyMsg(1010, MessageBoxService::Exclamation);
        if (LstSize->count() > 0)
            Ctl::setListIndex(LstSize, 0);
    }
}

void FrmFntDown::LstSize_KeyPress(int& KeyAscii)
{
    const int unit = cmbUnit->currentIndex();
    if (KeyAscii == '.' && (unit == UnitMillimetre || unit == UnitInch))
        return;
    if (KeyAscii == 8 || (KeyAscii >= '0' && KeyAscii <= '9'))
        return;
    KeyAscii = 0;
}

void FrmFntDown::LstSize_Validate(bool& /*Cancel*/)
{
    if (LstSize->currentText().isEmpty())
        Ctl::setListIndex(LstSize, LstSize->count() > 9 ? 10 : -1);
    const double v = leadingNumber(LstSize->currentText());
    if (LstSize->count() > 0 && v > leadingNumber(lastEntry(LstSize)))
        Ctl::setListIndex(LstSize, LstSize->count() - 1);
    if (leadingNumber(LstSize->currentText()) == 0) {
        Ctl::setListIndex(LstSize, -1);
        Ctl::setText(LstSize, QString());
    }
}

void FrmFntDown::LstWidth_Click()
{
    const int at = LstWidth->currentIndex();
    // A typed percentage that is no entry of the list stays the width.
    if (at < 0) {
        LstWidth_Change();
        return;
    }
    cfnt& font = MyCommon::CurFont();
    CChrCollection& def = MyCommon::CurFontDef();
    try {
        const QString entry = LstWidth->itemText(at);
        // The natural width: position 0, and 100 percent.
        const double percent = at == 0 || entry == QLatin1String("100") ? 0 : leadingNumber(entry);
        font.setCWidth(percent);
        RefreshPreview();
        storeWidths(font, def);
    } catch (const ComError&) {
        refuseWidth(LstWidth, LstWidth->currentText());
    }
}

void FrmFntDown::LstWidth_Change()
{
    cfnt& font = MyCommon::CurFont();
    CChrCollection& def = MyCommon::CurFontDef();
    QString w = LstWidth->currentText();
    try {
        const int32_t n = wholeNumber(w);
        if (LstWidth->count() > 0 && n > leadingNumber(lastEntry(LstWidth)))
            w = lastEntry(LstWidth);
        if (w.size() > 3)
            w = w.left(3);
        font.setCWidth(number(w));
        RefreshPreview();
        storeWidths(font, def);
    } catch (const ComError&) {
        refuseWidth(LstWidth, w);
        return;
    }
    if (LstWidth->currentText() != w)
        Ctl::setText(LstWidth, w);
}

void FrmFntDown::LstWidth_KeyPress(int& KeyAscii)
{
    if (KeyAscii == 8 || (KeyAscii >= '0' && KeyAscii <= '9'))
        return;
    KeyAscii = 0;
}

void FrmFntDown::LstWidth_Validate(bool& /*Cancel*/)
{
    const QString text = LstWidth->currentText();
    const double least = LstWidth->count() > 1 ? leadingNumber(LstWidth->itemText(1)) : 0;
    if (text.isEmpty() || !SystemLocale::isNumeric(text) || number(text) < least)
        Ctl::setListIndex(LstWidth, 0);
}

void FrmFntDown::LstStyle_Click()
{
    const int at = LstStyle->currentIndex();
    if (at < 0) {
        if (LstStyle->count() > 0)
            Ctl::setListIndex(LstStyle, 0);
        return;
    }
    if (at > 3)
        return;
    // Positions: regular, bold, italic, bold italic; the definition numbers the styles 0 regular, 1 italic,
    // 2 bold, 3 bold italic.
    static constexpr int32_t Weight[] = {400, 700, 400, 700};
    static constexpr uint8_t Italic[] = {0, 0, 1, 1};
    static constexpr int32_t Style[] = {0, 2, 1, 3};
    cfnt& font = MyCommon::CurFont();
    font.setCItalic(Italic[at]);
    font.setCWeight(Weight[at]);
    MyCommon::CurFontDef().setFontStyle(Style[at]);
    RefreshPreview();
}

void FrmFntDown::ChUnderLine_Click()
{
    cfnt& font = MyCommon::CurFont();
    font.setCUnderline(uint8_t(Ctl::value(ChUnderLine)));
    RefreshPreview();
    MyCommon::CurFontDef().setFontUnderline(font.CUnderline());
}

void FrmFntDown::ChStrKOut_Click()
{
    cfnt& font = MyCommon::CurFont();
    font.setCStrikeOut(uint8_t(Ctl::value(ChStrKOut)));
    RefreshPreview();
    MyCommon::CurFontDef().setFontStrikeout(font.CStrikeOut());
}

void FrmFntDown::cmbUnit_Click()
{
    const int unit = cmbUnit->currentIndex();
    Ctl::clearList(LstSize);
    cfnt& font = MyCommon::CurFont();
    font.setCScale(QString::number(unit));
    if (unit == UnitDefault) {
        // The unit of the user's measurement system; its own run does the rest.
        Ctl::setListIndex(cmbUnit, MyCommon::AppInfo().GetDefaultUnit() == 1 ? UnitInch : UnitMillimetre);
        return;
    }
    if (unit >= UnitMillimetre && unit <= UnitDot) {
        for (const QString& entry : sizeEntries(unit))
            Ctl::addItem(LstSize, entry);
        Ctl::setText(LstSize, shownHeight(unit, font.CHeight()));
    }
    LstWidth_Change();
}

void FrmFntDown::cmbTgPrinter_Click()
{
    const int at = cmbTgPrinter->currentIndex();
    cfnt& font = MyCommon::CurFont();
    if (at == 0) {
        font.setPrnXDPI(203);
        font.setPrnYDPI(203);
    } else if (at == 1) {
        // The 300 dpi printer's dots are not square.
        font.setPrnXDPI(300);
        font.setPrnYDPI(305);
    }
    // The size in printer dots follows the new resolution.
    SizeText.clear();
    LstSize_Change();
    Globals::PrinterDpi = at == 1 ? 300 : 200;
}

void FrmFntDown::ChkGF_Click(int /*Index*/)
{
    for (int i = 0; i < 2; ++i)
        CmbGF[i]->setEnabled(ChkGF[i]->isChecked());
    btSelect->setEnabled(ChkGF[0]->isChecked() || ChkGF[1]->isChecked());
}

void FrmFntDown::Option1_Click(int /*Index*/)
{
    for (int i = 0; i < 2; ++i)
        CmbGF[i]->setEnabled(Option1[i]->isChecked());
    btSelect->setEnabled(Option1[0]->isChecked() || Option1[1]->isChecked());
}

void FrmFntDown::CmbGF_Click(int Index)
{
    // The two rotations never offer the same letter at once.
    QComboBox* mine = CmbGF[Index];
    QComboBox* other = CmbGF[1 - Index];
    if (mine->count() > 1 && mine->currentIndex() == other->currentIndex())
        Ctl::setListIndex(other, mine->currentIndex() == 0 ? 1 : 0);
}

void FrmFntDown::FillWidthList()
{
    // A text the language lacks brings English (which fills the lists itself), else the entry keeps its text.
    QString natural = LstWidth->count() > 0 ? LstWidth->itemText(0) : QString();
    if (!ApplyStep([&] { natural = MyCommon::AppInfo().GetLanguage(1150); }))
        return;
    if (LstWidth->count() == 0) {
        Ctl::addItem(LstWidth, natural);
        for (int percent = 20; percent <= 500; percent += 10)
            Ctl::addItem(LstWidth, QString::number(percent));
    } else {
        Ctl::removeItem(LstWidth, 0);
        Ctl::addItem(LstWidth, natural, 0);
    }
    Ctl::setListIndex(LstWidth, 0);
    RefreshRangeUnitLists();
}

void FrmFntDown::RefreshRangeUnitLists()
{
    CInfo& info = MyCommon::AppInfo();
    // The entries in the current language; as for the width list, a missing text brings English or keeps the
    // entry's text.
    const auto texts = [&](const QComboBox* list, int32_t first, int32_t last, QStringList& result) {
        for (int32_t id = first; id <= last; ++id) {
            QString entry = list->itemText(id - first);
            if (!ApplyStep([&] { entry = info.GetLanguage(id); }))
                return false;
            result << entry;
        }
        return true;
    };
    QStringList ranges;
    if (!texts(cmbRange, 1140, 1145, ranges))
        return;
    QStringList units;
    if (!texts(cmbUnit, 1130, 1134, units))
        return;

    // Each list keeps its position.
    for (const auto& [list, entries] : {std::pair{cmbRange, &ranges}, std::pair{cmbUnit, &units}}) {
        const int at = list->currentIndex();
        Ctl::clearList(list);
        for (const QString& text : std::as_const(*entries))
            Ctl::addItem(list, text);
        Ctl::setListIndex(list, at);
    }

    FillFontList();
}
