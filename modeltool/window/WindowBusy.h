#pragma once

#include "modeltool/forms/Hourglass.h"

#include <QList>
#include <QPointer>
#include <QWidget>
#include <utility>

class FrmFntDown;

// The main window while a transfer or a wait runs, for the scope of one guard: events keep running, so the
// controls that start transfers (FrmFntDown::TransferControls) are disabled, a close request is refused and the
// cursor is the hourglass. Leaving the scope, on every path, gives each control back the state it had. Guards
// nest; only the outermost one acts. Enabled states that follow from the transfer's outcome are set after the
// guard's scope ends.
class WindowBusy {
public:
    explicit WindowBusy(FrmFntDown& window);
    ~WindowBusy();
    WindowBusy(const WindowBusy&) = delete;
    WindowBusy& operator=(const WindowBusy&) = delete;

private:
    const Hourglass hourglass_;
    QPointer<FrmFntDown> window_;
    bool outermost_ = false;
    QList<std::pair<QPointer<QWidget>, bool>> controls_;
};
