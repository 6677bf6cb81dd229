/*
 * Describes the control window as data, from which DemoPlayer creates it.
 */
#include "demo/control_window_form.h"

#include "demo/demo_texts.h"

namespace kalvenor {

// The middle button must start as kPauseDemo, because DemoPlayer::onButton compares that caption
// to choose between pausing and continuing.
WindowForm controlWindowForm()
{
    // Left to right: stop, pause/continue, exit.
    return WindowForm{
        .title = "",
        .outerSize = {343, 63},
        .clientSize = {336, 40},
        .buttons =
            {
                {ButtonId::Stop, std::string(texts::kStopDemo), {8, 8, 96, 24}},
                {ButtonId::PauseContinue, std::string(texts::kPauseDemo), {112, 8, 96, 24}},
                {ButtonId::ExitProgram, std::string(texts::kExitProgram), {216, 8, 112, 24}},
            },
    };
}

}  // namespace kalvenor
