// quizrunner: the game's executable. Parses the command line and hands the game's
// scenes to the chosen host (window, offscreen or headless).
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <string>
#include <vector>

#include "app/Demo.h"
#include "app/GameScenes.h"
#include "app/scenes/SceneDump.h"
#include "engine/core/Engine.h"
#include "engine/host/Host.h"
#include "engine/host/HostOptions.h"
#include "engine/resources/ApplicationPaths.h"
#include "game/data/ContentChecker.h"
#include "game/frame/EventLog.h"
#include "game/stage/GameInit.h"

namespace {

void PrintUsage() {
  std::printf(
      "usage: quizrunner [options]\n"
      "  --data-dir DIR      where progress is saved (default $XDG_DATA_HOME/quizrunner)\n"
      "  --check-content [DIR]  check the content tables and pictures (default: the shipped content)\n"
      "  --demo              the engine's demo scene instead of the game\n"
      "  --dump-scene FILE   write the game scene's object tree as JSON to FILE once the stage is built\n"
      "  --stage N           play stage N first (the save file is not changed)\n"
      "  --event-log FILE    write every game event as a JSON line to FILE\n"
      "  --help              this text\n"
      "%s",
      engine::HostOptionsUsage());
}

bool HasDisplay() {
  const char* x = std::getenv("DISPLAY");
  const char* w = std::getenv("WAYLAND_DISPLAY");
  return (x && *x) || (w && *w);
}

}  // namespace

int main(int argc, char** argv) {
  engine::HostOptions host;
  bool demo = false;
  std::string eventLog;
  std::string dumpScene;
  std::vector<std::string> args(argv + 1, argv + argc);
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    std::string error;
    if (engine::ParseHostOption(args, i, host, error)) continue;
    if (!error.empty()) {
      std::fprintf(stderr, "quizrunner: %s\n", error.c_str());
      return 2;
    }
    if (a == "--help" || a == "-h") {
      PrintUsage();
      return 0;
    } else if (a == "--check-content") {
      std::string dir;
      if (i + 1 < args.size() && args[i + 1].rfind("--", 0) != 0) dir = args[++i];
      return game::RunContentCheck(dir, std::cout, app::CheckGameContent);
    } else if (a == "--data-dir") {
      if (i + 1 >= args.size() || args[i + 1].empty()) {
        std::fprintf(stderr, "quizrunner: --data-dir needs a folder\n");
        return 2;
      }
      engine::ApplicationPaths::SetPersistentDir(args[++i]);
    } else if (a == "--demo") {
      demo = true;
    } else if (a == "--event-log") {
      if (i + 1 >= args.size() || args[i + 1].empty() || args[i + 1].rfind("--", 0) == 0) {
        std::fprintf(stderr, "quizrunner: --event-log needs a file\n");
        return 2;
      }
      eventLog = args[++i];
    } else if (a == "--dump-scene") {
      if (i + 1 >= args.size() || args[i + 1].empty() || args[i + 1].rfind("--", 0) == 0) {
        std::fprintf(stderr, "quizrunner: --dump-scene needs a file\n");
        return 2;
      }
      dumpScene = args[++i];
    } else if (a == "--stage") {
      char* end = nullptr;
      const long n = i + 1 < args.size() ? std::strtol(args[i + 1].c_str(), &end, 10) : 0;
      if (i + 1 >= args.size() || args[i + 1].empty() || *end != '\0' || n < 1 || n > 100000) {
        std::fprintf(stderr, "quizrunner: --stage needs a stage number of 1 or more\n");
        return 2;
      }
      ++i;
      game::GameInit::SetStageOverride(int32_t(n));
    } else {
      std::fprintf(stderr, "quizrunner: unknown option '%s' (see --help)\n", a.c_str());
      return 2;
    }
  }
  if (!host.Headless && !host.Offscreen && !HasDisplay()) {
    std::fprintf(stderr, "quizrunner: no display; running headless\n");
    host.Headless = true;
  }
  if (!eventLog.empty()) {
    std::string error;
    if (!game::EventLog::Open(eventLog, error)) {
      std::fprintf(stderr, "quizrunner: --event-log: %s\n", error.c_str());
      return 1;
    }
  }
  if (demo) return engine::RunHost(host, [](engine::Engine& e) { app::RegisterDemo(e); });
  return engine::RunHost(host, [&](engine::Engine& e) {
    app::RegisterGameScenes(e);
    if (!dumpScene.empty()) app::InstallSceneDump(e, dumpScene);
    app::BootGame(e);
  });
}
