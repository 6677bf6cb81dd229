// The headless replay: the three built-in solutions, and long scripts of one
// repeated line, to show that a line costs the same at the start of a script
// as deep inside it.

#include <string>
#include <string_view>

#include <benchmark/benchmark.h>

#include "app/replay_json.h"
#include "app/replay_session.h"
#include "demo/builtin_solutions.h"
#include "demo/step_script.h"

namespace {

using namespace kalvenor;

std::size_t replayCounting(std::string_view script)
{
    std::size_t records = 0;
    replayScript(script, {}, [&records](const ReplayRecord&) { ++records; });
    return records;
}

std::string repeated(std::string_view line, std::int64_t times)
{
    std::string script;
    script.reserve(static_cast<std::size_t>(times) * (line.size() + 2));
    for (std::int64_t i = 0; i < times; ++i) {
        script += line;
        script += "\r\n";
    }
    return script;
}

void BM_ReplaySolution(benchmark::State& state)
{
    const std::string_view script = solutionScript(static_cast<int>(state.range(0)));
    const auto lines = static_cast<std::int64_t>(readStepScript(script).size());
    for (auto _ : state)
        benchmark::DoNotOptimize(replayCounting(script));
    state.SetItemsProcessed(state.iterations() * lines);
}
BENCHMARK(BM_ReplaySolution)->DenseRange(1, kSolutionCount)->Unit(benchmark::kMillisecond);

void BM_ReplayAllSolutions(benchmark::State& state)
{
    std::int64_t lines = 0;
    for (int n = 1; n <= kSolutionCount; ++n)
        lines += static_cast<std::int64_t>(readStepScript(solutionScript(n)).size());
    for (auto _ : state) {
        for (int n = 1; n <= kSolutionCount; ++n)
            benchmark::DoNotOptimize(replayCounting(solutionScript(n)));
    }
    state.SetItemsProcessed(state.iterations() * lines);
}
BENCHMARK(BM_ReplayAllSolutions)->Unit(benchmark::kMillisecond);

// Every record rendered as the tool's JSON lines.
void BM_ReplaySolutionAsJson(benchmark::State& state)
{
    const std::string_view script = solutionScript(1);
    for (auto _ : state) {
        std::size_t bytes = 0;
        replayScript(
            script, {}, [&bytes](const ReplayRecord& record) { bytes += jsonLine(record).size() + 1; });
        benchmark::DoNotOptimize(bytes);
    }
}
BENCHMARK(BM_ReplaySolutionAsJson)->Unit(benchmark::kMillisecond);

// The same legal pair again and again: the first clears 92, every later one
// is a swap whose result is gone. Each line is a full move.
void BM_ReplayRepeatedSwap(benchmark::State& state)
{
    const std::string script = repeated("1,91", state.range(0));
    for (auto _ : state)
        benchmark::DoNotOptimize(replayCounting(script));
    state.SetComplexityN(state.range(0));
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_ReplayRepeatedSwap)
    ->RangeMultiplier(10)
    ->Range(1'000, 100'000)
    ->Unit(benchmark::kMillisecond)
    ->Complexity(benchmark::oN);

// Lines the player skips after its prompt: no move at all.
void BM_ReplaySkippedLines(benchmark::State& state)
{
    const std::string script = repeated("0,5", state.range(0));
    for (auto _ : state)
        benchmark::DoNotOptimize(replayCounting(script));
    state.SetComplexityN(state.range(0));
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_ReplaySkippedLines)
    ->RangeMultiplier(10)
    ->Range(1'000, 100'000)
    ->Unit(benchmark::kMillisecond)
    ->Complexity(benchmark::oN);

}  // namespace
