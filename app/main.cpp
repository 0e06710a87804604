// quizrunner: the game's executable. Parses the command line and hands the game's
// scenes to the chosen host (window, offscreen or headless).
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <optional>
#include <string>
#include <vector>

#include "app/Demo.h"
#include "app/GameScenes.h"
#include "app/scenes/UiContent.h"
#include "engine/core/Engine.h"
#include "engine/host/CommandLine.h"
#include "engine/host/Host.h"
#include "engine/host/HostOptions.h"
#include "engine/resources/ApplicationPaths.h"
#include "game/data/ContentChecker.h"
#include "game/frame/EventLog.h"

namespace {

// What the command line asks of the game, beyond how it is hosted.
struct AppOptions {
  engine::HostOptions Host;
  bool Help = false;
  std::optional<std::string> CheckContent;  // set: check this content folder ("" = shipped) and exit
  std::string DataDir;
  bool Demo = false;
  std::string EventLog;
  bool NoDebugMenu = false;
};

// The game's options, then the host's: one line per option, parsed and listed
// by --help from this table alone.
engine::CommandTable AppOptionTable(AppOptions& o) {
  using engine::SwitchOption, engine::TextOption;
  engine::CommandTable table = {
      TextOption("--data-dir", "DIR", "where progress is saved (default $XDG_DATA_HOME/quizrunner)", o.DataDir),
      engine::OptionalValueOption("--check-content", "DIR",
                                  "check the content tables and pictures (default: the shipped content)",
                                  [&o](const std::string& v) {
                                    o.CheckContent = v;
                                    return std::string();
                                  }),
      SwitchOption("--demo", "the engine's demo scene instead of the game", o.Demo),
      TextOption("--event-log", "FILE", "write every game event as a JSON line to FILE", o.EventLog),
      SwitchOption("--no-debug-menu", "no debug panel button (a release-looking run)", o.NoDebugMenu),
      SwitchOption("--help", "this text", o.Help),
      SwitchOption("-h", "the same as --help", o.Help),
  };
  for (auto& option : engine::HostOptionTable(o.Host)) table.push_back(std::move(option));
  return table;
}

bool HasDisplay() {
  const char* x = std::getenv("DISPLAY");
  const char* w = std::getenv("WAYLAND_DISPLAY");
  return (x && *x) || (w && *w);
}

int UsageError(const std::string& message) {
  std::fprintf(stderr, "quizrunner: %s\nTry 'quizrunner --help' for the options.\n", message.c_str());
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  AppOptions options;
  const engine::CommandTable table = AppOptionTable(options);
  std::string error;
  if (!engine::ParseCommandLine(table, std::vector<std::string>(argv + 1, argv + argc), error))
    return UsageError(error);
  if (options.Help) {
    std::printf("usage: quizrunner [options]\n%s", engine::CommandLineUsage(table).c_str());
    return 0;
  }
  if (options.NoDebugMenu) app::SetDebugMenuShown(false);
  if (options.CheckContent) return game::RunContentCheck(*options.CheckContent, std::cout, app::CheckGameContent);

  engine::HostOptions& host = options.Host;
  if (!host.Headless && !host.Offscreen && !HasDisplay()) {
    // Screenshots still need a renderer: draw offscreen then.
    host.Offscreen = host.WantsScreenshots();
    host.Headless = !host.Offscreen;
    std::fprintf(stderr, "quizrunner: no display; running %s\n", host.Offscreen ? "offscreen" : "headless");
  }
  if (std::string why = engine::CheckHostOptions(host); !why.empty()) return UsageError(why);
  if (!options.DataDir.empty()) engine::ApplicationPaths::SetPersistentDir(options.DataDir);
  if (!options.EventLog.empty()) {
    if (!game::EventLog::Open(options.EventLog, error)) {
      std::fprintf(stderr, "quizrunner: --event-log: %s\n", error.c_str());
      return 1;
    }
  }
  if (options.Demo) return engine::RunHost(host, [](engine::Engine& e) { app::RegisterDemo(e); });
  return engine::RunHost(host, [](engine::Engine& e) {
    app::RegisterGameScenes(e);
    app::BootGame(e);
  });
}
