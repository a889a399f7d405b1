#include "modeltool/window/ModelTool.h"

#include "modeltool/common/ComponentRegistration.h"
#include "modeltool/common/ModelParams.h"
#include "modeltool/forms/ProgramServices.h"
#include "modeltool/forms/ToolApplication.h"
#include "modeltool/window/FrmFntDown.h"
#include "platform/devices/UsbSerialAdapters.h"
#include "platform/system/InstanceLock.h"

void ModelTool::installServices(const ModelParams& params, MessageBoxService& messageBoxes)
{
    ProgramServices::install(messageBoxes);
    installModel(params);
}

void ModelTool::installModel(const ModelParams& params)
{
    ModelParams::install(params);
    UsbSerialAdapters::mountRegistryView();
    ComponentRegistration::ensureRegistered(ModelParams::programFolder());
}

std::unique_ptr<FrmFntDown> ModelTool::makeMainWindow(const WindowMaker& makeWindow, const QStringList& arguments)
{
    std::unique_ptr<FrmFntDown> window = makeWindow();
    // One port text; a display text such as USB (COM3:) may come split at its blank.
    window->setCommandLine(arguments.join(QLatin1Char(' ')));
    return window;
}

int runModelTool(int argc, char** argv, const ModelParams& params, const ModelTool::WindowMaker& makeWindow)
{
    ToolApplication app(argc, argv);
    const ProgramServices services;
    ModelTool::installModel(params);
    // One instance of the tool per user at a time; the lock goes when the program ends.
    InstanceLock instanceLock(params.programName);
    InstanceLock::install(&instanceLock);
    int result = 0;
    {
        const std::unique_ptr<FrmFntDown> window = ModelTool::makeMainWindow(makeWindow, app.arguments().mid(1));
        // Start-up runs before the window is shown: a second instance unloads during it and ends unseen.
        window->Load();
        if (!window->isUnloaded()) {
            window->show();
            result = app.exec();
        }
    }
    InstanceLock::install(nullptr);
    return result;
}
