// NudoConf, the launcher: finds the printer and starts its model's tool.
#include "launcher/Form1.h"
#include "modeltool/forms/Ctl.h"
#include "modeltool/forms/ErrorBox.h"
#include "modeltool/forms/QtMessageBox.h"
#include "modeltool/forms/ToolApplication.h"
#include "platform/devices/UsbSerialAdapters.h"
#include "platform/system/MessageBoxService.h"

int main(int argc, char** argv)
{
    ToolApplication app(argc, argv);
    QtMessageBox messageBoxes;
    MessageBoxService::setInstance(&messageBoxes);
    Ctl::setErrorReporter([](const ComError& error) { ErrorBox::Show(error); });
    UsbSerialAdapters::mountRegistryView();
    int result = 0;
    {
        Form1 window;
        Ctl::runGuarded([&] { window.Load(); });
        window.show();
        result = app.exec();
    }
    Ctl::setErrorReporter(nullptr);
    MessageBoxService::setInstance(nullptr);
    return result;
}
