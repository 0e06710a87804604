#pragma once
// Turns the text of a data table into its root record through the content
// reader. On any fault (missing or unreadable resource, text that is not JSON,
// nested too deep or holding a number beyond the double range, a missing
// field or a value of the wrong type or outside its bounds) it logs one error
// in the reader's format, naming the file, the key (or the line and column)
// and the reason, and returns nothing: the loader then stays incomplete.
#include <functional>
#include <optional>
#include <string>
#include <utility>

#include <nlohmann/json_fwd.hpp>

#include "engine/core/Log.h"
#include "engine/core/Routine.h"
#include "engine/resources/ContentReader.h"
#include "engine/resources/Resources.h"
#include "engine/resources/TextRequest.h"
#include "game/data/TableRecord.h"

namespace game {

class DataTableParser {
 public:
  // Parses text as JSON under the reader's rules (nesting depth). On any
  // error returns nothing and sets error to "line L, column C: <reason>".
  static std::optional<nlohmann::json> ParseText(const std::string& text, std::string& error);
  static void LogFailure(const std::string& line);

  // The last text of each kind of table that parsed without fault is kept with
  // its record: every stage load reads its tables again, and an unchanged
  // text is copied, not parsed. A faulty text is never kept, so its error is
  // logged every time. file names the table in messages
  // ("DataTable/QuizRangeTable.json").
  template <class Root>
  static std::optional<Root> Parse(const std::string& file, const std::string& text) {
    static std::string s_LastText;
    static std::optional<Root> s_LastRoot;
    if (s_LastRoot && s_LastText == text) return s_LastRoot;
    try {
      const engine::ContentFile content(file, text);
      Root root = table::ReadRoot<Root>(content);
      s_LastText = text;
      s_LastRoot = root;
      return root;
    } catch (const engine::ContentError& e) {
      LogFailure(e.what());
      return std::nullopt;
    }
  }

  template <class Root>
  static std::optional<Root> Parse(engine::TextRequest& request) {
    const std::string file = request.Path() + ".json";
    const std::string* text = request.Text();
    if (!text) {
      LogFailure(engine::ContentError(file, "-", request.Error()).what());
      return std::nullopt;
    }
    return Parse<Root>(file, *text);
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
