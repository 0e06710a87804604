// Loading a question pack of the largest size (2,000 lines) against the stage
// build budget (5 ms): reading and checking the file once at start-up, and the
// tables a stage builds from it at every game scene load.
//   BM_ReadPack2000          parse and check every line (texts measured for legibility)
//   BM_PackStageTables2000   the pack's catalogue and range table, as each stage load makes them
// The counter budget_share is the time as a share of the 5 ms budget.
#include <benchmark/benchmark.h>

#include <chrono>

#include "game/data/QuestionPack.h"

namespace {

constexpr double BUDGET_MS = 5.0;

std::string Pack2000() {
  std::string text = "question,correct,wrong1,wrong2,wrong3\n";
  for (int i = 0; i < game::QuestionPack::MAX_QUESTIONS; ++i) {
    const std::string n = std::to_string(i);
    text += "\"Which of these is question number " + n + ", asked in a pack of two thousand?\",Number " + n +
            ",Number " + std::to_string(i + 1) + ",Number " + std::to_string(i + 2) + ",Number " +
            std::to_string(i + 3) + "\n";
  }
  return text;
}

void Report(benchmark::State& state, double totalMs) {
  state.counters["budget_share"] = totalMs / double(state.iterations()) / BUDGET_MS;
}

void BM_ReadPack2000(benchmark::State& state) {
  const std::string text = Pack2000();
  double ms = 0.0;
  for (auto _ : state) {
    const auto start = std::chrono::steady_clock::now();
    std::vector<game::QuestionPack::Problem> problems;
    auto pack = game::QuestionPack::Parse("bench", text, problems);
    ms += std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    if (!problems.empty()) state.SkipWithError(problems[0].Reason.c_str());
    benchmark::DoNotOptimize(pack);
  }
  Report(state, ms);
}

void BM_PackStageTables2000(benchmark::State& state) {
  std::vector<game::QuestionPack::Problem> problems;
  const auto pack = game::QuestionPack::Parse("bench", Pack2000(), problems);
  game::QuizRangeDatas shipped;
  shipped.QuizRangeDataList.resize(10);
  for (auto& stage : shipped.QuizRangeDataList) stage.SectionDatas.resize(6);
  double ms = 0.0;
  for (auto _ : state) {
    const auto start = std::chrono::steady_clock::now();
    auto catalogue = pack.Catalogue();
    auto ranges = game::QuestionPack::Ranges(shipped);
    ms += std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    benchmark::DoNotOptimize(catalogue);
    benchmark::DoNotOptimize(ranges);
  }
  Report(state, ms);
}

}  // namespace

BENCHMARK(BM_ReadPack2000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PackStageTables2000)->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
