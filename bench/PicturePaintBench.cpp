// Drawing the catalogue's pictures from text against what loading them cost
// before: decoding the same picture from a PNG file. Both run on background
// workers in the game; the ratio says how much more work a stage's pictures
// are now.
//   BM_PaintQuestion / BM_PaintAnswer   one picture drawn from its entry
//   BM_DecodeQuestionPng                the same question picture decoded from PNG
#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>

#include "engine/core/Picture.h"
#include "engine/resources/Resources.h"

namespace {

const engine::PictureRecipe& Entry(const char* name) {
  static engine::PictureRecipe none;
  const engine::PictureRecipe* r = engine::Resources::Catalogue().Find(name);
  return r ? *r : none;
}

void PaintOne(benchmark::State& state, const char* name) {
  const auto painter = engine::Resources::Painter();
  const engine::PictureRecipe& recipe = Entry(name);
  if (!painter || recipe.Name.empty()) {
    state.SkipWithError("no painter or no such entry");
    return;
  }
  for (auto _ : state) benchmark::DoNotOptimize(painter->Paint(recipe));
}

void BM_PaintQuestion(benchmark::State& state) { PaintOne(state, "question_001"); }
void BM_PaintAnswer(benchmark::State& state) { PaintOne(state, "answer_4"); }

void BM_DecodeQuestionPng(benchmark::State& state) {
  const auto painter = engine::Resources::Painter();
  const engine::PictureRecipe& recipe = Entry("question_001");
  if (!painter || recipe.Name.empty()) {
    state.SkipWithError("no painter or no such entry");
    return;
  }
  const std::string file = (std::filesystem::temp_directory_path() / "qr_bench_question.png").string();
  engine::Picture(recipe.Width, recipe.Height, painter->Paint(recipe)).SavePng(file);
  for (auto _ : state) {
    auto picture = engine::Picture::LoadFile(file);
    benchmark::DoNotOptimize(picture->Pixels().data());
  }
  std::remove(file.c_str());
}

}  // namespace

BENCHMARK(BM_PaintQuestion)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PaintAnswer)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DecodeQuestionPng)->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
