#pragma once

#include "modeltool/forms/QtMessageBox.h"

class MessageBoxService;

// What the forms of a running program rely on: the desktop's message boxes and the error box of the handlers.
// A program's main() makes one after its application object; both are taken back when it goes.
class ProgramServices {
public:
    ProgramServices();
    ~ProgramServices();
    ProgramServices(const ProgramServices&) = delete;
    ProgramServices& operator=(const ProgramServices&) = delete;

    // Installs these message boxes and the handlers' error box, to stay until they are replaced or reset.
    static void install(MessageBoxService& messageBoxes);

private:
    QtMessageBox messageBoxes_;
};
