#include "game/data/DataTableParser.h"

#include <algorithm>

namespace game {

std::string DataTableParser::DescribePosition(const std::string& text, size_t byteOffset) {
  byteOffset = std::min(byteOffset, text.size());
  size_t line = 1, column = 1;
  for (size_t i = 0; i < byteOffset; ++i) {
    if (text[i] == '\n') {
      ++line;
      column = 1;
    } else {
      ++column;
    }
  }
  return "line " + std::to_string(line) + ", column " + std::to_string(column);
}

std::optional<nlohmann::json> DataTableParser::ParseJson(const std::string& resource, const std::string& text) {
  try {
    return nlohmann::json::parse(text);
  } catch (const nlohmann::json::parse_error& e) {
    // nlohmann counts the byte after the offending one; step back onto it.
    const size_t at = e.byte > 0 ? e.byte - 1 : 0;
    LogFailure(resource, DescribePosition(text, at) + ": " + e.what());
    return std::nullopt;
  }
}

void DataTableParser::LogFailure(const std::string& resource, const std::string& reason) {
  engine::Log::Error("Data table \"" + resource + "\" could not be loaded: " + reason);
}

}  // namespace game
