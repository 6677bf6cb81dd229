// The solver against its goals: a win from the fresh board, a win from
// positions inside each built-in game, and how many of 100 positions from
// each of two seeded random plays it settles within 2 s, with the median and
// the longest time; and what a hint costs on those positions, from the click
// to the green.
//
//   build/dev/bench/solver_bench
//   build/dev/bench/solver_bench --benchmark_filter=RandomClearingPlay
//   KALVENOR_WANDERING_SEED=2 build/dev/bench/solver_bench --benchmark_filter=RandomClearingPlay/play:1
//   build/dev/bench/solver_bench --benchmark_filter=HintClickToGreen

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <ctime>
#include <random>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>

#include "demo/background_search.h"
#include "demo/builtin_solutions.h"
#include "demo/solver_assist.h"
#include "demo/step_script.h"
#include "solver/legal_steps.h"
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
constexpr std::uint32_t kWanderingSeed = 20261214;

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

// The wandering play's seed: kWanderingSeed, or KALVENOR_WANDERING_SEED
// when set to a number, to measure the play from other seeds.
std::uint32_t wanderingSeed()
{
    const char* chosen = std::getenv("KALVENOR_WANDERING_SEED");
    if (chosen == nullptr || *chosen == '\0')
        return kWanderingSeed;
    char* end = nullptr;
    const unsigned long seed = std::strtoul(chosen, &end, 10);
    return *end == '\0' ? static_cast<std::uint32_t>(seed) : kWanderingSeed;
}

std::vector<Position> positionsOf(std::int64_t play)
{
    return play == 0 ? randomPositions() : solver::wanderingPositions(wanderingSeed(), kRandomPositions);
}

double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return (values[values.size() / 2 - 1] + values[values.size() / 2]) / 2;
}

double longest(const std::vector<double>& values)
{
    return *std::max_element(values.begin(), values.end());
}

// Argument: 0 for the hopeful clearing play, 1 for the wandering play.
void RandomClearingPlay(benchmark::State& state)
{
    const std::vector<Position> positions = positionsOf(state.range(0));
    int wins = 0;
    int nones = 0;
    std::vector<double> milliseconds;
    std::vector<double> cpuMilliseconds;
    std::string undecided;
    for (auto _ : state) {
        wins = nones = 0;
        milliseconds.clear();
        cpuMilliseconds.clear();
        undecided.clear();
        for (std::size_t i = 0; i < positions.size(); ++i) {
            const std::clock_t cpuBegan = std::clock();
            const solver::SearchResult result = solver::solve(positions[i], solver::SearchLimits{kBudget});
            cpuMilliseconds.push_back(1000.0 * static_cast<double>(std::clock() - cpuBegan) / CLOCKS_PER_SEC);
            wins += result.verdict == Verdict::Win ? 1 : 0;
            nones += result.verdict == Verdict::None ? 1 : 0;
            if (result.verdict == Verdict::Unknown)
                undecided += " #" + std::to_string(i);
            milliseconds.push_back(static_cast<double>(result.milliseconds));
        }
    }
    // The seed, and the positions left undecided by their index in the play.
    state.SetLabel("seed " + std::to_string(state.range(0) == 0 ? kRandomSeed : wanderingSeed()) +
                   (undecided.empty() ? "" : "; undecided" + undecided));
    // The time limit is wall time: on a loaded machine a search gets less
    // of the processor, so the processor time is reported too.
    state.counters["medianCpuMs"] = median(cpuMilliseconds);
    state.counters["positions"] = static_cast<double>(positions.size());
    state.counters["win"] = wins;
    state.counters["none"] = nones;
    state.counters["decidedShare"] =
        static_cast<double>(wins + nones) / static_cast<double>(positions.size());
    state.counters["medianMs"] = median(milliseconds);
    state.counters["longestMs"] = longest(milliseconds);
}
BENCHMARK(RandomClearingPlay)->ArgName("play")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(1);

// A hint as the game asks for it: the search on its worker, awaited in the
// slices the window handles its events in, with the game's time limit. The
// green shows as soon as the answer is in. Positions without a win show no
// green (a message says so instead) and are counted apart.
void HintClickToGreen(benchmark::State& state)
{
    const std::vector<Position> positions = positionsOf(state.range(0));
    constexpr std::chrono::milliseconds kSlice{10};
    std::vector<double> toGreen;
    int noWin = 0;
    int notInTime = 0;
    for (auto _ : state) {
        toGreen.clear();
        noWin = notInTime = 0;
        for (const Position& position : positions) {
            const auto clicked = std::chrono::steady_clock::now();
            BackgroundSearch search(WinningLineRequest{position, 0, kAssistTimeLimit, {}});
            while (!search.waitFor(kSlice)) {}
            const std::chrono::duration<double, std::milli> took = std::chrono::steady_clock::now() - clicked;
            if (search.answer().verdict == Verdict::Win)
                toGreen.push_back(took.count());
            else
                ++(search.answer().verdict == Verdict::None ? noWin : notInTime);
        }
    }
    state.counters["green"] = static_cast<double>(toGreen.size());
    state.counters["noWin"] = noWin;
    state.counters["notInTime"] = notInTime;
    state.counters["medianMs"] = toGreen.size() >= 2 ? median(toGreen) : 0;
    state.counters["longestMs"] = toGreen.empty() ? 0 : longest(toGreen);
}
BENCHMARK(HintClickToGreen)->ArgName("play")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace

BENCHMARK_MAIN();
