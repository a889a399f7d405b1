// Start-up and shutdown.
#include "modeltool/window/FrmFntDown.h"

#include "modeltool/common/CInfo.h"
#include "modeltool/common/Globals.h"
#include "modeltool/common/MyCommon.h"
#include "modeltool/fonts/FontObjects.h"
#include "modeltool/fonts/FrmFntProperties.h"
#include "modeltool/fonts/TFontDownloader.h"
#include "modeltool/fonts/cfnt.h"
#include "modeltool/forms/Ctl.h"
#include "modeltool/forms/ErrorBox.h"
#include "modeltool/link/TPortIO.h"
#include "platform/base/ComError.h"
#include "platform/system/InstanceLock.h"
#include "platform/system/MessageBoxService.h"

#include <QCoreApplication>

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
    btCancel->setEnabled(false);
    BtBrowse->setEnabled(false);
    Option1[0]->setVisible(false);
    Option1[1]->setVisible(false);
    EnableSetButtons(false);
    Globals::UsbEquipped = true;
    LoadLanguageFile();
    SelectStartLanguage();

    // A failing step of these is passed over.
    try {
        Globals::AppTitle = MyCommon::AppInfo().GetLanguage(1000);
    } catch (const ComError&) {
    }
    try {
        if (AnotherInstanceRunning()) {
            // The instance that runs already is left alone; this one ends without showing its window.
            MyCommon::AppInfo().MyMsg(1015, MessageBoxService::Exclamation);
            close();
            return;
        }
    } catch (const ComError&) {
    }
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
        // Testing the face's code pages renders their characters: it waits for the page that lists them.
        FilterCodePagesWhenShown();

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

bool FrmFntDown::AnotherInstanceRunning()
{
    InstanceLock* lock = InstanceLock::installed();
    return lock && !lock->acquire();
}

void FrmFntDown::Form_QueryUnload(int& Cancel, int UnloadMode)
{
    // The close box and the program's own close wait while Close is off (a download runs); the end of the desktop
    // session never waits.
    if ((UnloadMode == 0 || UnloadMode == 1) && !BtClose->isEnabled())
        Cancel = 1;
}

void FrmFntDown::BtClose_Click()
{
    close();
}

void FrmFntDown::Form_Unload(int& /*Cancel*/)
{
    FrmFntProperties::FrmOff();
    PortIO_.reset();
    MyCommon::ReleaseCurFont();
    MyCommon::ReleaseCurFontSet();
    MyCommon::ReleaseCurFontDef();
    MyCommon::ReleaseAppInfo();
    FontDownloader.reset();
}

void FrmFntDown::SessionEnding()
{
    sessionEnding_ = true;
    if (!downloading_)
        return;
    // The download's handler is still running further up the stack and uses the window's objects: the transfer
    // is broken off, and the window unloads once that handler has returned.
    unloadPending_ = true;
    AbortRequested = true;
    if (FontDownloader)
        FontDownloader->AbortDownload();
}

void FrmFntDown::UnloadAfterSessionEnd()
{
    unloadPending_ = false;
    QMetaObject::invokeMethod(
        this,
        [this] {
            close();
            QCoreApplication::quit();
        },
        Qt::QueuedConnection);
}
