#pragma once
// Turns the text of a data table into its root record. On any fault (missing
// resource, invalid JSON, a missing key or a value of the wrong type) it logs
// one error naming the resource and, for JSON, the line, column and reason,
// and returns nothing: the loader then stays incomplete.
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "engine/resources/TextRequest.h"

namespace game {

class DataTableParser {
 public:
  // "line L, column C" of a byte offset into text (both from 1).
  static std::string DescribePosition(const std::string& text, size_t byteOffset);
  // Parses text as JSON; logs and returns nothing on a syntax error.
  static std::optional<nlohmann::json> ParseJson(const std::string& resource, const std::string& text);
  static void LogFailure(const std::string& resource, const std::string& reason);

  template <class Root>
  static std::optional<Root> Parse(const std::string& resource, const std::string& text) {
    auto json = ParseJson(resource, text);
    if (!json) return std::nullopt;
    try {
      return json->get<Root>();
    } catch (const nlohmann::json::exception& e) {
      LogFailure(resource, e.what());
      return std::nullopt;
    }
  }

  template <class Root>
  static std::optional<Root> Parse(engine::TextRequest& request) {
    const std::string* text = request.Text();
    if (!text) {
      LogFailure(request.Path(), request.Error());
      return std::nullopt;
    }
    return Parse<Root>(request.Path(), *text);
  }
};

}  // namespace game
