// Start-up and shutdown.
#include "modeltool/window/FrmFntDown.h"

#include "modeltool/common/CInfo.h"
#include "modeltool/common/Globals.h"
#include "modeltool/common/MyCommon.h"
#include "modeltool/fonts/FontObjects.h"
#include "modeltool/fonts/TFontDownloader.h"
#include "modeltool/fonts/cfnt.h"
#include "modeltool/forms/Ctl.h"
#include "modeltool/forms/ErrorBox.h"
#include "platform/base/ComError.h"

#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>

void FrmFntDown::Form_Load()
{
    Ctl::setTab(SSTab1, PageSetup);
    SetTabStops();
    // The first rotation's letter is "a", the second's "b".
    CmbGF[0]->setEnabled(true);
    CmbGF[1]->setEnabled(false);
    Ctl::setListIndex(CmbGF[0], 0);
    Ctl::setListIndex(CmbGF[1], 1);
    btSelect->setEnabled(true);
    BtBrowse->setEnabled(false);
    Option1[0]->setVisible(false);
    Option1[1]->setVisible(false);
    // Still to come here: the Cancel and font-set buttons and the USB option.
    LoadLanguageFile();
    SelectStartLanguage();

    // A failing step of these is passed over.
    try {
        Globals::AppTitle = MyCommon::AppInfo().GetLanguage(1000);
    } catch (const ComError&) {
    }
    // Still to come here: the second-instance check.
    for (const auto& step : {std::function<void()>([this] { MyCommon::CurFont().FillListWithFonts(LstFnt); }),
                             std::function<void()>([] { MyCommon::CurFont().setScrDPIFromScreen(); }),
                             std::function<void()>([this] { FillWidthList(); })}) {
        try {
            step();
        } catch (const ComError&) {
        }
    }

    try {
        // The composer's first choices, each applied by its handler.
        try {
            Ctl::setText(LstFnt, QStringLiteral("Arial"));
        } catch (const ComError&) {
            Ctl::setListIndex(LstFnt, 0);
        }
        Ctl::setListIndex(LstStyle, 0);
        // The target printer: 203 dpi until a printer tells its own resolution.
        Ctl::setListIndex(cmbTgPrinter, 0);
        Ctl::setListIndex(cmbUnit, 0);
        Ctl::setListIndex(LstSize, 19);
        FontDownloader = std::make_unique<TFontDownloader>();
        FilterCodePages();

        ShowPortErrors = false;
        // The figures of a fresh start come before the port lists: choosing their first port may read the
        // printer's own figures, which must stay.
        ShowStartMemoryFigures();
        FillAllPortLists();
        Ctl::setListIndex(cmbRange, 0);
        SelectCommandLinePort();
        SetupTabFirstVisit = true;
    } catch (const ComError& e) {
        ErrorBox::Show(e);
        Ctl::setTab(SSTab1, PageFontSelection);
        ShowPortErrors = true;
    }
}
