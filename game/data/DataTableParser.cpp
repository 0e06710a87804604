#include "game/data/DataTableParser.h"

#include <algorithm>

namespace game {
namespace {

// Finds where the parser stops: the library's own errors other than syntax
// errors (a number beyond the double range) carry no position, but its
// event interface reports one for every error.
class StopPosition : public nlohmann::json_sax<nlohmann::json> {
 public:
  size_t Byte = 0;
  bool null() override { return true; }
  bool boolean(bool) override { return true; }
  bool number_integer(number_integer_t) override { return true; }
  bool number_unsigned(number_unsigned_t) override { return true; }
  bool number_float(number_float_t, const string_t&) override { return true; }
  bool string(string_t&) override { return true; }
  bool binary(binary_t&) override { return true; }
  bool start_object(std::size_t) override { return true; }
  bool key(string_t&) override { return true; }
  bool end_object() override { return true; }
  bool start_array(std::size_t) override { return true; }
  bool end_array() override { return true; }
  bool parse_error(std::size_t position, const std::string&, const nlohmann::detail::exception&) override {
    Byte = position;
    return false;
  }
};

}  // namespace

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

std::optional<nlohmann::json> DataTableParser::ParseText(const std::string& text, std::string& error) {
  try {
    return nlohmann::json::parse(text);
  } catch (const nlohmann::json::exception& e) {
    StopPosition stop;
    nlohmann::json::sax_parse(text, &stop);
    // The library counts the byte after the offending one; step back onto it.
    error = DescribePosition(text, stop.Byte > 0 ? stop.Byte - 1 : 0) + ": " + e.what();
    return std::nullopt;
  }
}

std::optional<nlohmann::json> DataTableParser::ParseJson(const std::string& resource, const std::string& text) {
  std::string error;
  auto json = ParseText(text, error);
  if (!json) LogFailure(resource, error);
  return json;
}

void DataTableParser::LogFailure(const std::string& resource, const std::string& reason) {
  engine::Log::Error("Data table \"" + resource + "\" could not be loaded: " + reason);
}

}  // namespace game
