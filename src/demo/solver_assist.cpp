#include "demo/solver_assist.h"

#include <string>

#include "demo/demo_texts.h"
#include "engine/board.h"
#include "ui/ui_texts.h"

namespace kalvenor {

namespace {

// The GUI thread looks at the search and handles events this often.
constexpr std::chrono::milliseconds kWaitSlice{10};

// The value of the tile waiting as the first of a pair, 0 for none.
int selectedValue(const Game& game)
{
    const EngineState& e = game.engine;
    if (!e.firstSelected || !tileExists(game, e.selectedTile))
        return 0;
    return valueOf(game, e.selectedTile);
}

std::string hintTitle(solver::Step step)
{
    std::string title(texts::kHintLead);
    title += tileCaption(step.first);
    title += texts::kHintJoin;
    title += tileCaption(step.second);
    title += texts::kHintTail;
    return title;
}

std::string scriptOf(const std::vector<solver::Step>& steps)
{
    std::string script;
    for (const solver::Step step : steps)
        script += stepLine(step) + "\r\n";
    return script;
}

// A pending first tile would take the demonstration's first click as its
// partner: the demonstration plays whole steps, so the selection goes.
void dropSelection(Game& game, TileEffects& effects)
{
    EngineState& e = game.engine;
    if (e.firstSelected && tileExists(game, e.selectedTile))
        effects.setTileLook(e.selectedTile, false);
    e.firstSelected = false;
    e.selectedTile = TileRef{};
}

}  // namespace

std::optional<solver::Position> SolverAssist::startingPosition(std::string_view refusalDuringDemo)
{
    Toolkit& tk = game_.tk;
    // The title already says that a search runs; its answer will come.
    if (searching() || tk.quitRequested())
        return std::nullopt;
    if (player_.active()) {
        tk.showNotice(refusalDuringDemo);
        return std::nullopt;
    }
    // Asked from inside a move's effects (the tiles are on their way), or
    // while a board is being taken away or a final pair settled: the board
    // does not stand as the counters say.
    const std::optional<solver::Position> position =
        game_.engine.busy ? std::nullopt : std::optional<solver::Position>(game_.position);
    if (!position || position->liveCount() != kTileCount - game_.stats.clearedTiles ||
        position->liveCount() < 2) {
        tk.showNotice(texts::kMoveUnderWay);
        return std::nullopt;
    }
    return position;
}

std::optional<WinningLine> SolverAssist::winningLine(const solver::Position& start, int selected)
{
    const WinningLineRequest request{start, selected, timeLimit_, kept_.restFrom(start)};
    const std::optional<WinningLine> line =
        answersAtOnce(request) ? findWinningLine(request, nullptr) : searchWithEvents(request);
    if (line && line->verdict == solver::Verdict::Win)
        kept_.keep(start, line->steps);
    return line;
}

std::optional<WinningLine> SolverAssist::searchWithEvents(const WinningLineRequest& request)
{
    Toolkit& tk = game_.tk;
    const Ref window = tk.mainWindow();
    const std::string titleBefore = tk.caption(window);
    const std::uint64_t serial = game_.engine.moveSerial;
    tk.setCaption(window, texts::kSearchingTitle);

    bool stale = false;
    std::optional<WinningLine> answer;
    {
        BackgroundSearch search(request);
        search_ = &search;
        ++searchesStarted_;
        while (!search.waitFor(kWaitSlice)) {
            tk.processEvents();
            stale = tk.quitRequested() || game_.engine.moveSerial != serial;
            if (stale) {
                search.cancel();
                break;
            }
        }
        stale = stale || tk.quitRequested() || game_.engine.moveSerial != serial;
        if (!stale)
            answer = search.answer();
        search_ = nullptr;
    }  // the worker is joined here
    if (tk.quitRequested())
        return std::nullopt;
    if (tk.caption(window) == texts::kSearchingTitle)
        tk.setCaption(window, titleBefore);
    return answer;
}

void SolverAssist::gameEnding()
{
    if (search_)
        search_->cancel();
    kept_.drop();
}

void SolverAssist::tellNoLine(const WinningLine& line)
{
    const bool proved = line.verdict == solver::Verdict::None;
    game_.tk.showNotice(proved ? texts::kNoWinLeft : texts::kNoLineInTime);
}

void SolverAssist::showHintStep(const WinningLine& line, int selected)
{
    Toolkit& tk = game_.tk;
    const std::uint64_t serial = game_.engine.moveSerial;
    if (selected != 0 && !line.fromSelected) {
        tk.showNotice(line.selectedProvedLost ? texts::kSelectedCannotWin : texts::kSelectedNotFound);
        // The board may have changed while the message was read.
        if (tk.quitRequested() || game_.engine.moveSerial != serial)
            return;
    }
    const solver::Step step = line.steps.front();
    const TileRef first = findTileByValue(game_, step.first);
    const TileRef second = findTileByValue(game_, step.second);
    if (first.isNull() || second.isNull())
        return;
    game_.stats.usedHint = true;
    effects_.showHint(first, second, hintTitle(step));
}

void SolverAssist::hint()
{
    const std::optional<solver::Position> start = startingPosition(texts::kHintDuringDemo);
    if (!start)
        return;
    const int selected = selectedValue(game_);
    const std::optional<WinningLine> line = winningLine(*start, selected);
    if (!line)
        return;
    if (line->verdict != solver::Verdict::Win || line->steps.empty()) {
        tellNoLine(*line);
        return;
    }
    // A tile selected or let go meanwhile: the line fits the board all the
    // same, but what it says about the selection no longer applies.
    showHintStep(*line, selectedValue(game_) == selected ? selected : 0);
}

void SolverAssist::autoComplete()
{
    const std::optional<solver::Position> start = startingPosition(texts::kDemoAlreadyRunning);
    if (!start)
        return;
    const std::optional<WinningLine> line = winningLine(*start, 0);
    if (!line)
        return;
    if (line->verdict != solver::Verdict::Win || line->steps.empty()) {
        tellNoLine(*line);
        return;
    }
    // Asked for while a demonstration started meanwhile (from inside the
    // search's wait) is refused as any second demonstration is.
    if (player_.active()) {
        game_.tk.showNotice(texts::kDemoAlreadyRunning);
        return;
    }
    dropSelection(game_, effects_);
    game_.stats.usedAutoComplete = true;
    player_.playFromHere(scriptOf(line->steps));
}

}  // namespace kalvenor
