#pragma once

#include <QStringList>
#include <functional>
#include <memory>

class FrmFntDown;
class MessageBoxService;
struct ModelParams;

// What every model tool does as a program. A model's main() installs what its tool does differently (a port
// factory, firmware sequences) and calls runModelTool with its values and its main window.
class ModelTool {
public:
    using WindowMaker = std::function<std::unique_ptr<FrmFntDown>()>;

    // Installs the message boxes and the error box of the handlers (ProgramServices), then the model (installModel).
    static void installServices(const ModelParams& params, MessageBoxService& messageBoxes);
    // Installs the model's values and the registry view of the USB-serial adapters, and registers the shared
    // library beside the program when the store lacks it.
    static void installModel(const ModelParams& params);
    // The model's main window, told the port of the command line (the arguments after the program's name).
    static std::unique_ptr<FrmFntDown> makeMainWindow(const WindowMaker& makeWindow, const QStringList& arguments);
};

// Runs a model tool to its end: the application object, the services, the main window shown; the event loop's
// result.
int runModelTool(int argc, char** argv, const ModelParams& params, const ModelTool::WindowMaker& makeWindow);
