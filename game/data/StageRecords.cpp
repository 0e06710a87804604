/*
 * Keeps the best result of each stage in m_Best and mirrors it to a JSON file. Offer changes the
 * map and starts a write of the whole map; Load replaces the map with what Parse accepts. Both
 * first wait for the write under way through FinishWriting. The path depends on the question pack
 * in use, so FollowQuestionsInPlay must run after a change of pack for the map to match the file.
 */
#include "game/data/StageRecords.h"

#include <limits>

#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "engine/resources/ApplicationPaths.h"
#include "engine/resources/AtomicFile.h"
#include "game/data/KeptFile.h"
#include "game/data/QuestionPack.h"

namespace game {

bool StageResult::IsBetterThan(const StageResult& o) const {
  // Stars decide first, then right answers, then diamonds: 3 stars with 5 right beat 2 stars with
  // 9. Equal results are not better, so Offer keeps the old one and writes nothing.
  if (Stars != o.Stars) return Stars > o.Stars;
  if (Right != o.Right) return Right > o.Right;
  return Diamonds > o.Diamonds;
}

StageRecords::~StageRecords() { FinishWriting(); }

std::optional<StageResult> StageRecords::Best(int32_t stage) const {
  auto it = m_Best.find(stage);
  if (it == m_Best.end()) return std::nullopt;
  return it->second;
}

bool StageRecords::Offer(int32_t stage, const StageResult& result) {
  const auto best = Best(stage);
  if (best && !result.IsBetterThan(*best)) return false;
  m_Best[stage] = result;
  BeginWriting();
  return true;
}

std::string StageRecords::ToText() const {
  // Starting from an explicit object makes an empty map come out as {} and not as null, which
  // Parse would reject.
  nlohmann::ordered_json j = nlohmann::ordered_json::object();
  for (const auto& [stage, r] : m_Best)
    j[std::to_string(stage)] = {{"stars", r.Stars}, {"right", r.Right}, {"gates", r.Gates}, {"diamonds", r.Diamonds}};
  return j.dump();
}

void StageRecords::Parse(const std::string& text, std::vector<std::string>& problems) {
  m_Best.clear();
  // The false argument turns off exceptions; bad text gives a discarded value instead.
  const nlohmann::json j = nlohmann::json::parse(text, nullptr, false);
  if (j.is_discarded() || !j.is_object()) {
    problems.push_back("not a JSON object; no records taken");
    return;
  }
  constexpr int64_t INT_MAX32 = std::numeric_limits<int32_t>::max();
  for (const auto& item : j.items()) {
    const std::string& key = item.key();
    const nlohmann::json& value = item.value();
    int64_t stage = 0;
    // Nine digits at most keep the number within int32_t (999999999), so neither stoll nor the
    // later cast can overflow. Leading zeros pass: "07" means stage 7.
    bool keyOk = !key.empty() && key.size() <= 9 && key.find_first_not_of("0123456789") == std::string::npos;
    if (keyOk) stage = std::stoll(key);
    auto count = [&](const char* name, int64_t highest, int32_t& out) {
      if (!value.is_object() || !value.contains(name) || !value[name].is_number_integer()) return false;
      const int64_t v = value[name].get<int64_t>();
      // An unsigned value above the int64 maximum turns negative in the conversion and is refused
      // here as well.
      if (v < 0 || v > highest) return false;
      out = int32_t(v);
      return true;
    };
    StageResult r;
    // gates must be read before right, because r.Gates is the limit for right: 11 right out of 10
    // gates is left out. The record enters the map whole or not at all.
    const bool ok = keyOk && stage >= 1 && count("stars", MAX_STARS, r.Stars) && count("gates", INT_MAX32, r.Gates) &&
                    count("right", r.Gates, r.Right) && count("diamonds", INT_MAX32, r.Diamonds);
    if (ok)
      m_Best[int32_t(stage)] = r;
    else
      problems.push_back("the record \"" + key + "\": " + value.dump() + " is not a stage's result; left out");
  }
}

std::string StageRecords::Path() const {
  return engine::ApplicationPaths::PersistentDir() + "/" + QuestionPack::RecordsFileName(FILE_NAME);
}

void StageRecords::Load() {
  FinishWriting();
  m_Best.clear();
  // Remembered so that FollowQuestionsInPlay can tell when the path has changed, and reloads only
  // then.
  m_LoadedFrom = Path();
  ReadKeptFile(Path(), MAX_FILE_BYTES, "Records", "no records taken",
               [this](const std::string& text, std::vector<std::string>& problems) { Parse(text, problems); });
}

void StageRecords::FollowQuestionsInPlay() {
  if (Path() != m_LoadedFrom) Load();
}

void StageRecords::BeginWriting() {
  FinishWriting();
  const std::string path = Path();
  std::string message;
  // Only a lock held by another game stops the write; the new best still counts in memory for this
  // run.
  if (engine::ApplicationPaths::LockPersistentDir(message) == engine::ApplicationPaths::DataLock::HeldByOther) {
    engine::Log::Warning("Records not saved to \"" + path + "\": another running game owns the data folder");
    return;
  }
  // Takes its own copies of path and text, so m_Best may change while the writer runs.
  auto write = [path, bytes = ToText()] {
    std::string error;
    if (engine::AtomicFile::Write(path, bytes, error)) return std::string();
    return "Could not save the records to \"" + path + "\": " + (error.empty() ? std::string("unknown error") : error);
  };
#ifdef __EMSCRIPTEN__
  std::promise<std::string> done;  // the page has no threads: written at once
  done.set_value(write());
  m_Writing = done.get_future();
#else
  m_Writing = std::async(std::launch::async, std::move(write));
#endif
}

bool StageRecords::FinishWriting() {
  if (!m_Writing.valid()) return true;
  // get() empties the future, so each failure is logged once and the next call returns true.
  const std::string error = m_Writing.get();
  if (!error.empty()) engine::Log::Error(error);
  return error.empty();
}

}  // namespace game
