/*
 * Turns single JSON values into integers and strings, throwing TableFieldError with what was
 * expected and a shortened quote of what was found.
 */
#include "game/data/TableRecord.h"

#include <cmath>

namespace game::table {

std::string Quote(const nlohmann::json& value) {
  std::string text = value.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
  // Longer text keeps 37 bytes plus the dots, so a quote is at most 40 bytes.
  if (text.size() > 40) text = text.substr(0, 37) + "...";
  return text;
}

int64_t ReadInteger(const nlohmann::json& value, int64_t lowest, int64_t highest) {
  const std::string expected = "expected an integer from " + std::to_string(lowest) + " to " + std::to_string(highest);
  // Tested before is_number_integer, which is also true for unsigned values: one above the int64_t
  // maximum would turn negative there.
  if (value.is_number_unsigned()) {
    const uint64_t v = value.get<uint64_t>();
    if (highest < 0 || v > uint64_t(highest)) throw TableFieldError("", expected + ", found " + Quote(value));
    return int64_t(v);
  }
  if (value.is_number_integer()) {
    const int64_t v = value.get<int64_t>();
    if (v < lowest || v > highest) throw TableFieldError("", expected + ", found " + Quote(value));
    return v;
  }
  throw TableFieldError("", expected + ", found " + Quote(value));
}

void Read(const nlohmann::json& value, std::string& out) {
  if (!value.is_string()) throw TableFieldError("", "expected a string, found " + Quote(value));
  out = value.get<std::string>();
}

}  // namespace game::table
