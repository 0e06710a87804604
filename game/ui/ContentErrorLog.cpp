/*
 * Copies error lines from the engine's log into one State shared by the whole process, through a
 * sink that Install adds and Uninstall removes. Until EndStartUp is called, each kept line also
 * moves StartUpCount along; after that the count stands still.
 */
#include "game/ui/ContentErrorLog.h"

#include "engine/core/Log.h"

namespace game {
namespace {
struct State {
  // Below 0 means no sink is installed; this is what makes a second Install or Uninstall do
  // nothing.
  int32_t Sink = -1;
  bool StartUp = true;
  size_t StartUpCount = 0;
  std::vector<std::string> Lines;
};
State& S() {
  static State s;
  return s;
}
}  // namespace

void ContentErrorLog::Install() {
  if (S().Sink >= 0) return;
  S().Sink = engine::Log::AddSink([](engine::LogLevel level, const std::string& text) {
    State& s = S();
    if (level != engine::LogLevel::Error || s.Lines.size() >= MAX_LINES) return;
    s.Lines.push_back(text);
    if (s.StartUp) s.StartUpCount = s.Lines.size();
  });
  // A sink silences stderr by default; the terminal keeps its log.
  engine::Log::SetEchoToStderr(true);
}

void ContentErrorLog::Uninstall() {
  if (S().Sink < 0) return;
  engine::Log::RemoveSink(S().Sink);
  S().Sink = -1;
}

bool ContentErrorLog::IsInstalled() { return S().Sink >= 0; }
void ContentErrorLog::EndStartUp() { S().StartUp = false; }
const std::vector<std::string>& ContentErrorLog::Lines() { return S().Lines; }
size_t ContentErrorLog::StartUpCount() { return S().StartUpCount; }
// The sink number is carried over, so Uninstall can still remove the sink, and the start-up phase
// begins again.
void ContentErrorLog::Clear() { S() = State{S().Sink, true, 0, {}}; }

}  // namespace game
