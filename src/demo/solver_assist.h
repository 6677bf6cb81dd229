#pragma once

// "提示" and "自动完成": the solver's help in the player's game. The search
// runs on a worker thread while the window goes on handling events; a new
// game, a settlement, a move or the end of the program while it runs makes
// its answer worthless, and it is cancelled. The winning line it finds is
// kept: while the player follows it, the next hint or automatic finish
// answers from it at once.

#include <chrono>
#include <optional>

#include "demo/background_search.h"
#include "demo/demo_player.h"
#include "demo/kept_line.h"
#include "engine/game.h"
#include "ui/tile_effects.h"

namespace kalvenor {

// How long either command searches before it says that no line was found.
inline constexpr std::chrono::milliseconds kAssistTimeLimit{5000};

class SolverAssist {
public:
    SolverAssist(Game& game, TileEffects& effects, DemoPlayer& player)
        : game_(game), effects_(effects), player_(player)
    {
    }

    // Shows the next step of a winning line on the board, starting from the
    // selected tile when one waits and a line from it exists.
    void hint();
    // Plays a winning line from the board as it stands, as a demonstration.
    void autoComplete();
    // The game the running search and the kept line work for is ending:
    // stop the one now and forget the other.
    void gameEnding();
    void setTimeLimit(std::chrono::milliseconds limit) { timeLimit_ = limit; }

    bool searching() const { return search_ != nullptr; }
    // A search runs and has been told to stop.
    bool searchCancelled() const { return search_ != nullptr && search_->cancelled(); }
    // Searches started so far (a request refused or dropped starts none).
    int searchesStarted() const { return searchesStarted_; }

private:
    // The board to search from, or nothing (after telling the player why,
    // unless a search already runs) when no search may start now.
    std::optional<solver::Position> startingPosition(std::string_view refusalDuringDemo);
    // The answer, from the kept line when the board still follows it, or
    // nothing when a search was needed and cancelled or its position changed
    // while it ran. A winning answer is kept.
    std::optional<WinningLine> winningLine(const solver::Position& start, int selected);
    std::optional<WinningLine> searchWithEvents(const WinningLineRequest& request);
    void showHintStep(const WinningLine& line, int selected);
    void tellNoLine(const WinningLine& line);

    Game& game_;
    TileEffects& effects_;
    DemoPlayer& player_;
    BackgroundSearch* search_ = nullptr;  // the running search, owned by its wait
    KeptLine kept_;
    int searchesStarted_ = 0;
    std::chrono::milliseconds timeLimit_ = kAssistTimeLimit;
};

}  // namespace kalvenor
