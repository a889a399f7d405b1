// Start-up and shutdown.
#include "modeltool/window/FrmFntDown.h"

#include "modeltool/common/CInfo.h"
#include "modeltool/common/Globals.h"
#include "modeltool/common/MyCommon.h"
#include "modeltool/forms/Ctl.h"
#include "modeltool/forms/ErrorBox.h"
#include "platform/base/ComError.h"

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
        // The target printer: 203 dpi until a printer tells its own resolution.
        Ctl::setListIndex(cmbTgPrinter, 0);
        ShowPortErrors = false;
        // The figures of a fresh start come before the port lists: choosing their first port may read the
        // printer's own figures, which must stay.
        ShowStartMemoryFigures();
        FillAllPortLists();
        // Still to come here: the output range.
        SelectCommandLinePort();
        SetupTabFirstVisit = true;
    } catch (const ComError& e) {
        ErrorBox::Show(e);
        Ctl::setTab(SSTab1, PageFontSelection);
        ShowPortErrors = true;
    }
}
