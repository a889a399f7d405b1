// The memory display of the Setup page and the choice of the font and firmware ports.
#include "modeltool/window/FrmFntDown.h"

#include "modeltool/common/CInfo.h"
#include "modeltool/common/Globals.h"
#include "modeltool/common/ModelParams.h"
#include "modeltool/common/MyCommon.h"
#include "modeltool/forms/Ctl.h"
#include "platform/base/ComError.h"
#include "platform/system/MessageBoxService.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QPalette>
#include <QPushButton>
#include <QScopedValueRollback>
#include <QTextEdit>
#include <cmath>

namespace {

// Shown in Text1 whenever the printer's memory cannot be read back.
const QString NoConnection = QStringLiteral("NO CONNECTION");
const QString CrLf = QStringLiteral("\r\n");

// Whole form: rounded to a whole number, halves away from zero ("2250", "-800").
QString wholeForm(double value) { return QString::number(static_cast<qint64>(std::llround(value))); }
// Blank form: a leading blank where a minus sign would stand (" 567", "-5").
QString blankForm(qint64 value) { return value < 0 ? QString::number(value) : QLatin1Char(' ') + QString::number(value); }
// Plain form: digits and a minus sign when negative.
QString plainForm(qint64 value) { return QString::number(value); }

// Text 1007 is the same text SendFont shows for result −1.
void showHeldPortMessage() { MyCommon::AppInfo().MyMsg(1007, MessageBoxService::Exclamation); }

} // namespace

// The base memory plus each option whose global is set. For example, base 512 and extra 1024 with
// no cartridge gives 1536.
int32_t FrmFntDown::MemoryTotalKB() const
{
    const ModelParams& params = ModelParams::current();
    return params.memoryBaseKB + (Globals::ExtraMemory ? params.memoryExtraKB : 0) +
           (Globals::CartridgeMemory ? params.memoryCartridgeKB : 0);
}

// Counts only the base memory as free, whatever the option boxes show, with nothing used and no
// Asian font name.
void FrmFntDown::ShowStartMemoryFigures()
{
    FreeMemoryKB = ModelParams::current().memoryBaseKB;
    Label12[0]->setText(wholeForm(FreeMemoryKB) + QLatin1Char('K'));
    Label15->setText(QString());
    Label14->setText(QStringLiteral("0K"));
}

// LPT and FILE ports are always treated as offline and leave Globals::CurrentPort unchanged. Any
// other port is stored in Globals::CurrentPort before IsSpooledPort is asked.
bool FrmFntDown::FontPortOffline()
{
    const QString port = cmbFontPort->currentText();
    if (port.startsWith(u"LPT", Qt::CaseInsensitive) || port.startsWith(u"FILE", Qt::CaseInsensitive))
        return true;
    Globals::CurrentPort = port;
    return Globals::IsSpooledPort();
}

void FrmFntDown::MarkFiguresAsEstimate(bool estimate)
{
    // Yellow marks the free and used figures as estimates. Without autoFillBackground a label does
    // not paint its Window colour.
    const QColor colour = estimate ? QColor(255, 255, 0) : QApplication::palette().color(QPalette::Button);
    for (QLabel* figure : {Label12[0], Label14}) {
        QPalette palette = figure->palette();
        palette.setColor(QPalette::Window, colour);
        figure->setPalette(palette);
        figure->setAutoFillBackground(true);
    }
}

void FrmFntDown::ShowMemoryEstimate()
{
    Ctl::setText(Text1, NoConnection);
    Label12[0]->setText(wholeForm(FreeMemoryKB) + QLatin1Char('K'));
    // Used memory is the total the option boxes give minus free. For example, 1536 − 1400 shows
    // "136K".
    Label14->setText(wholeForm(MemoryTotalKB() - FreeMemoryKB) + QLatin1Char('K'));
}

// Builds the memory listing as text lines ending in CR LF. For example, 2 fonts using 37K give
// "Fonts:       2  Used mem. 0037K".
QString FrmFntDown::MemoryListing(const PrinterReplies::Memory& memory, bool withAsianName)
{
    using R = PrinterReplies;
    // Counts padded with blanks, sizes with zeros; a number wider than its padding is written in full.
    const auto count = [&](R::MemorySize index) { return plainForm(memory.sizes[index]).rightJustified(3, u' '); };
    const auto size = [&](R::MemorySize index, int width) {
        return plainForm(memory.sizes[index]).rightJustified(width, u'0');
    };
    const QString used = QStringLiteral("  Used mem. ");
    QString text;
    text += QStringLiteral("Layouts:   ") + count(R::LayoutCount) + used + size(R::LayoutsKB, 3) + u'K' + CrLf;
    text += QStringLiteral("Images:    ") + count(R::ImageCount) + used + size(R::ImagesKB, 3) + u'K' + CrLf;
    text += QStringLiteral("Fonts:     ") + count(R::FontCount) + used + size(R::FontsKB, 4) + u'K' + CrLf;
    // Without an Asian font the line is a fixed zero line. With one, the count is always 1 and its
    // size is written as the printer gave it.
    if (!memory.hasAsianFont()) {
        text += QStringLiteral("Asian font:  0") + QStringLiteral("  Used mem. 000K") + CrLf;
    } else {
        text += QStringLiteral("Asian font:  ") + u'1' + used + memory.asianSize + u'K' + CrLf;
        if (withAsianName)
            text += memory.asianName + CrLf;
    }
    return text;
}

// Matches a read-back total against the four option combinations and sets both boxes to the match.
// For example, base 512, extra 1024 and cartridge 2048 with a total of 2560 gives cartridge only.
// If extra equals cartridge, the cartridge-only match is checked first.
std::pair<bool, bool> FrmFntDown::SetCheckboxesFromTotal(int32_t totalKB)
{
    const ModelParams& params = ModelParams::current();
    const int32_t base = params.memoryBaseKB;
    const int32_t extra = params.memoryExtraKB;
    const int32_t cartridge = params.memoryCartridgeKB;
    std::pair<bool, bool> boxes;
    if (totalKB == base)
        boxes = {false, false};
    else if (totalKB == base + cartridge)
        boxes = {false, true};
    else if (totalKB == base + extra)
        boxes = {true, false};
    else if (totalKB == base + extra + cartridge)
        boxes = {true, true};
    else
        return {false, false}; // a total the options cannot give: the user's choice stands
    {
        // While SettingCheckboxes is true, the check box handlers leave FreeMemoryKB alone. The
        // rollback restores its earlier value at the end of the block.
        const QScopedValueRollback setting(SettingCheckboxes, true);
        Ctl::setValue(ChkMem, boxes.first);
        Ctl::setValue(ChkMemCart, boxes.second);
    }
    return boxes;
}

void FrmFntDown::ShowMemoryReadBack(const PrinterReplies::Memory& memory, ReadBackBy by)
{
    using R = PrinterReplies;
    // After a memory display an earlier Asian name stays. The other callers clear it.
    if (memory.hasAsianFont())
        Label15->setText(memory.asianName);
    else if (by != ReadBackBy::MemoryDisplay)
        Label15->setText(QString());
    Ctl::setText(Text1, MemoryListing(memory, by != ReadBackBy::MemoryDisplay));

    // Widened to 64 bits before adding. For example, fonts 37 + images 100 + layouts 12 gives used
    // 149; with total 1536, free is 1387.
    const qint64 used = qint64(memory.sizes[R::FontsKB]) + memory.sizes[R::ImagesKB] + memory.sizes[R::LayoutsKB];
    const qint64 free = memory.sizes[R::TotalKB] - used;
    Label12[0]->setText((by == ReadBackBy::MemoryDisplay ? blankForm(free) : plainForm(free)) + QLatin1Char('K'));
    Label1->setVisible(true);
    Label12[0]->setVisible(true);
    // From here on the printer's own figure replaces the estimate that the download checks
    // against.
    FreeMemoryKB = static_cast<double>(free);
    Label14->setText(blankForm(used) + QLatin1Char('K'));
    Label13->setVisible(true);
    Label14->setVisible(true);

    // The returned flags come from the total only. The Asian font below ticks the cartridge box
    // without changing cartridgeChecked.
    const auto [extraChecked, cartridgeChecked] = SetCheckboxesFromTotal(memory.sizes[R::TotalKB]);
    if (memory.hasAsianFont()) {
        // The Asian font lives on a memory cartridge.
        const QScopedValueRollback setting(SettingCheckboxes, true);
        Ctl::setValue(ChkMemCart, true);
    }
    // Each caller locks different boxes. A memory display locks the cartridge box; a refresh locks
    // only the options the total proved.
    switch (by) {
    case ReadBackBy::MemoryDisplay: ChkMemCart->setEnabled(false); break;
    case ReadBackBy::Refresh:
        if (extraChecked)
            ChkMem->setEnabled(false);
        if (cartridgeChecked)
            ChkMemCart->setEnabled(false);
        break;
    case ReadBackBy::PortChoice: break; // the port choice disables both itself
    }
}

void FrmFntDown::Display_Mem()
{
    try {
        const QString port = cmbFontPort->currentText();
        Globals::CurrentPort = port;
        // An offline port shows the estimate from the option boxes, and the held-port message
        // appears only when ShowPortErrors is set.
        if (FontPortOffline()) {
            ShowMemoryEstimate();
            if (ShowPortErrors && Globals::IsSpooledPort())
                showHeldPortMessage();
            return;
        }
        PrinterReplies::Memory memory;
        if (QueryPrinterMemory(port, memory)) {
            ShowMemoryReadBack(memory, ReadBackBy::MemoryDisplay);
        } else {
            Ctl::setText(Text1, NoConnection);
            Label15->setText(QString());
            // With no reply, the user states whether a cartridge is fitted.
            ChkMemCart->setEnabled(true);
        }
    } catch (const ComError&) {
        // What was shown stays; the memory display has nothing further to report.
    }
}

void FrmFntDown::btGet_Click()
{
    const QList<QPushButton*> printouts = {btLbFonts, btLbImages, btLbLayouts, btLbTest};
    btGet->setEnabled(false);
    for (QPushButton* b : printouts)
        b->setEnabled(false);
    const QString port = cmbFontPort->currentText();
    try {
        // Only a COM port can answer the memory query.
        if (!port.contains(u"COM", Qt::CaseInsensitive)) {
            MessageBoxService::instance().show(QStringLiteral("Choose COM port from Font Download Port list"),
                                               MessageBoxService::Exclamation, Globals::AppTitle);
        } else {
            Globals::CurrentPort = port;
            if (Globals::IsSpooledPort() || port.startsWith(u"LPT")) {
                Ctl::setText(Text1, NoConnection);
                Label15->setText(QString());
            } else {
                PrinterReplies::Memory memory;
                if (QueryPrinterMemory(port, memory))
                    ShowMemoryReadBack(memory, ReadBackBy::Refresh);
            }
        }
    } catch (const ComError&) {
        return; // the buttons stay disabled until a later refresh or port choice
    }
    // Also reached after the COM message, when the port was not a COM port.
    btGet->setEnabled(!port.startsWith(u"LPT"));
    for (QPushButton* b : printouts)
        b->setEnabled(true);
}

void FrmFntDown::cmbFontPort_Click()
{
    const QString port = cmbFontPort->currentText();
    // The port on the Font Download page, marked when it is held.
    const auto showPort = [&] {
        // "(SPOOLED)" follows Globals::IsSpooledPort, so the result depends on which port is
        // current when this runs.
        LbTgPort->setText(port + (Globals::IsSpooledPort() ? QStringLiteral("      (SPOOLED)") : QString()));
    };
    try {
        // It is called again at the end, once Globals::CurrentPort holds the new port.
        showPort(); // still with the held state of the port chosen before
        const bool file = port.startsWith(u"FILE", Qt::CaseInsensitive);
        // A print file cannot give printouts or delete anything.
        for (QPushButton* b : {btLbFonts, btLbImages, btLbLayouts, btLbTest, btDelFonts, btDelImages, btDelLayouts})
            b->setEnabled(!file);
        Globals::CurrentPort = port;
        // Offline, the user sets the memory options, and the figures are marked as estimates.
        if (FontPortOffline()) {
            btGet->setEnabled(false);
            ChkMem->setEnabled(true);
            ChkMemCart->setEnabled(true);
            cmbTgPrinter->setEnabled(true);
            Ctl::setText(Text1, NoConnection);
            Label15->setText(QString());
            MarkFiguresAsEstimate(true);
            if (ShowPortErrors && Globals::IsSpooledPort())
                showHeldPortMessage();
        } else {
            MarkFiguresAsEstimate(false);
            QString identification;
            // If the printer does not identify itself, the figures stay marked as estimates and
            // the port label keeps its first text.
            if (!QueryPrinterVersion(port, identification)) {
                MarkFiguresAsEstimate(true);
                return;
            }
            Globals::PrinterIdent = identification;
            PrinterReplies::Memory memory;
            if (QueryPrinterMemory(port, memory))
                ShowMemoryReadBack(memory, ReadBackBy::PortChoice);
            btGet->setEnabled(true);
            // Online, the options come from the printer, so the user cannot change them.
            ChkMem->setEnabled(false);
            ChkMemCart->setEnabled(false);
        }
        showPort();
    } catch (const ComError&) {
        // What was shown stays.
    }
}

void FrmFntDown::cmbFmwPort_Click()
{
    const QString port = cmbFmwPort->currentText();
    if (port.startsWith(u"LPT")) {
        // Nothing can be read through a parallel port: the user tells the resolution.
        cmbTgPrinter->setEnabled(true);
        Globals::OldFirmware = 0;
        return;
    }
    QString identification;
    // If the query fails, the earlier Globals::PrinterIdent is kept.
    if (QueryPrinterVersion(port, identification))
        Globals::PrinterIdent = identification;
}

// Asks through the firmware port, not the font port. Only the option boxes are set; the free and
// used figures are not.
void FrmFntDown::Request_Cart_Mem()
{
    const QString port = cmbFmwPort->currentText();
    Globals::CurrentPort = port;
    if (port.startsWith(u"LPT") || Globals::IsSpooledPort()) {
        Ctl::setText(Text1, NoConnection);
        ChkMemCart->setEnabled(true);
        return;
    }
    PrinterReplies::Memory memory;
    if (QueryPrinterMemory(port, memory)) {
        SetCheckboxesFromTotal(memory.sizes[PrinterReplies::TotalKB]);
        ChkMemCart->setEnabled(false);
    } else {
        Ctl::setText(Text1, NoConnection);
        Label15->setText(QString());
        ChkMemCart->setEnabled(true);
    }
}

void FrmFntDown::ChkMem_Click()
{
    const bool checked = Ctl::value(ChkMem) == 1;
    Globals::ExtraMemory = checked;
    if (!SettingCheckboxes) {
        const double extra = ModelParams::current().memoryExtraKB;
        // Adds only while free is below the extra size, and subtracts only while free is above it.
        // For example, with extra 1024: 400 ticked gives 1424, unticked back to 400; 2000 ticked
        // stays 2000.
        if (checked && FreeMemoryKB < extra)
            FreeMemoryKB += extra;
        else if (!checked && FreeMemoryKB > extra)
            FreeMemoryKB -= extra;
    }
    Label12[0]->setText(wholeForm(FreeMemoryKB) + QLatin1Char('K'));
}

void FrmFntDown::ChkMemCart_Click()
{
    const bool checked = Ctl::value(ChkMemCart) == 1;
    Globals::CartridgeMemory = checked;
    // Online the printer's figures stand, and only the global follows the box.
    if (!FontPortOffline())
        return;
    if (!SettingCheckboxes) {
        const double cartridge = ModelParams::current().memoryCartridgeKB;
        // Unlike the extra-memory box, this change has no guard. Unticking 2048 from 500 gives
        // −1548.
        FreeMemoryKB += checked ? cartridge : -cartridge;
    }
    Label12[0]->setText(wholeForm(FreeMemoryKB) + QLatin1Char('K'));
}
