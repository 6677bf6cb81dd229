#pragma once

// Replays a step script on the live board through the move engine, with the
// small control window to pause, continue, stop or exit.

#include <string>
#include <string_view>

#include "demo/control_window_form.h"
#include "demo/step_script.h"
#include "engine/game.h"
#include "engine/move_engine.h"

namespace kalvenor {

enum class DemoState { Idle = 0, Running = 1, Paused = 2 };

// Watches a replay line by line; the headless replay tool uses it.
class DemoObserver {
public:
    virtual ~DemoObserver() = default;
    enum class Skip { OutOfRange, Missing };
    virtual void lineSkipped(const StepLine& line, Skip why) = 0;
    // The two clicks of a played line and what each did.
    virtual void linePlayed(const StepLine& line, ClickOutcome first, ClickOutcome second) = 0;
    // After the last line, before the closing steps.
    virtual void linesEnded() = 0;
};

class DemoPlayer {
public:
    explicit DemoPlayer(Game& game) : game_(game) {}

    // Synchronous: returns when the demonstration has ended, or at once with a
    // message when one is already running.
    void playScript(std::string_view scriptGbk);
    // The same for a continuation of the game on the board: no rebuild
    // first, and no settlement when it stops short of the final pair, so
    // that the player can take the game on from there.
    void playFromHere(std::string_view scriptGbk);
    // Ctrl+B replays the clipboard's text. A clipboard with no line that
    // names two tiles leaves the game as it is, with a message.
    void onStepBoxKeyDown(KeyCombination keys);
    void onButton(ButtonId button);
    // The control window's creation handler: under the main window, centred,
    // whole inside the work area.
    void placeControlWindow(Ref window);

    DemoState state() const { return state_; }
    // True from the start of playScript until it returns.
    bool active() const { return active_; }
    Ref controlWindow() const { return controlWindow_; }
    void setObserver(DemoObserver* observer) { observer_ = observer; }

private:
    // The run itself, on a script it owns: a long clipboard is handed over,
    // not copied again.
    enum class Start { FreshGame, FromHere };
    void playOwnScript(std::string scriptGbk, Start start = Start::FreshGame);

    Game& game_;
    DemoState state_ = DemoState::Idle;
    bool active_ = false;
    bool readingClipboard_ = false;  // Ctrl+B awaits the clipboard's owner
    Ref controlWindow_;
    DemoObserver* observer_ = nullptr;
};

}  // namespace kalvenor
