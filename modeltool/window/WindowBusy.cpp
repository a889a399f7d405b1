/*
 * The constructor counts nesting on the window and, only in the outermost guard, records and
 * disables each transfer control; the destructor lowers the count and restores the recorded
 * states.
 */
#include "modeltool/window/WindowBusy.h"

#include "modeltool/window/FrmFntDown.h"

WindowBusy::WindowBusy(FrmFntDown& window) : window_(&window)
{
    // Post-increment: the first guard sees depth 0 and is outermost, while inner guards only raise
    // the depth.
    outermost_ = window.busyDepth_++ == 0;
    if (!outermost_)
        return;
    for (QWidget* control : window.TransferControls()) {
        if (!control)
            continue;
        controls_.append({control, control->isEnabled()});
        control->setEnabled(false);
    }
}

WindowBusy::~WindowBusy()
{
    if (!window_)
        return;
    --window_->busyDepth_;
    for (const auto& [control, enabled] : std::as_const(controls_))
        if (control)
            control->setEnabled(enabled);
}
