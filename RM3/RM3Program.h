#pragma once

#include <QStringList>
#include <memory>

class FrmFntDown;
class MessageBoxService;

// The RM3 tool as a program: its model values and services, and its main window.
class RM3Program {
public:
    // Installs the RM3 parameter table, the message boxes, the error box of the event handlers and the registry
    // view of the USB-serial adapters, and registers the shared library beside the program when the registry
    // store lacks it.
    static void installServices(MessageBoxService& messageBoxes);
    // The main window, told the port of the command line (the arguments after the program's name).
    static std::unique_ptr<FrmFntDown> makeMainWindow(const QStringList& arguments);
};
