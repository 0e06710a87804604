#pragma once
// The record kept in the save file. Written as one compact JSON object with
// the keys in the order stage_num, diamond_amount, total_stage_count
// ({"stage_num":3,"diamond_amount":5,"total_stage_count":3}). Reading is
// forgiving about keys: a key that is missing keeps the fresh record's value;
// a key of the wrong type makes the whole text unreadable.
#include <cstdint>
#include <optional>
#include <string>

namespace game {

struct SaveData {
  int32_t stage_num = 1;
  int32_t diamond_amount = 0;
  int32_t total_stage_count = 1;

  std::string ToJson() const;
  // Nothing when text is not a JSON object or a value is not an integer.
  static std::optional<SaveData> FromJson(const std::string& text);
};

}  // namespace game
