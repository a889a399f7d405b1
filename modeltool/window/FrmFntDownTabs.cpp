// Tabs and tab stops.
#include "modeltool/window/FrmFntDown.h"

#include "modeltool/common/Globals.h"
#include "modeltool/fonts/FrmFntProperties.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTextEdit>
#include <QTreeWidget>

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
    for (const QPointer<QObject>& c : controls_.all())
        if (auto* w = qobject_cast<QWidget*>(c.data()); w && isAncestorOf(w)) // not the file dialog's window
            all.append(w);
    for (QWidget* w : all)
        w->setFocusPolicy(Qt::FocusPolicy(w->focusPolicy() & ~Qt::TabFocus));
    QList<QWidget*> stops = TabStopsOfPage(SSTab1->currentIndex());
    stops << BtClose << btHelp;
    for (QWidget* w : stops)
        w->setFocusPolicy(Qt::FocusPolicy(w->focusPolicy() | Qt::TabFocus));
}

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

void FrmFntDown::SSTab1_MouseDown(int /*Button*/, int /*Shift*/, int /*X*/, int /*Y*/)
{
    FrmFntProperties::FrmOff();
}
