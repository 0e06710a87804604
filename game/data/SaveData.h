#pragma once
// The record kept in the save file. Written as one compact JSON object with
// the keys in the order stage_num, diamond_amount, total_stage_count
// ({"stage_num":3,"diamond_amount":5,"total_stage_count":3}).
//
// Reading takes what it can and says what it could not: text that is not a
// JSON object gives nothing; a key that is missing keeps the fresh record's
// value; a value that is not a JSON integer (true, 2.5, "3", null) keeps the
// fresh value and an integer beyond the 32-bit range is held to its nearest
// end, each with a line in problems naming the key, the value found and the
// value used.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace game {

struct SaveData {
  int32_t stage_num = 1;
  int32_t diamond_amount = 0;
  int32_t total_stage_count = 1;

  std::string ToText() const;
  // Nothing when text is not a JSON object (problems then says why).
  static std::optional<SaveData> Parse(const std::string& text, std::vector<std::string>* problems = nullptr);
};

}  // namespace game
