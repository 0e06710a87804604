// quizrunner: the game's executable.
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <string>
#include <vector>

#include "app/GameScenes.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/resources/ApplicationPaths.h"
#include "game/data/ContentChecker.h"

namespace {

struct Options {
  bool headless = false;
  int64_t frames = 0;
  uint32_t seed = 1;
  float frameTime = 1.f / 30.f;
};

void PrintUsage() {
  std::puts(
      "usage: quizrunner [options]\n"
      "  --headless          run without a window or sound\n"
      "  --frames N          stop after N frames (headless default: 300)\n"
      "  --seed S            seed of the random source (default 1)\n"
      "  --frame-time T      seconds per frame in headless runs (default 1/30)\n"
      "  --data-dir DIR      where progress is saved (default $XDG_DATA_HOME/quizrunner)\n"
      "  --check-content [DIR]  check the content tables and pictures (default: the shipped content)\n"
      "  --help              this text");
}

bool ParseInt(const std::string& s, int64_t& out) {
  char* end = nullptr;
  long long v = std::strtoll(s.c_str(), &end, 10);
  if (s.empty() || *end != '\0') return false;
  out = v;
  return true;
}

int RunHeadless(const Options& o) {
  engine::EngineSettings settings;
  settings.seed = o.seed;
  engine::Engine e(settings);
  app::RegisterGameScenes(e);
  app::BootGame(e);
  const int64_t frames = o.frames > 0 ? o.frames : 300;
  for (int64_t i = 0; i < frames; ++i) e.Step(o.frameTime);
  std::printf("quizrunner: frames=%lld fixed_steps=%lld game_time=%.3f scene=%s\n",
              static_cast<long long>(frames), static_cast<long long>(e.FixedStepCount()),
              static_cast<double>(engine::Time::TimeSinceStart()), e.Scenes().ActiveSceneName().c_str());
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  Options o;
  std::vector<std::string> args(argv + 1, argv + argc);
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    auto value = [&](const char* name) -> const std::string* {
      if (i + 1 >= args.size()) {
        std::fprintf(stderr, "quizrunner: %s needs a value\n", name);
        return nullptr;
      }
      return &args[++i];
    };
    int64_t n = 0;
    if (a == "--help" || a == "-h") {
      PrintUsage();
      return 0;
    } else if (a == "--check-content") {
      std::string dir;
      if (i + 1 < args.size() && args[i + 1].rfind("--", 0) != 0) dir = args[++i];
      return game::RunContentCheck(dir, std::cout);
    } else if (a == "--data-dir") {
      auto* v = value("--data-dir");
      if (!v || v->empty()) return std::fprintf(stderr, "quizrunner: bad --data-dir\n"), 2;
      engine::ApplicationPaths::SetPersistentDataPath(*v);
    } else if (a == "--headless") {
      o.headless = true;
    } else if (a == "--frames") {
      auto* v = value("--frames");
      if (!v || !ParseInt(*v, n) || n < 0) return std::fprintf(stderr, "quizrunner: bad --frames\n"), 2;
      o.frames = n;
    } else if (a == "--seed") {
      auto* v = value("--seed");
      if (!v || !ParseInt(*v, n) || n < 0 || n > 0xFFFFFFFFll) return std::fprintf(stderr, "quizrunner: bad --seed\n"), 2;
      o.seed = static_cast<uint32_t>(n);
    } else if (a == "--frame-time") {
      auto* v = value("--frame-time");
      char* end = nullptr;
      float t = v ? std::strtof(v->c_str(), &end) : 0.f;
      if (!v || *end != '\0' || !(t > 0.f && t <= 1.f))
        return std::fprintf(stderr, "quizrunner: bad --frame-time (seconds, 0 < t <= 1)\n"), 2;
      o.frameTime = t;
    } else {
      std::fprintf(stderr, "quizrunner: unknown option '%s' (see --help)\n", a.c_str());
      return 2;
    }
  }
  if (!o.headless) std::fprintf(stderr, "quizrunner: no window host in this build yet; running headless\n");
  return RunHeadless(o);
}
