#pragma once

// kalvenor-solve: replays a step list as kalvenor-replay does and looks for a
// winning continuation from the position it leaves.
//
//   kalvenor-solve [--encoding utf-8|gbk] [--time-limit MS] [--json] [FILE]

#include <atomic>
#include <chrono>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "app/replay_session.h"
#include "solver/position.h"

namespace kalvenor {

inline constexpr int kSolveExitWin = 0;
inline constexpr int kSolveExitNone = 1;
inline constexpr int kSolveExitUsage = 2;
inline constexpr int kSolveExitUnknown = 3;

struct SolveArguments {
    bool json = false;
    ScriptEncoding encoding = ScriptEncoding::Utf8;
    std::chrono::milliseconds timeLimit{2000};
    std::string file = "-";
};

// What the command prints and how it exits.
struct SolveOutput {
    int exitCode = kSolveExitWin;
    std::string out;
    std::string err;
};

// The arguments, or (for --help, --version and mistakes) the whole answer.
std::variant<SolveArguments, SolveOutput> parseSolveArguments(const std::vector<std::string_view>& words);

// Where a step list leaves the game, as the solver sees it.
struct SolveStart {
    solver::Position position = solver::Position::fresh();
    bool won = false;           // the list already ends with the final pair
    bool tileSelected = false;  // a first tile waits for a partner
};
SolveStart startOf(std::string_view scriptGbk);

// Replays the input's step list and searches on from there.
SolveOutput solveInput(std::string_view inputBytes,
                       const SolveArguments& args,
                       const std::atomic<bool>* cancel = nullptr);

}  // namespace kalvenor
