#pragma once
// The run's event log: one JSON object per line, in the order things happened.
// Every raise of a member of the four event channels writes
//   {"frame":F,"time":T,"event":"OnGoal", ...fields}
// (F: engine frame number, T: game seconds), and the game adds lines of its
// own for things that are not channel events ("Save", "LevelAchieved", ...).
//
// A sender that wants fields on a channel event's line calls Annotate(name,
// fields) just before raising it; the fields go on the next line written for
// that name and are then dropped. Lines are flushed as they are written, so a
// killed run keeps what happened. With no log open every call does nothing.
// Numbers come from the game's deterministic state only, so two headless runs
// with the same flags write the same bytes.
#include <cstdio>
#include <string>

#include <nlohmann/json_fwd.hpp>

#include "engine/core/OutputFile.h"

namespace game {

class EventLog {
 public:
  // Opens (truncating) the log at path: a regular file, a terminal or
  // /dev/null (engine::OutputFile's rules, never blocking). False with a reason
  // (and, when asked, the kind of refusal) when it cannot be opened; the game
  // then runs without a log.
  static bool Open(const std::string& path, std::string& error, engine::OutputFile::Fault* fault = nullptr);
  static void Close();
  static bool IsOpen();
  // Why a write to the log failed (the log was closed then); empty while every
  // line went out. Kept until the next Open.
  static const std::string& WriteError();

  static void Annotate(const std::string& event, const nlohmann::json& fields);
  // A line of its own for event, with fields (an object) after the standard keys.
  static void Record(const std::string& event, const nlohmann::json& fields);
  static void Record(const std::string& event);
  // Called by the channel members when they are raised.
  static void Raised(const char* event);
};

}  // namespace game
