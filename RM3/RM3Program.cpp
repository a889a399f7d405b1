/*
 * Sets up the RM3 tool's process-wide services and builds its main window. installServices
 * installs the RM3 model values first, then the shared firmware procedures, the message-box
 * service, an error reporter that shows each ComError in the error box, and the registry view of
 * the USB-serial adapters.
 */
#include "RM3/RM3Program.h"

#include "RM3/RM3Params.h"
#include "modeltool/common/ComponentRegistration.h"
#include "modeltool/common/ModelParams.h"
#include "modeltool/firmware/CommonFirmwareSequences.h"
#include "modeltool/forms/Ctl.h"
#include "modeltool/forms/ErrorBox.h"
#include "modeltool/window/FrmFntDown.h"
#include "platform/devices/UsbSerialAdapters.h"
#include "platform/system/MessageBoxService.h"

void RM3Program::installServices(MessageBoxService& messageBoxes)
{
    ModelParams::install(RM3Params());
    FirmwareProcedures::install(CommonFirmwareSequences::procedures());
    MessageBoxService::setInstance(&messageBoxes);
    Ctl::setErrorReporter([](const ComError& error) { ErrorBox::Show(error); });
    UsbSerialAdapters::mountRegistryView();
    // Runs after the RM3 values are installed, using the folder ModelParams reports.
    ComponentRegistration::ensureRegistered(ModelParams::programFolder());
}

std::unique_ptr<FrmFntDown> RM3Program::makeMainWindow(const QStringList& arguments)
{
    auto window = std::make_unique<FrmFntDown>();
    // One port text; a display text such as USB (COM3:) may come split at its blank.
    window->setCommandLine(arguments.join(QLatin1Char(' ')));
    return window;
}
