// quizrunner: the game's executable. Parses the command line and hands the game's
// scenes to the chosen host (window, offscreen or headless).
#include <algorithm>
#include <chrono>
#include <climits>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/Autoplay.h"
#include "app/Demo.h"
#include "app/FrameTrace.h"
#include "app/GameScenes.h"
#include "app/PictureExport.h"
#include "app/scenes/SceneDump.h"
#include "app/scenes/UiContent.h"
#include "engine/core/Engine.h"
#include "engine/core/OutputFile.h"
#include "engine/host/CommandLine.h"
#include "engine/host/Host.h"
#include "engine/host/HostOptions.h"
#include "engine/resources/ApplicationPaths.h"
#include "engine/resources/Resources.h"
#include "game/data/ContentChecker.h"
#include "game/data/InterfaceWords.h"
#include "game/data/QuestionPack.h"
#include "game/data/SaveDataManager.h"
#include "game/frame/EventLog.h"
#include "game/stage/GameInit.h"

namespace {

// What the command line asks of the game, beyond how it is hosted.
struct AppOptions {
  engine::HostOptions Host;
  bool Help = false;
  std::optional<std::string> CheckContent;  // set: check this content folder ("" = shipped) and exit
  std::string RenderPictures;               // set: write the catalogue's pictures as PNG there and exit
  std::string Pack;                         // a question pack to play instead of the shipped questions
  std::string CheckPack;                    // set: check this pack and exit
  std::string Lang;                         // the interface's language; empty: the system locale
  std::string DataDir;
  std::string Content;  // set: play this folder's content instead of the shipped one
  bool Demo = false;
  std::string EventLog;
  bool NoDebugMenu = false;
  std::string Autoplay;  // mode; empty: a person plays
  int32_t Stages = 0;    // goals (stage loads for idle) before an autoplay ends; 0: default
  std::string DumpScene;
  std::string Trace;
  int64_t Stage = 0;  // 0: the saved stage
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
      TextOption("--render-pictures", "DIR", "write every picture of the picture catalogue to DIR as PNG and exit",
                 o.RenderPictures),
      TextOption("--content", "DIR", "play the content of DIR instead of the shipped content", o.Content),
      TextOption("--pack", "FILE",
                 "play a question pack (a CSV file, or the name of one in <data dir>/packs/) instead of the shipped "
                 "questions",
                 o.Pack),
      TextOption("--check-pack", "FILE", "check a question pack, name each bad line and exit", o.CheckPack),
      TextOption("--lang", "CODE", "the interface's language (en, fr; default: the system locale)", o.Lang),
      SwitchOption("--demo", "the engine's demo scene instead of the game", o.Demo),
      TextOption("--event-log", "FILE", "write every game event as a JSON line to FILE", o.EventLog),
      TextOption("--dump-scene", "FILE", "write the game scene's object tree as JSON to FILE once the stage is built",
                 o.DumpScene),
      TextOption("--trace", "FILE",
                 "write the drawn camera and runner of every frame as a JSON line to FILE (headless too)", o.Trace),
      engine::IntOption("--stage", "N", "play stage N first (the save file is not changed)", 1, 100000, o.Stage),
      SwitchOption("--no-debug-menu", "no debug panel button (a release-looking run)", o.NoDebugMenu),
      TextOption("--autoplay", "MODE",
                 "a bot plays through the touch input: correct, wrong-then-correct, random or idle", o.Autoplay),
      engine::IntOption("--stages", "N",
                        "with --autoplay: end after N goals (idle: N stage loads); default 1 without a window", 1,
                        1000000, o.Stages),
      SwitchOption("--help", "this text", o.Help),
      SwitchOption("-h", "the same as --help", o.Help),
  };
  for (auto& option : engine::HostOptionTable(o.Host)) table.push_back(std::move(option));
  return table;
}

bool HasDisplay() {
#ifdef __EMSCRIPTEN__
  return true;  // the page's canvas
#endif
  const char* x = std::getenv("DISPLAY");
  const char* w = std::getenv("WAYLAND_DISPLAY");
  return (x && *x) || (w && *w);
}

// A seed for a launch that names none: the clock's nanoseconds folded into 32 bits.
uint32_t SeedFromClock() {
  const uint64_t n = uint64_t(std::chrono::system_clock::now().time_since_epoch().count());
  return uint32_t(n ^ (n >> 32));
}

// A pack named on the command line: a file, or a pack installed in the data folder.
std::string PackPath(const std::string& given) {
  std::error_code ec;
  if (std::filesystem::exists(given, ec) || given.find('/') != std::string::npos) return given;
  const std::filesystem::path installed = std::filesystem::path(engine::ApplicationPaths::PersistentDir()) /
                                          game::QuestionPack::FOLDER /
                                          (given.size() > 4 && given.ends_with(".csv") ? given : given + ".csv");
  return std::filesystem::exists(installed, ec) ? installed.string() : given;
}

void PrintPackProblems(const std::string& path, const std::vector<game::QuestionPack::Problem>& problems,
                       std::FILE* to) {
  for (const auto& p : problems)
    std::fprintf(to, "%s:%s %s\n", path.c_str(), p.Line > 0 ? (std::to_string(p.Line) + ":").c_str() : "",
                 p.Reason.c_str());
}

int UsageError(const std::string& message) {
  std::fprintf(stderr, "quizrunner: %s\nTry 'quizrunner --help' for the options.\n", message.c_str());
  return 2;
}

// An output file named on the command line that cannot be opened: exit code 2
// when something other than a file stands there, 1 when it cannot be created.
int OutputError(const char* option, const std::string& error, engine::OutputFile::Fault fault) {
  std::fprintf(stderr, "quizrunner: %s: %s\n", option, error.c_str());
  return fault == engine::OutputFile::Fault::NotRegularFile ? 2 : 1;
}

// What failed after the run had started, each on a line of its own: exit code
// 1 then, unless the run already ended with a code of its own.
int RunFailures(int code) {
  auto fail = [&code](const std::string& line) {
    std::fprintf(stderr, "quizrunner: %s\n", line.c_str());
    if (code == 0) code = 1;
  };
  if (game::SaveDataManager::LastSaveOutcome() == game::SaveDataManager::SaveOutcome::Failed)
    fail("the progress could not be saved (the last save did not land)");
  if (const std::string& why = game::EventLog::WriteError(); !why.empty()) fail("--event-log: write failed: " + why);
  if (const std::string& why = app::SceneDumpError(); !why.empty()) fail("--dump-scene: write failed: " + why);
  if (const std::string& why = app::FrameTraceError(); !why.empty()) fail("--trace: write failed: " + why);
  return code;
}

}  // namespace

int main(int argc, char** argv) {
#ifndef __EMSCRIPTEN__
  // A closed pipe on the output is an error on the write (EPIPE), not the end
  // of the game: the output stops, the run and its save go on.
  std::signal(SIGPIPE, SIG_IGN);
  // SIGUSR1 has no meaning for a window; a headless run answers it with a line
  // on how far it is. Either way it never ends the game.
  std::signal(SIGUSR1, SIG_IGN);
#endif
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
  if (!options.Content.empty()) {
    std::error_code ec;
    if (!std::filesystem::is_directory(options.Content, ec))
      return UsageError("--content: '" + options.Content + "' is not a folder");
    engine::Resources::UseContentFolder(options.Content);
    engine::ApplicationPaths::SetContentDir(options.Content);
  }
  if (options.CheckContent) return game::RunContentCheck(*options.CheckContent, std::cout, app::CheckGameContent);
  game::InterfaceWords::Choose(options.Lang);
  if (!options.RenderPictures.empty()) return app::RenderPictures(options.RenderPictures, std::cout, std::cerr);
  if (!options.DataDir.empty()) engine::ApplicationPaths::SetPersistentDir(options.DataDir);
  if (!options.CheckPack.empty()) {
    const std::string path = PackPath(options.CheckPack);
    std::vector<game::QuestionPack::Problem> problems;
    const game::QuestionPack pack = game::QuestionPack::ReadFile(path, problems);
    PrintPackProblems(path, problems, stdout);
    if (problems.empty())
      std::printf("Pack OK in %s: %zu questions\n", path.c_str(), pack.Questions().size());
    else
      std::printf("%zu problem(s) in %s: the game refuses this pack\n", problems.size(), path.c_str());
    return problems.empty() ? 0 : 1;
  }

  engine::HostOptions& host = options.Host;
  if (!host.Headless && !host.Offscreen && !HasDisplay()) {
    // Screenshots still need a renderer: draw offscreen then.
    host.Offscreen = host.WantsScreenshots();
    host.Headless = !host.Offscreen;
    std::fprintf(stderr, "quizrunner: no display; running %s\n", host.Offscreen ? "offscreen" : "headless");
  }
  if (std::string why = engine::CheckHostOptions(host); !why.empty()) return UsageError(why);
  // Without a window there is nobody to hear: keep the sound system quiet
  // instead of probing for a device.
  if (host.Headless) setenv("SDL_AUDIODRIVER", "dummy", 0);
  // Nothing is drawn: pictures drawn from text are only painted if asked for.
  if (host.Headless) engine::Resources::SetDrawsAhead(false);
  if (!options.Pack.empty()) {
    // A bad pack is refused with its problems shown; the shipped questions play.
    const std::string path = PackPath(options.Pack);
    std::vector<game::QuestionPack::Problem> problems;
    auto pack = std::make_shared<game::QuestionPack>(game::QuestionPack::ReadFile(path, problems));
    if (problems.empty()) {
      game::QuestionPack::SetCurrent(std::move(pack));
    } else {
      PrintPackProblems(path, problems, stderr);
      std::fprintf(stderr, "quizrunner: --pack: %s is refused (%zu problem(s)); the shipped questions play\n",
                   path.c_str(), problems.size());
    }
  }
  if (!options.EventLog.empty()) {
    engine::OutputFile::Fault fault = engine::OutputFile::Fault::None;
    if (!game::EventLog::Open(options.EventLog, error, &fault)) return OutputError("--event-log", error, fault);
  }
  // A person's launch asks new questions each time; headless keeps its fixed
  // seed so its runs repeat byte for byte. The seed is told so a run can be repeated.
  if (!host.Headless && !host.SeedGiven) {
    host.Seed = SeedFromClock();
    std::fprintf(stderr, "quizrunner: seed %u (repeat with --seed %u)\n", host.Seed, host.Seed);
    game::EventLog::Record("Seed", {{"seed", host.Seed}});
  }
  if (options.Demo) return engine::RunHost(host, [](engine::Engine& e) { app::RegisterDemo(e); });

  std::unique_ptr<app::Autoplay> bot;
  bool budgeted = false;  // the frame count is the bot's budget, not the user's
  if (!options.Autoplay.empty()) {
    const auto mode = app::ParseAutoplayMode(options.Autoplay);
    if (!mode)
      return UsageError("--autoplay: unknown mode '" + options.Autoplay +
                        "' (correct, wrong-then-correct, random, idle)");
    const bool windowed = !host.Headless && !host.Offscreen;
    const int32_t stages = options.Stages > 0 ? options.Stages : (windowed ? INT32_MAX : 1);
    // Room for every stage unless a frame count is given.
    if (host.Frames == 0 && !windowed) {
      host.Frames = int64_t(std::min(stages, 100000)) * app::Autoplay::FRAME_BUDGET_PER_STAGE;
      budgeted = true;
    }
    bot = std::make_unique<app::Autoplay>(*mode, stages, host.Seed);
  } else if (options.Stages > 0) {
    return UsageError("--stages goes with --autoplay");
  }
  if (!options.DumpScene.empty()) {
    engine::OutputFile::Fault fault = engine::OutputFile::Fault::None;
    if (!app::OpenSceneDump(options.DumpScene, error, fault)) return OutputError("--dump-scene", error, fault);
  }
  if (options.Stage > 0) game::GameInit::SetStageOverride(int32_t(options.Stage));
  if (!options.Trace.empty()) {
    engine::OutputFile::Fault fault = engine::OutputFile::Fault::None;
    if (!app::OpenFrameTrace(options.Trace, error, &fault)) return OutputError("--trace", error, fault);
  }
  const bool windowless = host.Headless;
  int code = engine::RunHost(host, [&bot, &options, windowless](engine::Engine& e) {
    app::InstallFrameTrace(e);
    app::RegisterGameScenes(e);
    if (windowless) app::StopRunOnContentError(e);
    if (!options.DumpScene.empty()) app::InstallSceneDump(e);
    if (bot) bot->Install(e);
    app::BootGame(e);
  });
  if (code == 0 && app::RunStoppedOnContentError()) {
    std::fprintf(stderr, "quizrunner: the content cannot be played (the errors above name the files)\n");
    code = 1;
  }
  if (bot && code == 0) {
    bot->PrintSummary(std::cout);
    std::cout.flush();
    if (bot->GaveUp()) code = 1;
    if (!bot->GaveUp() && budgeted && !bot->Finished()) {
      std::fprintf(stderr, "quizrunner: the run ended after its %lld frames before the bot played its stages\n",
                   static_cast<long long>(host.Frames));
      code = 1;
    }
  }
  app::CloseSceneDump();
  game::EventLog::Close();
  return RunFailures(code);
}
