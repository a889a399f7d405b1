#pragma once

#include <cstdint>

class QWidget;

// Greying out a window's Close box while a download runs.
namespace EnableClose {
// enable False: the window's Close box is greyed where the window system honours the hint, and every close
// request (Close box, Alt+F4, close()) is refused until the box is enabled again. enable True undoes it.
// Results: 0 done, or nothing to do (disabling twice, enabling a box that is not disabled); -1 window is null or
// not a top-level window; -2 the close guard cannot be attached to or removed from the window (it belongs to
// another thread); -3 the window system hint could not be changed. Never raises.
int16_t EnableCloseButton(QWidget* window, bool enable);
} // namespace EnableClose
