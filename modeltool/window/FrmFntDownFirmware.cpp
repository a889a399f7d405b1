// The Firmware Download page: the start of the firmware wizard, and what the wizard asks of the window.
#include "modeltool/window/FrmFntDown.h"

#include "modeltool/common/Globals.h"
#include "modeltool/firmware/FirmwareWizard.h"

#include <QComboBox>

void FrmFntDown::btStart_Click()
{
    // One wizard at a time; its pages are modal over this window.
    if (FirmwareWizard::isRunning())
        return;
    FirmwareWizard wizard(*this);
    wizard.Run(Globals::UsbEquipped ? FirmwareWizard::Page::Start : FirmwareWizard::Page::Package);
}

QString FrmFntDown::FirmwarePort() const
{
    return cmbFmwPort->currentText();
}

bool FrmFntDown::SendFirmwareCommand(const QString& port, const QString& command)
{
    return SendCommand(port, command) == SendResult::Sent;
}

void FrmFntDown::ShowFirmwareHelp()
{
    btHelp_Click();
}
