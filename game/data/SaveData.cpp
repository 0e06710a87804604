#include "game/data/SaveData.h"

#include <limits>

#include <nlohmann/json.hpp>

namespace game {
namespace {
// A key that is absent keeps the default; one that is present must be a 32-bit integer.
bool ReadInt(const nlohmann::json& object, const char* key, int32_t& value) {
  const auto it = object.find(key);
  if (it == object.end()) return true;
  if (!it->is_number_integer()) return false;
  const int64_t v = it->get<int64_t>();
  if (v < std::numeric_limits<int32_t>::min() || v > std::numeric_limits<int32_t>::max()) return false;
  value = int32_t(v);
  return true;
}
}  // namespace

std::string SaveData::ToJson() const {
  nlohmann::ordered_json json;
  json["stage_num"] = stage_num;
  json["diamond_amount"] = diamond_amount;
  json["total_stage_count"] = total_stage_count;
  return json.dump();
}

std::optional<SaveData> SaveData::FromJson(const std::string& text) {
  const nlohmann::json json = nlohmann::json::parse(text, nullptr, false);
  if (json.is_discarded() || !json.is_object()) return std::nullopt;
  SaveData data;
  if (!ReadInt(json, "stage_num", data.stage_num) || !ReadInt(json, "diamond_amount", data.diamond_amount) ||
      !ReadInt(json, "total_stage_count", data.total_stage_count))
    return std::nullopt;
  return data;
}

}  // namespace game
