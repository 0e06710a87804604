// Geometry benchmarks: triangulation throughput on uniform random points, and the cost
// of one wall shatter's geometry (Voronoi diagram of 10 sites and 10 clips of the panel).

#include "game/geometry/DelaunayCalculator.h"
#include "game/geometry/VoronoiCalculator.h"
#include "game/geometry/VoronoiClipper.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <random>
#include <vector>

namespace {

using Points = std::vector<glm::vec2>;

// Uniform points at about one unit apart, so the float predicates work at the same
// density whatever the count.
Points UniformPoints(int64_t count, uint32_t seed) {
  std::mt19937 rng(seed);
  const float side = std::sqrt(static_cast<float>(count));
  std::uniform_real_distribution<float> coordinate(0.0f, side);
  Points points(static_cast<std::size_t>(count));
  for (glm::vec2& p : points) {
    p.x = coordinate(rng);
    p.y = coordinate(rng);
  }
  return points;
}

void BM_Triangulation(benchmark::State& state) {
  const Points points = UniformPoints(state.range(0), 42);
  game::DelaunayCalculator calculator;
  game::DelaunayTriangulation result;
  for (auto _ : state) {
    calculator.CalculateTriangulation(points, result);
    benchmark::DoNotOptimize(result.Triangles().data());
  }
  const auto& graph = calculator.HistoryGraph();
  state.SetItemsProcessed(state.iterations() * state.range(0));
  state.counters["nodes_per_point"] = static_cast<double>(graph.size()) / static_cast<double>(state.range(0));
  state.counters["graph_peak_MiB"] =
      static_cast<double>(graph.capacity() * sizeof(game::DelaunayCalculator::TriangleNode)) / (1024.0 * 1024.0);
}
BENCHMARK(BM_Triangulation)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Triangulation)->Arg(1000000)->Iterations(2)->Unit(benchmark::kMillisecond);

// Sites as a panel scatters them around the point of impact: radius |N(0.5, 0.5)|,
// uniform angle. Precomputed so the benchmark measures geometry, not random numbers.
std::vector<Points> ShatterSites(int32_t sets) {
  std::mt19937 rng(7);
  std::uniform_real_distribution<float> unit(0.0f, 1.0f);
  std::uniform_real_distribution<float> impactX(-0.8f, 0.8f);
  std::uniform_real_distribution<float> impactY(-1.2f, 1.2f);
  std::vector<Points> all;
  for (int32_t s = 0; s < sets; ++s) {
    const glm::vec2 impact{impactX(rng), impactY(rng)};
    Points sites;
    for (int32_t i = 0; i < 10; ++i) {
      const float u1 = std::max(unit(rng), 1e-6f);
      const float u2 = unit(rng);
      const float r = std::fabs(0.5f + std::sqrt(-2.0f * std::log(u1)) * std::sin(u2 * 6.2831855f) * 0.5f);
      const float theta = unit(rng) * 6.2831855f;
      sites.push_back({impact.x + r * std::cos(theta), impact.y + r * std::sin(theta)});
    }
    all.push_back(std::move(sites));
  }
  return all;
}

void BM_Shatter(benchmark::State& state) {
  const std::vector<Points> siteSets = ShatterSites(256);
  const Points panel{{-1.0f, -1.5f}, {1.0f, -1.5f}, {1.0f, 1.5f}, {-1.0f, 1.5f}};
  std::size_t next = 0;
  for (auto _ : state) {
    // A fresh calculator and clipper per break, as the breakable surface makes them.
    game::VoronoiCalculator calculator;
    game::VoronoiClipper clipper;
    const game::VoronoiDiagram diagram = calculator.CalculateDiagram(siteSets[next]);
    Points cell;
    for (int32_t s = 0; s < 10; ++s) {
      clipper.ClipSite(diagram, panel, s, cell);
      benchmark::DoNotOptimize(cell.data());
    }
    next = (next + 1) % siteSets.size();
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_Shatter)->Unit(benchmark::kMicrosecond);

void BM_ShatterReused(benchmark::State& state) {
  const std::vector<Points> siteSets = ShatterSites(256);
  const Points panel{{-1.0f, -1.5f}, {1.0f, -1.5f}, {1.0f, 1.5f}, {-1.0f, 1.5f}};
  game::VoronoiCalculator calculator;
  game::VoronoiClipper clipper;
  game::VoronoiDiagram diagram;
  Points cell;
  std::size_t next = 0;
  for (auto _ : state) {
    calculator.CalculateDiagram(siteSets[next], diagram);
    for (int32_t s = 0; s < 10; ++s) {
      clipper.ClipSite(diagram, panel, s, cell);
      benchmark::DoNotOptimize(cell.data());
    }
    next = (next + 1) % siteSets.size();
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_ShatterReused)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
