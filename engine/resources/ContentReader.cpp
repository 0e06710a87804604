#include "engine/resources/ContentReader.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <limits>

#include <nlohmann/json.hpp>

#include "engine/core/FileText.h"
#include "engine/resources/HtmlColor.h"
#include "engine/resources/Resources.h"

namespace engine {

using nlohmann::json;

struct ContentFile::State {
  std::string Name;
  ContentMode Mode = ContentMode::FirstProblemThrows;
  json Value;
  bool Parsed = false;
  mutable std::vector<ContentError> Problems;
  mutable std::vector<ContentError> Warnings;

  void Fail(const std::string& key, const std::string& reason) const {
    ContentError error(Name, key.empty() ? "-" : key, reason);
    if (Mode == ContentMode::FirstProblemThrows) throw error;
    Problems.push_back(std::move(error));
  }
};

namespace {

// Finds where the parser stops: the library's own errors other than syntax
// errors (a number beyond the double range) carry no position, but its
// event interface reports one for every error.
class StopPosition : public nlohmann::json_sax<json> {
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

// The byte offset where the text's nesting first goes deeper than max, or
// npos. Brackets inside strings do not count.
size_t TooDeepAt(const std::string& text, int32_t max) {
  int32_t depth = 0;
  bool inString = false;
  for (size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (inString) {
      if (c == '\\')
        ++i;
      else if (c == '"')
        inString = false;
    } else if (c == '"') {
      inString = true;
    } else if (c == '[' || c == '{') {
      if (++depth > max) return i;
    } else if (c == ']' || c == '}') {
      --depth;
    }
  }
  return std::string::npos;
}

std::string Found(const json& v) { return ", found " + ContentFile::Quote(v); }

std::string Figure(double v) {
  if (v == std::floor(v) && std::fabs(v) < 1e15) return std::to_string(int64_t(v));
  std::string s = std::to_string(v);
  s.erase(s.find_last_not_of('0') + 1);
  return s;
}

}  // namespace

ContentError::ContentError(std::string file, std::string key, std::string reason)
    : std::runtime_error(file + ": " + key + ": " + reason),
      m_File(std::move(file)),
      m_Key(std::move(key)),
      m_Reason(std::move(reason)) {}

// ---------------------------------------------------------------- file ----

ContentFile::ContentFile(std::string name, ContentMode mode) : m_State(std::make_unique<State>()) {
  m_State->Name = std::move(name);
  m_State->Mode = mode;
}

ContentFile::ContentFile(std::string name, const std::string& text, ContentMode mode)
    : ContentFile(std::move(name), mode) {
  Parse(text);
}

ContentFile::~ContentFile() = default;
ContentFile::ContentFile(ContentFile&&) noexcept = default;
ContentFile& ContentFile::operator=(ContentFile&&) noexcept = default;

void ContentFile::Parse(const std::string& text) {
  if (const size_t at = TooDeepAt(text, MAX_DEPTH); at != std::string::npos) {
    m_State->Fail(DescribePosition(text, at), "nested deeper than " + std::to_string(MAX_DEPTH) + " levels");
    return;
  }
  try {
    m_State->Value = json::parse(text);
    m_State->Parsed = true;
  } catch (const json::exception& e) {
    StopPosition stop;
    json::sax_parse(text, &stop);
    // The library counts the byte after the offending one; step back onto it.
    m_State->Fail(DescribePosition(text, stop.Byte > 0 ? stop.Byte - 1 : 0), e.what());
  }
}

ContentFile ContentFile::FromResource(const std::string& path, ContentMode mode) {
  ContentFile file(path + ".json", mode);
  auto request = Resources::ReadTextAsync(path);
  if (const std::string* text = request->Text())
    file.Parse(*text);
  else
    file.m_State->Fail("-", request->Error());
  return file;
}

ContentFile ContentFile::FromFolder(const std::string& dir, const std::string& path, ContentMode mode) {
  ContentFile file(path, mode);
  FileText::Result read = FileText::Read((std::filesystem::path(dir) / path).string(), MAX_FILE_BYTES);
  if (read.Text)
    file.Parse(*read.Text);
  else
    file.m_State->Fail("-", read.Problem == FileText::Fault::Missing ? "missing file" : read.Error);
  return file;
}

const std::string& ContentFile::Name() const { return m_State->Name; }
bool ContentFile::IsParsed() const { return m_State->Parsed; }
ContentNode ContentFile::Root() const {
  return ContentNode(m_State.get(), m_State->Parsed ? &m_State->Value : nullptr, "");
}
const json* ContentFile::Json() const { return m_State->Parsed ? &m_State->Value : nullptr; }
const std::vector<ContentError>& ContentFile::Problems() const { return m_State->Problems; }
const std::vector<ContentError>& ContentFile::Warnings() const { return m_State->Warnings; }
void ContentFile::Fail(const std::string& key, const std::string& reason) const { m_State->Fail(key, reason); }

std::string ContentFile::DescribePosition(const std::string& text, size_t byteOffset) {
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

std::string ContentFile::Quote(const json& value) {
  constexpr size_t SHOWN = 40;
  switch (value.type()) {
    case json::value_t::array:
      return value.empty() ? "[]" : "an array of " + std::to_string(value.size());
    case json::value_t::object:
      return value.empty() ? "{}" : "an object of " + std::to_string(value.size()) + " keys";
    case json::value_t::string: {
      const std::string& s = value.get_ref<const std::string&>();
      if (s.size() <= SHOWN) return json(s).dump(-1, ' ', false, json::error_handler_t::replace);
      return json(s.substr(0, SHOWN - 3)).dump(-1, ' ', false, json::error_handler_t::replace) + "...";
    }
    default:
      return value.dump();
  }
}

// ---------------------------------------------------------------- node ----

ContentNode::ContentNode(const ContentFile::State* file, const json* value, std::string path)
    : m_File(file), m_Value(value), m_Path(std::move(path)) {}

bool ContentNode::IsObject() const { return m_Value && m_Value->is_object(); }
bool ContentNode::IsArray() const { return m_Value && m_Value->is_array(); }
bool ContentNode::IsText() const { return m_Value && m_Value->is_string(); }
bool ContentNode::IsNumber() const { return m_Value && m_Value->is_number(); }
bool ContentNode::Has(const std::string& key) const { return IsObject() && m_Value->contains(key); }

std::string ContentNode::KeyPath(const std::string& key) const {
  if (key.empty()) return m_Path;
  if (m_Path.empty() || key.front() == '[') return m_Path + key;
  return m_Path + "." + key;
}

std::vector<std::string> ContentNode::Keys() const {
  std::vector<std::string> keys;
  if (IsObject())
    for (auto it = m_Value->begin(); it != m_Value->end(); ++it) keys.push_back(it.key());
  return keys;
}

void ContentNode::Fail(const std::string& key, const std::string& reason) const {
  if (m_File) m_File->Fail(KeyPath(key), reason);
}

void ContentNode::Warn(const std::string& key, const std::string& reason) const {
  if (m_File) m_File->Warnings.emplace_back(m_File->Name, KeyPath(key).empty() ? "-" : KeyPath(key), reason);
}

ContentNode ContentNode::Member(const std::string& key) const {
  if (!m_Value) return {};
  if (!m_Value->is_object()) {
    Fail("", "expected an object holding \"" + key + "\"" + Found(*m_Value));
    return {};
  }
  const auto it = m_Value->find(key);
  if (it == m_Value->end()) {
    Fail(key, "missing key");
    return {};
  }
  return ContentNode(m_File, &*it, KeyPath(key));
}

float ContentNode::NumberOf(const json& v, const std::string& key, float min, float max) const {
  const std::string expected = "expected a number from " + Figure(min) + " to " + Figure(max);
  if (!v.is_number()) {
    Fail(key, expected + Found(v));
    return min;
  }
  const double d = v.get<double>();
  if (!(d >= double(min) && d <= double(max))) {
    Fail(key, expected + Found(v));
    return min;
  }
  return float(d);
}

int32_t ContentNode::IntegerOf(const json& v, const std::string& key, int32_t min, int32_t max) const {
  const std::string expected = "expected a whole number from " + std::to_string(min) + " to " + std::to_string(max);
  bool inside = false;
  if (v.is_number_unsigned())
    inside = max >= 0 && v.get<uint64_t>() <= uint64_t(max) && int64_t(v.get<uint64_t>()) >= int64_t(min);
  else if (v.is_number_integer())
    inside = v.get<int64_t>() >= min && v.get<int64_t>() <= max;
  if (!inside) {
    Fail(key, expected + Found(v));
    return min;
  }
  return int32_t(v.get<int64_t>());
}

std::vector<ContentNode> ContentNode::ListOf(const json& v, const std::string& key, size_t maxLength,
                                             size_t minLength) const {
  std::vector<ContentNode> out;
  if (!v.is_array()) {
    Fail(key, "expected an array" + Found(v));
    return out;
  }
  if (v.size() > maxLength || v.size() < minLength) {
    Fail(key, (minLength > 0 ? "expected from " + std::to_string(minLength) + " to " : "expected at most ") +
                  std::to_string(maxLength) + " elements, found " + std::to_string(v.size()));
    return out;
  }
  out.reserve(v.size());
  const std::string base = KeyPath(key);
  for (size_t i = 0; i < v.size(); ++i) out.emplace_back(m_File, &v[i], base + "[" + std::to_string(i) + "]");
  return out;
}

float ContentNode::Number(const std::string& key, float min, float max) const {
  const ContentNode m = Member(key);
  return m.m_Value ? NumberOf(*m.m_Value, key, min, max) : min;
}

float ContentNode::Positive(const std::string& key, float max) const {
  const ContentNode m = Member(key);
  if (!m.m_Value) return max;
  const json& v = *m.m_Value;
  if (!v.is_number() || !(v.get<double>() > 0.0 && v.get<double>() <= double(max))) {
    Fail(key, "expected a number above 0 up to " + Figure(max) + Found(v));
    return max;
  }
  return float(v.get<double>());
}

int32_t ContentNode::Integer(const std::string& key, int32_t min, int32_t max) const {
  const ContentNode m = Member(key);
  return m.m_Value ? IntegerOf(*m.m_Value, key, min, max) : min;
}

int32_t ContentNode::Count(const std::string& key, int32_t max) const { return Integer(key, 0, max); }

bool ContentNode::Flag(const std::string& key) const { return Member(key).AsFlag(); }

std::string ContentNode::Text(const std::string& key, size_t maxLength) const { return Member(key).AsText(maxLength); }

glm::vec4 ContentNode::Color(const std::string& key) const { return Member(key).AsColor(); }

template <int N>
void ContentNode::Numbers(const std::string& key, float min, float max, float* out) const {
  const ContentNode m = Member(key);
  for (int i = 0; i < N; ++i) out[i] = min;
  if (!m.m_Value) return;
  if (!m.m_Value->is_array() || m.m_Value->size() != size_t(N)) {
    Fail(key, "expected " + std::to_string(N) + " numbers" + Found(*m.m_Value));
    return;
  }
  for (int i = 0; i < N; ++i) out[i] = NumberOf((*m.m_Value)[size_t(i)], key, min, max);
}

glm::vec2 ContentNode::Vec2(const std::string& key, float min, float max) const {
  glm::vec2 v;
  Numbers<2>(key, min, max, &v.x);
  return v;
}

glm::vec3 ContentNode::Vec3(const std::string& key, float min, float max) const {
  glm::vec3 v;
  Numbers<3>(key, min, max, &v.x);
  return v;
}

glm::vec4 ContentNode::Vec4(const std::string& key, float min, float max) const {
  glm::vec4 v;
  Numbers<4>(key, min, max, &v.x);
  return v;
}

ContentNode ContentNode::Object(const std::string& key) const { return Member(key).AsObject(); }

std::vector<ContentNode> ContentNode::List(const std::string& key, size_t maxLength, size_t minLength) const {
  const ContentNode m = Member(key);
  return m.m_Value ? ListOf(*m.m_Value, key, maxLength, minLength) : std::vector<ContentNode>{};
}

float ContentNode::AsNumber(float min, float max) const { return m_Value ? NumberOf(*m_Value, "", min, max) : min; }

int32_t ContentNode::AsInteger(int32_t min, int32_t max) const {
  return m_Value ? IntegerOf(*m_Value, "", min, max) : min;
}

bool ContentNode::AsFlag() const {
  if (!m_Value) return false;
  if (!m_Value->is_boolean()) {
    Fail("", "expected true or false" + Found(*m_Value));
    return false;
  }
  return m_Value->get<bool>();
}

std::string ContentNode::AsText(size_t maxLength) const {
  if (!m_Value) return {};
  if (!m_Value->is_string()) {
    Fail("", "expected a text" + Found(*m_Value));
    return {};
  }
  const std::string& s = m_Value->get_ref<const std::string&>();
  if (s.size() > maxLength) {
    Fail("", "expected a text of at most " + std::to_string(maxLength) + " bytes, found " + std::to_string(s.size()));
    return {};
  }
  return s;
}

glm::vec4 ContentNode::AsColor() const {
  glm::vec4 c(0.f);
  if (!m_Value) return c;
  if (!m_Value->is_string() || !ParseHtmlColor(m_Value->get_ref<const std::string&>(), c))
    Fail("", "expected an HTML colour" + Found(*m_Value));
  return c;
}

std::vector<ContentNode> ContentNode::AsList(size_t maxLength, size_t minLength) const {
  return m_Value ? ListOf(*m_Value, "", maxLength, minLength) : std::vector<ContentNode>{};
}

ContentNode ContentNode::AsObject() const {
  if (!m_Value) return {};
  if (!m_Value->is_object()) {
    Fail("", "expected an object" + Found(*m_Value));
    return {};
  }
  return *this;
}

}  // namespace engine
