/*
 * Builds a JSON object per event and writes it to one stream shared by the whole process. Record
 * and Raised both end in WriteLine, which sets the standard keys, then the caller's fields, then
 * what Annotate stored under that event name. A later key replaces an equal earlier one, so an
 * annotation wins over a passed field. A failed write closes the stream, and further lines are
 * dropped until Open succeeds again.
 */
#include "game/frame/EventLog.h"

#include <cerrno>
#include <cstring>
#include <map>

#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "engine/core/Time.h"

namespace game {
namespace {

struct LogState {
  std::FILE* File = nullptr;
  std::string WriteError;
  std::map<std::string, nlohmann::json> Pending;  // fields for the next line of a name
};

LogState& State() {
  static LogState s;
  return s;
}

void WriteLine(const std::string& event, const nlohmann::json* fields) {
  LogState& s = State();
  if (!s.File) return;
  // nlohmann::ordered_json keeps the standard keys first, then the fields in
  // the order the sender gave them.
  nlohmann::ordered_json line;
  line["frame"] = engine::Time::FrameNumber();
  line["time"] = engine::Time::GameTime();
  line["event"] = event;
  if (fields && fields->is_object())
    for (auto it = fields->begin(); it != fields->end(); ++it) line[it.key()] = it.value();
  auto pending = s.Pending.find(event);
  if (pending != s.Pending.end()) {
    for (auto it = pending->second.begin(); it != pending->second.end(); ++it) line[it.key()] = it.value();
    s.Pending.erase(pending);
  }
  const std::string text = line.dump() + "\n";
  // The flush is checked too, because fwrite may only fill the buffer and the device error then
  // shows at the flush.
  if (std::fwrite(text.data(), 1, text.size(), s.File) != text.size() || std::fflush(s.File) != 0) {
    // Read first, since logging or closing the file could change errno.
    s.WriteError = std::strerror(errno);
    engine::Log::Warning("Event log: write failed (" + s.WriteError + "); the log is closed");
    std::fclose(s.File);
    s.File = nullptr;
  }
}

}  // namespace

bool EventLog::Open(const std::string& path, std::string& error, engine::OutputFile::Fault* fault) {
  // The old log is closed even if the new one then fails to open.
  Close();
  State().WriteError.clear();
  engine::OutputFile::Rules rules;
  rules.AllowTerminal = true;
  engine::OutputFile::Opened outcome;
  std::FILE* f = engine::OutputFile::OpenStream(path, rules, outcome);
  if (fault) *fault = outcome.Problem;
  if (!f) {
    error = outcome.Error;
    return false;
  }
  State().File = f;
  return true;
}

const std::string& EventLog::WriteError() { return State().WriteError; }

void EventLog::Close() {
  LogState& s = State();
  if (s.File) std::fclose(s.File);
  s.File = nullptr;
  s.Pending.clear();
}

bool EventLog::IsOpen() { return State().File != nullptr; }

void EventLog::Annotate(const std::string& event, const nlohmann::json& fields) {
  // Nothing is stored while closed, so old fields cannot turn up in a log opened later.
  if (!IsOpen() || !fields.is_object()) return;
  nlohmann::json& slot = State().Pending[event];
  // A new slot starts as JSON null and becomes an object here; repeated annotations merge, the
  // latest value winning.
  if (!slot.is_object()) slot = nlohmann::json::object();
  for (auto it = fields.begin(); it != fields.end(); ++it) slot[it.key()] = it.value();
}

void EventLog::Record(const std::string& event, const nlohmann::json& fields) { WriteLine(event, &fields); }
void EventLog::Record(const std::string& event) { WriteLine(event, nullptr); }
void EventLog::Raised(const char* event) { WriteLine(event, nullptr); }

}  // namespace game
