#pragma once
// Strict reading of the JSON tables into their plain records. A record type
// lists its fields once with QR_TABLE_RECORD(Type, Field, ...); reading then
// requires every field, an integer field takes only a JSON integer inside the
// field's range (no booleans, no fractions, no wrapping), a string field only
// a string and a list only an array. Any other value throws TableFieldError
// whose position names the record and the field the way a table author finds
// it ("QuizRangeDataList[3].QuestionCount"). Writing (to_json) is the plain
// JSON mapper's.
#include <cstdint>
#include <limits>
#include <stdexcept>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace game {

class TableFieldError : public std::runtime_error {
 public:
  TableFieldError(std::string position, const std::string& reason)
      : std::runtime_error(reason), m_Position(std::move(position)), m_Reason(reason) {}
  // "QuizRangeDataList[3].QuestionCount", or empty for the root itself.
  const std::string& Position() const { return m_Position; }
  const std::string& Reason() const { return m_Reason; }
  // "<position>: <reason>"
  std::string Describe() const { return (m_Position.empty() ? "" : m_Position + ": ") + m_Reason; }
  // The same error one level further out (segment is a key or "[i]").
  TableFieldError Within(const std::string& segment) const {
    const bool join = !m_Position.empty() && m_Position.front() != '[';
    return TableFieldError(segment + (join ? "." : "") + m_Position, m_Reason);
  }

 private:
  std::string m_Position;
  std::string m_Reason;
};

namespace table {

// A short quotation of a JSON value for messages.
std::string Quote(const nlohmann::json& value);
// An integer from lowest to highest, or TableFieldError.
int64_t ReadInteger(const nlohmann::json& value, int64_t lowest, int64_t highest);

inline void Read(const nlohmann::json& value, int32_t& out) {
  out = int32_t(ReadInteger(value, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max()));
}
void Read(const nlohmann::json& value, std::string& out);

template <class T>
concept Record = requires(const nlohmann::json& j, T& t) {
  ReadFields(j, t);
};

template <Record T>
void Read(const nlohmann::json& value, T& out) {
  if (!value.is_object()) throw TableFieldError("", "expected an object, found " + Quote(value));
  ReadFields(value, out);
}

template <class T>
void Read(const nlohmann::json& value, std::vector<T>& out) {
  if (!value.is_array()) throw TableFieldError("", "expected an array, found " + Quote(value));
  out.clear();
  out.reserve(value.size());
  for (size_t i = 0; i < value.size(); ++i) {
    T element{};
    try {
      Read(value[i], element);
    } catch (const TableFieldError& e) {
      throw e.Within("[" + std::to_string(i) + "]");
    }
    out.push_back(std::move(element));
  }
}

template <class T>
void Field(const nlohmann::json& object, const char* key, T& out) {
  const auto it = object.find(key);
  if (it == object.end()) throw TableFieldError(key, "missing field");
  try {
    Read(*it, out);
  } catch (const TableFieldError& e) {
    throw e.Within(key);
  }
}

// The whole root record of a table; throws TableFieldError.
template <class Root>
Root ReadRoot(const nlohmann::json& json) {
  Root root{};
  Read(json, root);
  return root;
}

}  // namespace table
}  // namespace game

#define QR_TABLE_READ_FIELD(field) ::game::table::Field(json, #field, record.field);
#define QR_TABLE_RECORD(Type, ...)                                                    \
  inline void ReadFields(const nlohmann::json& json, Type& record) {                  \
    NLOHMANN_JSON_EXPAND(NLOHMANN_JSON_PASTE(QR_TABLE_READ_FIELD, __VA_ARGS__))       \
  }                                                                                   \
  inline void to_json(nlohmann::json& nlohmann_json_j, const Type& nlohmann_json_t) { \
    NLOHMANN_JSON_EXPAND(NLOHMANN_JSON_PASTE(NLOHMANN_JSON_TO, __VA_ARGS__))          \
  }
