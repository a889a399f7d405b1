#include "RM3/RM3Program.h"

#include "RM3/RM3Params.h"
#include "modeltool/Ctl.h"
#include "modeltool/ErrorBox.h"
#include "modeltool/FrmFntDown.h"
#include "platform/MessageBoxService.h"
#include "platform/UsbSerialAdapters.h"

void RM3Program::installServices(MessageBoxService& messageBoxes)
{
    ModelParams::install(RM3Params());
    MessageBoxService::setInstance(&messageBoxes);
    Ctl::setErrorReporter([](const ComError& error) { ErrorBox::Show(error); });
    UsbSerialAdapters::mountRegistryView();
}

std::unique_ptr<FrmFntDown> RM3Program::makeMainWindow(const QStringList& arguments)
{
    auto window = std::make_unique<FrmFntDown>();
    // One port text; a display text such as USB (COM3:) may come split at its blank.
    window->setCommandLine(arguments.join(QLatin1Char(' ')));
    return window;
}
