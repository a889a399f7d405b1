// NudoConf, the launcher: finds the printer and starts its model's tool.
#include "launcher/Form1.h"
#include "modeltool/forms/Ctl.h"
#include "modeltool/forms/ProgramServices.h"
#include "modeltool/forms/ToolApplication.h"
#include "platform/devices/UsbSerialAdapters.h"

int main(int argc, char** argv)
{
    ToolApplication app(argc, argv);
    const ProgramServices services;
    UsbSerialAdapters::mountRegistryView();
    Form1 window;
    Ctl::runGuarded([&] { window.Load(); });
    window.show();
    return app.exec();
}
