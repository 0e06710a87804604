// The game's own work on real stages: the bot plays stages headless, in this
// process, and every frame's engine step (input, fixed steps with physics, the
// frame and late passes, routines, end-of-frame work) is timed.
//
// Frame work is the main thread's processor time during the step (waits for
// the disk or for a core on a shared machine left out); wall_frame_* give the
// wall-clock times of all frames beside it. Reported against the 30 fps frame
// budget (33.3 ms):
//   frame_median_pct, frame_p99_pct, frame_worst_pct  while running a stage
//   build_ms_stage10   the work from the game scene load to OnLoadCompleted
//                      (the frames' steps, not the time waited between them),
//                      the median over the plays of stage 10 (and the worst)
//   rss_growth         resident size in the last play of the first stage / in
//                      its first play (a few seconds into the stage)
//   rss_growth_after_warm   the same against its second play (a round later)
//   heap_*_mib         the allocator's live bytes at the same points
// QR_BENCH_STAGES (default 30) sets how many stages are played.
#include <benchmark/benchmark.h>

#include <malloc.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <vector>

#include "app/Autoplay.h"
#include "app/GameScenes.h"
#include "engine/core/Engine.h"
#include "engine/core/Input.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/resources/ApplicationPaths.h"
#include "engine/resources/Resources.h"
#include "game/data/GameProgressData.h"
#include "game/frame/SceneEvents.h"

namespace {

constexpr double BUDGET_MS = 1000.0 / 30.0;
// Sizes are taken this many frames into each stage (its pictures decoded) and
// compared between plays of the same stage number: stages differ in how many
// gates, and so pictures, they hold.
constexpr int64_t SAMPLE_FRAME = 90;

double ResidentMiB() {
  std::ifstream statm("/proc/self/statm");
  long pages = 0, resident = 0;
  statm >> pages >> resident;
  return double(resident) * double(sysconf(_SC_PAGESIZE)) / (1024.0 * 1024.0);
}

// Bytes the allocator has handed out and not had back (heap and mapped blocks).
double LiveHeapMiB() {
  const struct mallinfo2 info = mallinfo2();
  return double(info.uordblks + info.hblkhd) / (1024.0 * 1024.0);
}

// The main thread's processor time: the work of a frame, not the time the
// thread spent waiting for the disk or for a core on a shared machine.
double ThreadCpuMs() {
  timespec t{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return double(t.tv_sec) * 1e3 + double(t.tv_nsec) * 1e-6;
}

// Frame times in 1 µs buckets up to a second (the last bucket takes the rest):
// the same memory however many stages are played, so the benchmark's own
// bookkeeping does not show up as growth.
class FrameTimes {
 public:
  void Add(double ms) {
    ++m_Counts[std::min(m_Counts.size() - 1, size_t(std::max(0.0, ms) * 1000.0))];
    ++m_Total;
    m_Worst = std::max(m_Worst, ms);
  }
  int64_t Count() const { return m_Total; }
  double Worst() const { return m_Worst; }
  double At(double q) const {  // the q-quantile, to the bucket
    int64_t seen = 0;
    const auto rank = int64_t(q * double(m_Total));
    for (size_t i = 0; i < m_Counts.size(); ++i)
      if ((seen += m_Counts[i]) > rank) return double(i) / 1000.0;
    return m_Worst;
  }

 private:
  std::vector<int64_t> m_Counts = std::vector<int64_t>(1000 * 1000 + 1, 0);
  int64_t m_Total = 0;
  double m_Worst = 0.0;
};

struct LoadWatch {
  int32_t Loads = 0;
  void OnLoadCompleted() { ++Loads; }
};

void BM_AutoplayedStages(benchmark::State& state) {
  const char* env = std::getenv("QR_BENCH_STAGES");
  const int32_t stages = env ? std::max(2, std::atoi(env)) : 30;
  const auto dir = std::filesystem::temp_directory_path() / ("qr-bench-stage-" + std::to_string(getpid()));
  for (auto _ : state) {
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    engine::ApplicationPaths::SetPersistentDir(dir.string());
    // QR_BENCH_DRAW_AHEAD=0: pictures drawn from text are painted only when asked for, as in a headless run.
    const char* ahead = std::getenv("QR_BENCH_DRAW_AHEAD");
    engine::Resources::SetDrawsAhead(!ahead || std::string(ahead) != "0");
    app::AutoplayRun run(app::AutoplayMode::Correct, stages);
    engine::Engine& e = run.Engine();
    LoadWatch watch;  // the first stage completes its load frames after the boot
    e.SharedAssets()
        .Get<game::SceneEvents>("SceneEvents")
        .OnLoadCompleted.Subscribe(game::Callback<>::Bind(&watch, &LoadWatch::OnLoadCompleted));

    FrameTimes running;  // frame work while a stage is being played
    FrameTimes wallMs;   // every frame's wall-clock time
    int64_t sinceBuild = 0, worstSinceBuild = 0;
    double worst = -1.0;
    double building = 0.0;
    std::vector<double> buildsOfStage10;  // every play of stage 10
    bool inBuild = true;
    struct Sample {
      int32_t Stage;
      double Rss, Heap;
    };
    std::vector<Sample> samples;
    const engine::Scene* scene = e.Scenes().ActiveScene();
    int32_t loadsSeen = 0;
    for (int64_t frame = 0; frame < int64_t(stages) * 9000 && !e.StopRequested(); ++frame) {
      const auto t0 = std::chrono::steady_clock::now();
      const double cpu0 = ThreadCpuMs();
      run.Step();
      const double ms = ThreadCpuMs() - cpu0;
      wallMs.Add(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count());
      if (e.Scenes().ActiveScene() != scene) {  // the game scene was loaded again at the end of this frame
        scene = e.Scenes().ActiveScene();
        inBuild = true;
        building = 0.0;
      }
      if (inBuild) {
        building += ms;
        if (watch.Loads != loadsSeen) {
          loadsSeen = watch.Loads;
          inBuild = false;
          sinceBuild = 0;
          const auto* progress = e.SharedAssets().Find<game::GameProgressData>(game::GameProgressData::ASSET_NAME);
          if (progress && progress->StageNumber() == 10) buildsOfStage10.push_back(building);
        }
      } else {
        running.Add(ms);
        if (ms > worst) worst = ms, worstSinceBuild = sinceBuild;
        if (++sinceBuild == SAMPLE_FRAME) {
          const auto* progress = e.SharedAssets().Find<game::GameProgressData>(game::GameProgressData::ASSET_NAME);
          samples.push_back({progress ? progress->StageNumber() : 0, ResidentMiB(), LiveHeapMiB()});
        }
      }
    }
    // First: after the first stage was played and the next one built.
    // First: the first stage; warm: its next play (one round of stages on);
    // last: its last play.
    Sample firstPlay{}, warm{}, last{};
    int32_t plays = 0;
    for (const Sample& x : samples)
      if (x.Stage == samples.front().Stage) {
        (plays == 0 ? firstPlay : last) = x;
        if (plays++ == 1) warm = x;
      }
    const double rssFirst = firstPlay.Rss, rssWarm = warm.Rss, rssLast = last.Rss;
    const double heapFirst = firstPlay.Heap, heapWarm = warm.Heap, heapLast = last.Heap;
    e.Scenes().UnloadAll();
    engine::Input::SetFrameFilter({});
    const auto at = [&](double q) { return running.At(q); };
    state.counters["stages"] = stages;
    state.counters["frames"] = double(running.Count());
    state.counters["frame_median_ms"] = at(0.5);
    state.counters["frame_median_pct"] = 100.0 * at(0.5) / BUDGET_MS;
    state.counters["frame_p99_pct"] = 100.0 * at(0.99) / BUDGET_MS;
    state.counters["frame_worst_ms"] = running.Worst();
    state.counters["frame_worst_pct"] = 100.0 * running.Worst() / BUDGET_MS;
    state.counters["wall_frame_p99_ms"] = wallMs.At(0.99);
    state.counters["wall_frame_worst_ms"] = wallMs.Worst();
    state.counters["frame_worst_at"] = double(worstSinceBuild);  // frames into its stage
    std::sort(buildsOfStage10.begin(), buildsOfStage10.end());
    state.counters["build_ms_stage10"] = buildsOfStage10.empty() ? 0.0 : buildsOfStage10[buildsOfStage10.size() / 2];
    state.counters["build_ms_stage10_worst"] = buildsOfStage10.empty() ? 0.0 : buildsOfStage10.back();
    state.counters["rss_first_mib"] = rssFirst;
    state.counters["rss_last_mib"] = rssLast;
    state.counters["rss_growth"] = rssFirst > 0.0 ? rssLast / rssFirst : 0.0;
    state.counters["rss_warm_mib"] = rssWarm;
    state.counters["heap_first_mib"] = heapFirst;
    state.counters["heap_warm_mib"] = heapWarm;
    state.counters["heap_last_mib"] = heapLast;
    state.counters["rss_growth_after_warm"] = rssWarm > 0.0 ? rssLast / rssWarm : 0.0;
  }
  std::filesystem::remove_all(dir);
}
BENCHMARK(BM_AutoplayedStages)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
