#pragma once

#include <QString>

class QWidget;

// What the firmware wizard needs of the window it is started from: the window its pages are shown over (and
// enabled again whenever the wizard ends), the firmware port chosen there, its command line to the printer and its
// help. What the window learnt about the printer (identification, resolution, memory options) is program-wide
// state (Globals) and is read there.
class FirmwareHost {
public:
    virtual ~FirmwareHost() = default;

    virtual QWidget* FirmwareHostWindow() = 0;
    // The current entry of the firmware port list.
    virtual QString FirmwarePort() const = 0;
    // Sends one command line to a port as the window's own commands do; true when it was written.
    virtual bool SendFirmwareCommand(const QString& port, const QString& command) = 0;
    // The window's help command.
    virtual void ShowFirmwareHelp() = 0;
};
