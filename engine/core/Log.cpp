/*
 * Passes each log line to stderr, to the attached sinks, or to both, using one shared state. Info,
 * Warning and Error all go through Write. A LogCapture is a sink that attaches itself on
 * construction, collects lines for counting, and detaches on destruction.
 */
#include "engine/core/Log.h"

#include <cstdio>
#include <map>

namespace engine {
namespace {
struct LogState {
  std::map<int32_t, Log::Sink> sinks;
  // Ids only count up, so removing a sink never frees its id for a later one.
  int32_t nextId = 1;
  bool echo = false;
  LogLevel minStderr = LogLevel::Info;
};
LogState& State() {
  static LogState s;
  return s;
}
const char* LevelName(LogLevel l) {
  switch (l) {
    case LogLevel::Info:
      return "info";
    case LogLevel::Warning:
      return "warning";
    case LogLevel::Error:
      return "error";
  }
  return "?";
}
}  // namespace

void Log::Info(std::string_view m) { Write(LogLevel::Info, m); }
void Log::Warning(std::string_view m) { Write(LogLevel::Warning, m); }
void Log::Error(std::string_view m) { Write(LogLevel::Error, m); }

void Log::Write(LogLevel level, std::string_view message) {
  auto& s = State();
  // A string_view need not end in a null character, which the %s below requires; sinks also take a
  // std::string.
  std::string text(message);
  // The minimum level limits stderr only; sinks receive lines of every level.
  if ((s.sinks.empty() || s.echo) && level >= s.minStderr) {
    std::fprintf(stderr, "[%s] %s\n", LevelName(level), text.c_str());
  }
  // Copy so that a sink may detach itself while being called.
  auto sinks = s.sinks;
  for (auto& [id, sink] : sinks) sink(level, text);
}

int32_t Log::AddSink(Sink sink) {
  auto& s = State();
  int32_t id = s.nextId++;
  s.sinks.emplace(id, std::move(sink));
  return id;
}
void Log::RemoveSink(int32_t id) { State().sinks.erase(id); }
void Log::SetEchoToStderr(bool echo) { State().echo = echo; }
void Log::SetMinimumStderrLevel(LogLevel level) { State().minStderr = level; }

LogCapture::LogCapture() {
  // The sink holds this object's address, so the capture must stay in place until the destructor
  // removes the sink.
  m_SinkId = Log::AddSink([this](LogLevel l, const std::string& t) { m_Lines.push_back({l, t}); });
}
LogCapture::~LogCapture() { Log::RemoveSink(m_SinkId); }

int32_t LogCapture::Count(std::string_view text) const {
  int32_t n = 0;
  for (auto& l : m_Lines) n += (l.Text == text);
  return n;
}
int32_t LogCapture::CountContaining(std::string_view text) const {
  int32_t n = 0;
  for (auto& l : m_Lines) n += (l.Text.find(text) != std::string::npos);
  return n;
}
int32_t LogCapture::CountLevel(LogLevel level) const {
  int32_t n = 0;
  for (auto& l : m_Lines) n += (l.Level == level);
  return n;
}

}  // namespace engine
