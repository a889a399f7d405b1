/*
 * Installs desktop message boxes and an error reporter that shows the error box on construction,
 * and clears both global hooks again on destruction.
 */
#include "modeltool/forms/ProgramServices.h"

#include "modeltool/forms/Ctl.h"
#include "modeltool/forms/ErrorBox.h"
#include "platform/system/MessageBoxService.h"

ProgramServices::ProgramServices() { install(messageBoxes_); }

ProgramServices::~ProgramServices()
{
    Ctl::setErrorReporter(nullptr);
    MessageBoxService::setInstance(nullptr);
}

void ProgramServices::install(MessageBoxService& messageBoxes)
{
    MessageBoxService::setInstance(&messageBoxes);
    Ctl::setErrorReporter([](const ComError& error) { ErrorBox::Show(error); });
}
