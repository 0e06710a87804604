/*
 * Converts the progress record to JSON text and back. Parse separates text that yields no object,
 * which gives nothing at all, from an object, whose three keys go one at a time through ReadInt
 * into a record that starts at its defaults. One bad value therefore costs only that value.
 */
#include "game/data/SaveData.h"

#include <limits>

#include <nlohmann/json.hpp>

#include "engine/resources/ContentReader.h"
#include "game/data/DataTableParser.h"

namespace game {
namespace {

// The list may be null, so callers that want no report need no check of their own.
void Note(std::vector<std::string>* problems, std::string line) {
  if (problems) problems->push_back(std::move(line));
}

// A key that is absent keeps the default; one that is present should be a
// 32-bit integer: anything else keeps the default, a larger integer is held
// to the range, and both are noted.
void ReadInt(const nlohmann::json& object, const char* key, int32_t& value, std::vector<std::string>* problems) {
  const auto it = object.find(key);
  if (it == object.end()) return;
  constexpr int32_t lowest = std::numeric_limits<int32_t>::min(), highest = std::numeric_limits<int32_t>::max();
  // Tested before the signed case because a value above the int64 maximum would turn negative if
  // read as int64_t. 3000000000 is parsed as unsigned and ends here as 2147483647.
  if (it->is_number_unsigned() && it->get<uint64_t>() > uint64_t(highest)) {
    Note(problems, std::string(key) + " " + engine::ContentFile::Quote(*it) + " is beyond the int range, using " +
                       std::to_string(highest));
    value = highest;
  } else if (it->is_number_integer() && !it->is_number_unsigned() &&
             (it->get<int64_t>() < lowest || it->get<int64_t>() > highest)) {
    // -3000000000 is parsed as signed and becomes -2147483648.
    const int32_t nearest = it->get<int64_t>() < 0 ? lowest : highest;
    Note(problems, std::string(key) + " " + engine::ContentFile::Quote(*it) + " is beyond the int range, using " +
                       std::to_string(nearest));
    value = nearest;
  } else if (it->is_number_integer()) {
    value = int32_t(it->get<int64_t>());
  } else {
    // A number written 2.0 or 1e3 lands here too: the JSON library keeps it as floating point.
    Note(problems, std::string(key) + " " + engine::ContentFile::Quote(*it) + " is not an integer, using " +
                       std::to_string(value));
  }
}

}  // namespace

std::string SaveData::ToText() const {
  // The ordered type keeps insertion order; plain nlohmann::json would sort the keys and put
  // diamond_amount first.
  nlohmann::ordered_json json;
  json["stage_num"] = stage_num;
  json["diamond_amount"] = diamond_amount;
  json["total_stage_count"] = total_stage_count;
  return json.dump();
}

std::optional<SaveData> SaveData::Parse(const std::string& text, std::vector<std::string>* problems) {
  std::string error;
  const auto json = DataTableParser::ParseText(text, error);
  if (!json) {
    Note(problems, "not JSON (" + error + ")");
    return std::nullopt;
  }
  if (!json->is_object()) {
    Note(problems, "not a JSON object");
    return std::nullopt;
  }
  SaveData data;
  ReadInt(*json, "stage_num", data.stage_num, problems);
  ReadInt(*json, "diamond_amount", data.diamond_amount, problems);
  ReadInt(*json, "total_stage_count", data.total_stage_count, problems);
  return data;
}

}  // namespace game
