#pragma once
// Turns the text of a data table into its root record. On any fault (missing
// or unreadable resource, text that is not JSON or holds a number beyond the
// double range, a missing field or a value of the wrong type or range) it logs
// one error naming the resource and the line, column and reason (JSON) or the
// record and field (TableRecord.h), and returns nothing: the loader then stays
// incomplete.
#include <functional>
#include <optional>
#include <string>
#include <utility>

#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "engine/core/Routine.h"
#include "engine/resources/Resources.h"
#include "engine/resources/TextRequest.h"
#include "game/data/TableRecord.h"

namespace game {

class DataTableParser {
 public:
  // "line L, column C" of a byte offset into text (both from 1).
  static std::string DescribePosition(const std::string& text, size_t byteOffset);
  // Parses text as JSON. On any error the JSON library raises (syntax, a
  // number out of range, bad UTF-8, ...) returns nothing and sets error to
  // "line L, column C: <reason>" (the position where the parser stopped).
  static std::optional<nlohmann::json> ParseText(const std::string& text, std::string& error);
  // ParseText that logs its error against resource.
  static std::optional<nlohmann::json> ParseJson(const std::string& resource, const std::string& text);
  static void LogFailure(const std::string& resource, const std::string& reason);

  // The last text of each kind of table that parsed without fault is kept with
  // its record: every stage load reads its tables again, and an unchanged
  // text is copied, not parsed. A faulty text is never kept, so its error is
  // logged every time.
  template <class Root>
  static std::optional<Root> Parse(const std::string& resource, const std::string& text) {
    static std::string s_LastText;
    static std::optional<Root> s_LastRoot;
    if (s_LastRoot && s_LastText == text) return s_LastRoot;
    auto json = ParseJson(resource, text);
    if (!json) return std::nullopt;
    try {
      Root root = table::ReadRoot<Root>(*json);
      s_LastText = text;
      s_LastRoot = root;
      return root;
    } catch (const TableFieldError& e) {
      LogFailure(resource, e.Describe());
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

// The loading routine every table loader runs: reads the resource path on a
// worker thread (one frame at least), parses it into Root and hands the
// record to install; on a fault only the logged error remains and install is
// not called.
template <class Root>
engine::Routine LoadTable(std::string path, std::function<void(Root&&)> install) {
  auto request = engine::Resources::ReadTextAsync(path);
  while (!request->IsDone()) co_yield nullptr;
  auto parsed = DataTableParser::Parse<Root>(*request);
  if (parsed) install(std::move(*parsed));
}

}  // namespace game
