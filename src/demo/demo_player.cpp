#include "demo/demo_player.h"

#include <optional>
#include <string>
#include <utility>

#include "demo/control_window_place.h"
#include "demo/demo_texts.h"
#include "demo/quoted_line.h"
#include "engine/board.h"
#include "engine/settlement.h"

namespace kalvenor {

namespace {

constexpr int kPauseSliceMs = 10;

// Everything one run of the player works with. `state` is the player's own
// DemoState, which the control window's buttons change while the run waits.
struct DemoRun {
    Game& game;
    const DemoState& state;
    DemoObserver* observer;
};

std::string promptText(const StepLine& line, std::string_view reason)
{
    std::string text(texts::kPromptLead);
    text += std::to_string(line.number);
    text += reason;
    text += quotedLine(line.text);
    text += texts::kPromptQuestion;
    return text;
}

// Reports a line that cannot be played and asks whether to go on without it.
// False when the answer is No: the demonstration ends.
bool skipLine(const DemoRun& run, const StepLine& line, DemoObserver::Skip why)
{
    if (run.observer)
        run.observer->lineSkipped(line, why);
    const std::string_view reason =
        why == DemoObserver::Skip::OutOfRange ? texts::kPromptOutOfRange : texts::kPromptMissingTile;
    return run.game.tk.messageBox(promptText(line, reason), MessageButtons::YesNo) != MessageAnswer::No;
}

// The final pair has settled the game; a new game has overtaken the move.
bool endsDemonstration(ClickOutcome outcome)
{
    return outcome.kind == ClickOutcome::Kind::Final || outcome.kind == ClickOutcome::Kind::Abandoned;
}

void waitWhilePaused(const DemoRun& run)
{
    Toolkit& tk = run.game.tk;
    while (run.state == DemoState::Paused && !tk.quitRequested()) {
        tk.sleepMs(kPauseSliceMs);
        tk.processEvents();
    }
}

struct LinesResult {
    bool settledInside = false;  // the final pair ran the settlement
};

// Reads each line only when its turn comes: a replay that ends early costs
// only the lines it reached, whatever the length of the text.
LinesResult playLines(const DemoRun& run, StepScriptReader lines)
{
    Game& game = run.game;
    LinesResult result;
    while (const std::optional<StepLine> next = lines.next()) {
        const StepLine& line = *next;
        if (game.tk.quitRequested())
            break;
        if (!line.inRange) {
            if (!skipLine(run, line, DemoObserver::Skip::OutOfRange))
                break;
            continue;
        }
        const TileRef first = findTileByValue(game, line.first);
        if (first.isNull()) {
            if (!skipLine(run, line, DemoObserver::Skip::Missing))
                break;
            continue;
        }
        const TileRef second = findTileByValue(game, line.second);
        if (second.isNull()) {
            if (!skipLine(run, line, DemoObserver::Skip::Missing))
                break;
            continue;
        }

        const ClickOutcome firstClick = onDemonstrationClick(game, first);
        // The first click can already have cleared the second tile (when a
        // pending selection made it complete a pair): that click is dropped.
        ClickOutcome secondClick;
        if (!endsDemonstration(firstClick) && !game.tk.quitRequested())
            secondClick = onDemonstrationClick(game, second);
        if (run.observer)
            run.observer->linePlayed(line, firstClick, secondClick);

        if (endsDemonstration(firstClick) || endsDemonstration(secondClick)) {
            result.settledInside =
                firstClick.kind == ClickOutcome::Kind::Final || secondClick.kind == ClickOutcome::Kind::Final;
            break;
        }
        waitWhilePaused(run);
        if (run.state == DemoState::Idle)
            break;
    }
    return result;
}

}  // namespace

void DemoPlayer::playScript(std::string_view scriptGbk)
{
    // The run's own copy of the script, read line by line as it is played.
    playOwnScript(std::string(scriptGbk));
}

void DemoPlayer::playFromHere(std::string_view scriptGbk)
{
    playOwnScript(std::string(scriptGbk), Start::FromHere);
}

void DemoPlayer::playOwnScript(std::string scriptGbk, Start start)
{
    Toolkit& tk = game_.tk;
    if (active_) {
        tk.showNotice(texts::kDemoAlreadyRunning);
        return;
    }
    active_ = true;
    state_ = DemoState::Running;

    controlWindow_ = tk.createWindow(controlWindowForm());
    placeControlWindow(controlWindow_);

    // A board with cleared tiles starts afresh; so does one under a player's
    // own move, which the rebuild ends, so that no demonstration click is
    // dropped by it.
    if (start == Start::FreshGame) {
        if ((game_.stats.clearedTiles != 0 || game_.engine.busy) && !tk.quitRequested())
            resetBoard(game_);
        // The recorded game is not the player's: help asked for on the
        // board before it does not count for it.
        game_.stats.usedHint = false;
        game_.stats.usedAutoComplete = false;
    }

    const std::string script = std::move(scriptGbk);
    const DemoRun run{game_, state_, observer_};
    // A prompt quotes only the beginning of a line; an observer is given
    // the whole of it.
    const std::size_t keptTextBytes = run.observer ? std::string_view::npos : kQuotedLineBytes;
    const LinesResult played = playLines(run, StepScriptReader(script, keptTextBytes));
    if (run.observer)
        run.observer->linesEnded();

    if (start == Start::FreshGame && !played.settledInside && !tk.quitRequested() &&
        game_.stats.clearedTiles != 0)
        settleGame(game_);
    state_ = DemoState::Idle;
    if (tk.exists(controlWindow_))
        tk.destroy(controlWindow_);
    controlWindow_ = {};
    active_ = false;
}

void DemoPlayer::onStepBoxKeyDown(KeyCombination keys)
{
    if (keys != KeyCombination::CtrlB)
        return;
    // A running demonstration refuses the text anyway: no need to wait for it.
    if (active_) {
        playScript({});
        return;
    }
    // The clipboard's owner may take its time, and events are handled while
    // it is awaited: a repeated Ctrl+B then waits for the same text.
    if (readingClipboard_)
        return;
    readingClipboard_ = true;
    std::string clipboard = game_.tk.clipboardGbk();
    readingClipboard_ = false;
    if (game_.tk.quitRequested())
        return;
    // A clipboard with nothing to replay must not cost the player the game
    // on the board, which a demonstration would rebuild.
    if (!holdsStepLine(clipboard)) {
        game_.tk.showNotice(texts::kClipboardHoldsNoSteps);
        return;
    }
    playOwnScript(std::move(clipboard));
}

void DemoPlayer::onButton(ButtonId button)
{
    Toolkit& tk = game_.tk;
    switch (button) {
    case ButtonId::Stop: state_ = DemoState::Idle; break;
    case ButtonId::PauseContinue: {
        const Ref pauseButton = tk.windowButton(controlWindow_, ButtonId::PauseContinue);
        if (!tk.exists(pauseButton))
            break;
        if (tk.caption(pauseButton) == texts::kPauseDemo) {
            state_ = DemoState::Paused;
            tk.setCaption(pauseButton, texts::kContinueDemo);
        } else {
            state_ = DemoState::Running;
            tk.setCaption(pauseButton, texts::kPauseDemo);
        }
        break;
    }
    case ButtonId::ExitProgram:
        if (tk.exists(tk.mainWindow()))
            tk.destroy(tk.mainWindow());
        break;
    }
}

void DemoPlayer::placeControlWindow(Ref window)
{
    Toolkit& tk = game_.tk;
    if (!tk.exists(window))
        return;
    const Rect own = tk.geometry(window);
    const Point at = controlWindowPlace(tk.geometry(tk.mainWindow()), {own.width, own.height}, tk.workArea());
    tk.move(window, at.x, at.y);
    tk.setVisible(window, true);
}

}  // namespace kalvenor
