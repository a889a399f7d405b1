/*
 * Puts the program-wide state back to its start: globals and common state reset, the current font,
 * font definition and font set released, the font properties form turned off, default model values
 * and an empty program folder installed, and the port factory, instance lock, error reporter and
 * wizard page runner cleared.
 */
#include "modeltool/window/ProgramState.h"

#include "modeltool/common/Globals.h"
#include "modeltool/common/ModelParams.h"
#include "modeltool/common/MyCommon.h"
#include "modeltool/firmware/CommonFirmwareSequences.h"
#include "modeltool/firmware/FirmwareWizard.h"
#include "modeltool/fonts/FontObjects.h"
#include "modeltool/fonts/FrmFntProperties.h"
#include "modeltool/forms/Ctl.h"
#include "modeltool/link/TPortIO.h"
#include "platform/system/InstanceLock.h"

void ProgramState::Reset()
{
    Globals::Reset();
    MyCommon::Reset();
    MyCommon::ReleaseCurFont();
    MyCommon::ReleaseCurFontDef();
    MyCommon::ReleaseCurFontSet();
    FrmFntProperties::FrmOff();
    ModelParams::install(ModelParams{});
    ModelParams::setProgramFolder(QString());
    // Firmware procedures are reinstalled rather than cleared, so code that runs after a reset
    // still finds the common sequences.
    FirmwareProcedures::install(CommonFirmwareSequences::procedures());
    TPortIO::installFactory(nullptr);
    InstanceLock::install(nullptr);
    Ctl::setErrorReporter(nullptr);
    FirmwareWizard::setPageRunner(nullptr);
}
