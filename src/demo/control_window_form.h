#pragma once

// The demonstration's control window: a row of three buttons (stop,
// pause/continue, exit) in a small tool window under the main window.

#include "platform/toolkit.h"

namespace kalvenor {

// The buttons of the game's second windows.
enum class ButtonId : int { Stop, PauseContinue, ExitProgram };

// The control window's form: laid out as 343 × 63 outer pixels with a narrow
// tool title bar; its client area is the buttons' row with an 8-pixel margin
// all round, and its title is empty.
WindowForm controlWindowForm();

}  // namespace kalvenor
