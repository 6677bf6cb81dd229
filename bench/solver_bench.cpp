// The solver against its goals: a win from the fresh board, a win from
// positions inside each built-in game, and how many of 100 positions from
// seeded random clearing play it settles within 2 s, with the median time.
//
//   build/dev/bench/solver_bench
//   build/dev/bench/solver_bench --benchmark_filter=RandomClearingPlay

#include <algorithm>
#include <chrono>
#include <ctime>
#include <random>
#include <vector>

#include <benchmark/benchmark.h>

#include "demo/builtin_solutions.h"
#include "demo/step_script.h"
#include "solver/random_play.h"
#include "solver/search.h"

namespace {

using namespace kalvenor;
using namespace std::chrono_literals;
using solver::Position;
using solver::Step;
using solver::Verdict;

constexpr std::chrono::milliseconds kBudget = 2s;
constexpr int kRandomPositions = 100;
constexpr std::uint32_t kRandomSeed = 20261213;

void reportResult(benchmark::State& state, const solver::SearchResult& result)
{
    state.counters["win"] = result.verdict == Verdict::Win ? 1 : 0;
    state.counters["none"] = result.verdict == Verdict::None ? 1 : 0;
    state.counters["steps"] = static_cast<double>(result.steps.size());
    state.counters["swapOnly"] = result.swapOnlySteps;
    state.counters["nodes"] = static_cast<double>(result.nodes);
}

void FreshBoardWin(benchmark::State& state)
{
    solver::SearchResult result;
    for (auto _ : state) {
        result = solver::solve(Position::fresh(), solver::SearchLimits{kBudget});
        benchmark::DoNotOptimize(result.steps.data());
    }
    reportResult(state, result);
}
BENCHMARK(FreshBoardWin)->Unit(benchmark::kMillisecond)->Iterations(3);

Position afterLines(int solution, int count)
{
    Position position = Position::fresh();
    for (const StepLine& line : readStepScript(solutionScript(solution))) {
        if (line.number > count)
            break;
        position.play(Step{static_cast<std::uint8_t>(line.first), static_cast<std::uint8_t>(line.second)});
    }
    return position;
}

// Arguments: solution, lines played.
void InsideBuiltInGame(benchmark::State& state)
{
    const Position start = afterLines(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
    solver::SearchResult result;
    for (auto _ : state) {
        result = solver::solve(start, solver::SearchLimits{kBudget});
        benchmark::DoNotOptimize(result.steps.data());
    }
    reportResult(state, result);
}

void builtInArguments(benchmark::internal::Benchmark* bench)
{
    for (int solution = 1; solution <= kSolutionCount; ++solution) {
        const int lines = static_cast<int>(readStepScript(solutionScript(solution)).size());
        for (int k = 10; k < lines; k += 10)
            bench->Args({solution, k});
    }
}
BENCHMARK(InsideBuiltInGame)->Apply(builtInArguments)->Unit(benchmark::kMillisecond)->Iterations(1);

// Random clearing steps from the fresh board, 10 to 90 of them, never one
// after which no win can follow at a glance (tile 100 cleared early, no
// final pair left).
std::vector<Position> randomPositions()
{
    return solver::hopefulPositions(kRandomSeed, kRandomPositions);
}

void RandomClearingPlay(benchmark::State& state)
{
    const std::vector<Position> positions = randomPositions();
    int wins = 0;
    int nones = 0;
    std::vector<double> milliseconds;
    std::vector<double> cpuMilliseconds;
    for (auto _ : state) {
        wins = nones = 0;
        milliseconds.clear();
        cpuMilliseconds.clear();
        for (const Position& position : positions) {
            const std::clock_t cpuBegan = std::clock();
            const solver::SearchResult result = solver::solve(position, solver::SearchLimits{kBudget});
            cpuMilliseconds.push_back(1000.0 * static_cast<double>(std::clock() - cpuBegan) / CLOCKS_PER_SEC);
            wins += result.verdict == Verdict::Win ? 1 : 0;
            nones += result.verdict == Verdict::None ? 1 : 0;
            milliseconds.push_back(static_cast<double>(result.milliseconds));
        }
    }
    std::sort(milliseconds.begin(), milliseconds.end());
    std::sort(cpuMilliseconds.begin(), cpuMilliseconds.end());
    // The time limit is wall time: on a loaded machine a search gets less
    // of the processor, so the processor time is reported too.
    state.counters["medianCpuMs"] =
        (cpuMilliseconds[cpuMilliseconds.size() / 2 - 1] + cpuMilliseconds[cpuMilliseconds.size() / 2]) / 2;
    state.counters["positions"] = static_cast<double>(positions.size());
    state.counters["win"] = wins;
    state.counters["none"] = nones;
    state.counters["decidedShare"] =
        static_cast<double>(wins + nones) / static_cast<double>(positions.size());
    state.counters["medianMs"] =
        (milliseconds[milliseconds.size() / 2 - 1] + milliseconds[milliseconds.size() / 2]) / 2;
}
BENCHMARK(RandomClearingPlay)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace

BENCHMARK_MAIN();
