#pragma once
// The best result of each stage played: stars (1 to MAX_STARS), gates right
// the first time, the stage's gates, and the diamonds picked up in that stage.
// One shared asset ("StageRecords"), read from "<data folder>/records.json" at
// start-up and written back when a goal sets a new best, as one compact JSON
// object keyed by stage number (a question pack in play keeps its own records
// in "pack-<name>.records.json" beside its progress; FollowQuestionsInPlay
// changes over to them):
//   {"1":{"stars":3,"right":3,"gates":3,"diamonds":4},"2":{...}}
// A result is better than another with more stars, then more gates right the
// first time, then more diamonds.
//
// Reading takes every entry it can use; an entry with a key that is not a
// stage number or values of the wrong kind or range is left out with a
// warning naming it, and a file that is not a JSON object (or too large)
// gives no records. Whenever something was not taken, the file's bytes are
// first kept in "records.json.rejected". Writing replaces the file atomically
// (AtomicFile) on a background writer, only while this game owns the data
// folder; the next write and the end of the game wait for it.
#include <cstdint>
#include <future>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Asset.h"

namespace game {

struct StageResult {
  int32_t Stars = 0;
  int32_t Right = 0;
  int32_t Gates = 0;
  int32_t Diamonds = 0;
  bool IsBetterThan(const StageResult& o) const;
  friend bool operator==(const StageResult&, const StageResult&) = default;
};

class StageRecords : public engine::Asset {
 public:
  static constexpr const char* ASSET_NAME = "StageRecords";
  static constexpr const char* FILE_NAME = "records.json";
  static constexpr int32_t MAX_STARS = 3;
  static constexpr size_t MAX_FILE_BYTES = 1024 * 1024;

  ~StageRecords() override;

  std::optional<StageResult> Best(int32_t stage) const;
  // Keeps result when it beats the stage's best (or there is none) and starts
  // writing the file; true when it did.
  bool Offer(int32_t stage, const StageResult& result);

  std::string ToText() const;
  void Parse(const std::string& text, std::vector<std::string>& problems);
  // The records file of the questions in play (the shipped ones or a pack's).
  std::string Path() const;
  void Load();
  // Loads the records of the questions in play when the records held are
  // another file's (a pack was chosen or left since they were read).
  void FollowQuestionsInPlay();
  // Waits for the write under way; false (after logging why) when it failed.
  bool FinishWriting();

 private:
  void BeginWriting();

  std::map<int32_t, StageResult> m_Best;
  std::string m_LoadedFrom;  // the file m_Best was read from
  std::future<std::string> m_Writing;
};

}  // namespace game
