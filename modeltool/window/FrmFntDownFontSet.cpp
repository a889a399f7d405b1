// The font-set list (Font Download page): adding, deleting, storing and loading fonts, the printer letters, and
// the preparation of one font of the set for the renderer.
#include "modeltool/window/FrmFntDown.h"

#include "modeltool/common/CInfo.h"
#include "modeltool/common/Globals.h"
#include "modeltool/common/ModelParams.h"
#include "modeltool/common/MyCommon.h"
#include "modeltool/fonts/CChrCollection.h"
#include "modeltool/fonts/CFntCollection.h"
#include "modeltool/fonts/CodePages.h"
#include "modeltool/fonts/FontObjects.h"
#include "modeltool/fonts/FontRanges.h"
#include "modeltool/fonts/FontSetList.h"
#include "modeltool/fonts/FrmFntProperties.h"
#include "modeltool/fonts/TFontDownloader.h"
#include "modeltool/fonts/cfnt.h"
#include "modeltool/forms/Ctl.h"
#include "modeltool/forms/ErrorBox.h"
#include "modeltool/forms/Hourglass.h"
#include "platform/base/ComError.h"
#include "platform/base/Variant.h"
#include "platform/system/MessageBoxService.h"
#include "platform/system/SystemLocale.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QTreeWidget>
#include <cmath>

namespace {

// The memory every font needs besides its glyphs, in KB.
constexpr double FontOverheadKB = 6.0;
constexpr int32_t DeleteKey = 46;
constexpr int DotsUnitPosition = 4;

double threeDecimals(double value)
{
    return std::round(value * 1000.0) / 1000.0;
}

// "###0.000": three decimals with the user's decimal separator.
QString fixedForm(double value)
{
    QString text = QString::number(threeDecimals(value), 'f', 3);
    return text.replace(QLatin1Char('.'), SystemLocale::decimalSeparator());
}

// The general number form: no trailing zeros, the user's decimal separator.
QString generalForm(double value)
{
    return NumberToText(value, SystemLocale::decimalSeparator());
}

CChrCollection& fontOfSet(int32_t i)
{
    CChrCollection* font = MyCommon::CurFontSet().Item(i);
    if (!font)
        throw ComError::standard(ErrorNumbers::SubscriptOutOfRange);
    return *font;
}

// Every row readable: each column at least as wide as its caption and its widest entry.
void fitColumns(QTreeWidget* list)
{
    for (int c = 0; c < list->columnCount(); ++c)
        list->resizeColumnToContents(c);
}

using enum FontSetList::Column;

} // namespace

void FrmFntDown::FillLetterCombos()
{
    for (QComboBox* list : CmbGF) {
        Ctl::clearList(list);
        for (char16_t letter = u'a'; letter <= u'z'; ++letter)
            Ctl::addItem(list, QString(QChar(letter)));
    }
}

void FrmFntDown::ReserveSetLetters()
{
    for (int row = 0; row < ViewFonts->topLevelItemCount(); ++row) {
        const int at = CmbGF[0]->findText(ViewFonts->topLevelItem(row)->text(LetterColumn));
        if (at >= 0) {
            Ctl::removeItem(CmbGF[1], at);
            Ctl::removeItem(CmbGF[0], at);
        }
    }
}

void FrmFntDown::UpdateRotationChoice()
{
    const int free = CmbGF[0]->count();
    if (free == 0) {
        for (int i = 0; i < 2; ++i) {
            CmbGF[i]->setEnabled(false);
            ChkGF[i]->setEnabled(false);
            Option1[i]->setEnabled(false);
        }
        btSelect->setEnabled(false);
        return;
    }
    if (free == 1) {
        // One letter left: one rotation or the other.
        Ctl::setListIndex(CmbGF[0], 0);
        Ctl::setListIndex(CmbGF[1], 0);
        CmbGF[0]->setEnabled(true);
        CmbGF[1]->setEnabled(false);
        for (int i = 0; i < 2; ++i) {
            ChkGF[i]->setVisible(false);
            Option1[i]->setVisible(true);
            Option1[i]->setEnabled(true);
        }
        Ctl::setValue(Option1[0], true);
        return;
    }
    // Two letters or more: a font in each ticked rotation, under two different letters.
    Ctl::setListIndex(CmbGF[0], 0);
    Ctl::setListIndex(CmbGF[1], 1);
    for (int i = 0; i < 2; ++i) {
        CmbGF[i]->setEnabled(Ctl::value(ChkGF[i]) != 0);
        ChkGF[i]->setVisible(true);
        ChkGF[i]->setEnabled(true);
        Option1[i]->setVisible(false);
    }
}

void FrmFntDown::btProperties_Click()
{
    FrmFntProperties::Show(ViewFonts);
}

void FrmFntDown::EnableSetButtons(bool enable)
{
    for (QWidget* control : {static_cast<QWidget*>(BtDel), static_cast<QWidget*>(btProperties),
                             static_cast<QWidget*>(btStore), static_cast<QWidget*>(BtDownload),
                             static_cast<QWidget*>(ViewFonts)})
        control->setEnabled(enable);
}

void FrmFntDown::btSelect_Click()
{
    CChrCollection& def = MyCommon::CurFontDef();
    if (def.Count() == 0) {
        MyCommon::RangeName = QStringLiteral("Full ASCII");
        MyCommon::RangeText = MyCommon::AppInfo().GetLanguage(1140);
        MyCommon::RangeCode = FontRanges::FirstCode;
    }
    QTreeWidgetItem* row = nullptr;
    // One font per rotation wanted, each under its own letter; the letter leaves both lists.
    for (int rotation = 0; rotation < 2; ++rotation) {
        QComboBox* own = CmbGF[rotation];
        if (!own->isEnabled())
            continue;
        def.setFontRotation(rotation);
        if (!AddFontToSet(row, own, FontSetList::rotationText(rotation)))
            return;
        const int at = own->currentIndex();
        Ctl::removeItem(CmbGF[1 - rotation], at);
        Ctl::removeItem(own, at);
    }
    EnableSetButtons(true);
    UpdateRotationChoice();
}

bool FrmFntDown::AddFontToSet(QTreeWidgetItem*& item, QComboBox* letterList, const QString& rotationText)
{
    if (ViewFonts->topLevelItemCount() == 0)
        RequiredMemoryKB = 0;
    CFntCollection& set = MyCommon::CurFontSet();
    const QString letter = letterList->currentText();
    if (set.FindItem(letter)) {
        MyCommon::AppInfo().MyMsg(1012, MessageBoxService::Exclamation);
        return false;
    }

    item = new QTreeWidgetItem(ViewFonts);
    item->setText(FontColumn, LstFnt->currentText());
    item->setText(LetterColumn, letter);
    item->setText(RotationColumn, rotationText);
    item->setText(SizeColumn, LstSize->currentText() + QLatin1Char(' ') + cmbUnit->currentText());
    item->setText(RangeColumn, MyCommon::RangeText);

    CChrCollection& def = MyCommon::CurFontDef();
    if (def.DefaultFontWidth() == 0)
        def.setDefaultFontWidth(MyCommon::CurFont().DefaultWidth());
    def.setDeviceFontName(letter);
    def.setFontRange(MyCommon::RangeCode);
    set.AddItem(letter, def);

    // Takes the font out again: the set and the list as they were.
    const auto takeBack = [&] {
        set.RemoveItem(set.Count());
        delete item;
        item = nullptr;
    };
    double kb = 0;
    bool measured = false;
    try {
        EstimateFontMemory(set.Count(), kb, measured);
    } catch (const ComError& e) {
        // A font the renderer cannot draw at all (its cell is taller than the drawing surface) cannot be measured
        // either; any other error is reported with the font taken out again.
        if (e.number() != ErrorNumbers::ApplicationDefined) {
            takeBack();
            throw;
        }
        kb = 0;
        measured = false;
    }
    const double need = kb + FontOverheadKB;
    if (measured && need + RequiredMemoryKB <= FreeMemoryKB) {
        const double figure = threeDecimals(need);
        RequiredMemoryKB += figure;
        lbReqMemSum->setText(fixedForm(RequiredMemoryKB) + QLatin1Char('K'));
        item->setText(MemoryColumn, fixedForm(need) + QLatin1Char('K'));
        set.Item(set.Count())->setReqMemory(figure);
        fitColumns(ViewFonts);
        return true;
    }
    MyCommon::AppInfo().MyMsg(measured ? 1014 : 1013, MessageBoxService::Exclamation);
    EnableSetButtons(ViewFonts->topLevelItemCount() > 1);
    UpdateRotationChoice();
    takeBack();
    return false;
}

void FrmFntDown::EstimateFontMemory(int32_t i, double& kb, bool& ok)
{
    const Hourglass hourglass;
    SetupDownloaderFont(i);
    BuildCodeList(i);
    int32_t bytes = 0;
    bool measured = false;
    Renderer().EstimateMemory(fontOfSet(i).FontRotation(), CodeList, int32_t(CodeList.size()), bytes, measured);
    ok = measured;
    kb = measured ? bytes / 1024.0 : 0.0;
}

void FrmFntDown::SetupDownloaderFont(int32_t i)
{
    const CChrCollection& f = fontOfSet(i);
    TFontDownloader& renderer = Renderer();
    renderer.setFontname(f.fontname());
    renderer.setFontHeight(f.FontHeight());
    renderer.setFontWidth(f.FontWidth());
    renderer.setFontStyle(f.FontStyle());
    renderer.setFontUnderline(f.FontUnderline() != 0);
    renderer.setFontStrikeout(f.FontStrikeout() != 0);
    renderer.SetupFont();
}

void FrmFntDown::BuildCodeList(int32_t i)
{
    const CChrCollection& f = fontOfSet(i);
    CodeList.clear();
    if (f.Count() > 0) {
        CodeList.reserve(f.Count());
        for (int32_t j = 1; j <= f.Count(); ++j) {
            const CPoint& c = f.GetItem(j);
            CodeList.append(CodePages::characterEntry(c.UnicodeNumber(), c.CurNumber()));
        }
        return;
    }
    // No chosen characters: every printer code of the font's own table, those without a character included.
    const QList<int32_t> table = f.FontCodes().value_or(QList<int32_t>());
    CodeList.reserve(table.size());
    for (qsizetype k = 0; k < table.size(); ++k)
        CodeList.append(CodePages::characterEntry(table[k], int32_t(k) + CodePages::FirstCode));
}

void FrmFntDown::FillFontList()
{
    // The unit and range names as the composer's lists show them in the current language.
    const QString dots = cmbUnit->count() > DotsUnitPosition ? cmbUnit->itemText(DotsUnitPosition) : QString();
    const auto rangeName = [this](int32_t code) {
        const int at = FontRanges::position(code);
        return at >= 0 && at < cmbRange->count() ? cmbRange->itemText(at) : QString();
    };
    ViewFonts->clear();
    const CFntCollection& set = MyCommon::CurFontSet();
    for (int32_t i = 1; i <= set.Count(); ++i) {
        const CChrCollection& f = *set.Item(i);
        auto* item = new QTreeWidgetItem(ViewFonts);
        item->setText(FontColumn, f.fontname());
        item->setText(LetterColumn, f.DeviceFontName());
        item->setText(RotationColumn, FontSetList::rotationText(f.FontRotation()));
        item->setText(SizeColumn, QString::number(f.FontHeight()) + QLatin1Char(' ') + dots);
        item->setText(MemoryColumn, generalForm(f.ReqMemory()) + QLatin1Char('K'));
        item->setText(RangeColumn, rangeName(f.FontRange()));
    }
    fitColumns(ViewFonts);
}

void FrmFntDown::BtDel_Click()
{
    CFntCollection& set = MyCommon::CurFontSet();
    for (int row = ViewFonts->topLevelItemCount() - 1; row >= 0; --row) {
        QTreeWidgetItem* item = ViewFonts->topLevelItem(row);
        if (!item->isSelected())
            continue;
        // The letter is free again, at the end of both lists.
        const QString letter = item->text(LetterColumn);
        Ctl::addItem(CmbGF[0], letter);
        Ctl::addItem(CmbGF[1], letter);
        Ctl::setListIndex(CmbGF[1], 0);
        RequiredMemoryKB = threeDecimals(RequiredMemoryKB - fontOfSet(row + 1).ReqMemory());
        lbReqMemSum->setText(generalForm(RequiredMemoryKB) + QLatin1Char('K'));
        set.RemoveItem(row + 1);
        delete item;
        UpdateRotationChoice();
    }
    if (ViewFonts->topLevelItemCount() > 0) {
        if (QTreeWidgetItem* current = ViewFonts->currentItem())
            current->setSelected(true);
    } else {
        EnableSetButtons(false);
    }
    if (CmbGF[0]->count() >= 1)
        btSelect->setEnabled(true);
}

void FrmFntDown::ViewFonts_KeyDown(int& KeyCode, int /*Shift*/)
{
    if (KeyCode == DeleteKey && ViewFonts->topLevelItemCount() > 0)
        BtDel_Click();
}

QString FrmFntDown::FontSetFolder() const
{
    return FolderBesideProgram(QStringLiteral("Font Sets"));
}

bool FrmFntDown::ChooseFontSetFile(bool store, QString& path)
{
    return ChooseFile(store, true, QStringLiteral("Zelvanix font set (*.zfs)"), QStringLiteral("zfs"), FontSetFolder(),
                      store ? QStringLiteral("FontSet") + QString::number(FontSetCounter) : QString(), path);
}

void FrmFntDown::btStore_Click()
{
    QString path;
    if (!ChooseFontSetFile(true, path))
        return;
    try {
        // Written whole under another name first: a failed write leaves an existing file as it was.
        MyCommon::CurFontSet().WriteXML(path);
        ++FontSetCounter;
    } catch (const ComError& e) {
        ErrorBox::Show(e, 2);
    }
}

void FrmFntDown::btLoad_Click()
{
    QString path;
    if (!ChooseFontSetFile(false, path))
        return;
    const Hourglass hourglass;
    // The reader takes the whole file or nothing: a refused file leaves the set and the list as they were.
    CFntCollection& set = MyCommon::CurFontSet();
    if (!set.ReadXML(path))
        return;
    RequiredMemoryKB = 0;
    FillLetterCombos();
    FillFontList();
    ReserveSetLetters();
    for (int32_t i = 1; i <= set.Count(); ++i)
        RequiredMemoryKB += set.Item(i)->ReqMemory();
    UpdateRotationChoice();
    lbReqMemSum->setText(generalForm(RequiredMemoryKB) + QLatin1Char('K'));
    EnableSetButtons(ViewFonts->topLevelItemCount() > 0);
}
