/*
 * Gives the header's templates their shared failure log, and parses bare JSON text that has no
 * file name.
 */
#include "game/data/DataTableParser.h"

#include <nlohmann/json.hpp>

namespace game {

std::optional<nlohmann::json> DataTableParser::ParseText(const std::string& text, std::string& error) {
  const engine::ContentFile file("", text, engine::ContentMode::CollectAll);
  if (!file.IsParsed()) {
    // CollectAll stores problems instead of throwing them, so the first is read back here.
    const engine::ContentError& e = file.Problems().front();
    error = e.Key() + ": " + e.Reason();
    return std::nullopt;
  }
  return *file.Json();
}

void DataTableParser::LogFailure(const std::string& line) { engine::Log::Error(line); }

}  // namespace game
