#pragma once
// Reading the JSON data tables into their plain records through the content
// reader (engine/resources/ContentReader.h). A record type lists its fields
// once with QR_TABLE_RECORD(Type, Field, ...), or writes its own
// ReadFields(const engine::ContentNode&, Type&) when its fields carry bounds
// (the limits of ContentLimits.h). Reading requires every field; an integer
// field takes only a JSON integer inside its range (no booleans, no
// fractions, no wrapping), a text field only a text, a list only an array of
// at most MAX_TABLE_LIST elements. Anything else is a problem naming the file,
// the record and the field the way a table author finds it
// ("DataTable/QuizRangeTable.json: QuizRangeDataList[3].QuestionCount: ...").
#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include "engine/resources/ContentReader.h"
#include "game/data/ContentLimits.h"

namespace game::table {

inline void Read(const engine::ContentNode& value, int32_t& out) {
  out = value.AsInteger(std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max());
}
inline void Read(const engine::ContentNode& value, std::string& out) { out = value.AsText(); }

template <class T>
concept Record = requires(const engine::ContentNode& n, T& t) {
  ReadFields(n, t);
};

template <Record T>
void Read(const engine::ContentNode& value, T& out) {
  const engine::ContentNode object = value.AsObject();
  if (!object.IsEmpty()) ReadFields(object, out);
}

template <class T>
void Read(const engine::ContentNode& value, std::vector<T>& out) {
  out.clear();
  const std::vector<engine::ContentNode> list = value.AsList(limits::MAX_TABLE_LIST);
  out.reserve(list.size());
  for (const engine::ContentNode& e : list) {
    T element{};
    Read(e, element);
    out.push_back(std::move(element));
  }
}

template <class T>
void Field(const engine::ContentNode& object, const char* key, T& out) {
  Read(object.Member(key), out);
}

// The whole root record of a file (throws engine::ContentError in the game's
// mode; collects in the checker's).
template <class Root>
Root ReadRoot(const engine::ContentFile& file) {
  Root root{};
  if (file.IsParsed()) Read(file.Root(), root);
  return root;
}

}  // namespace game::table

#define QR_TABLE_EXPAND(x) x
#define QR_TABLE_FIELDS_1(f) ::game::table::Field(node, #f, record.f);
#define QR_TABLE_FIELDS_2(f, ...) QR_TABLE_FIELDS_1(f) QR_TABLE_EXPAND(QR_TABLE_FIELDS_1(__VA_ARGS__))
#define QR_TABLE_FIELDS_3(f, ...) QR_TABLE_FIELDS_1(f) QR_TABLE_EXPAND(QR_TABLE_FIELDS_2(__VA_ARGS__))
#define QR_TABLE_FIELDS_4(f, ...) QR_TABLE_FIELDS_1(f) QR_TABLE_EXPAND(QR_TABLE_FIELDS_3(__VA_ARGS__))
#define QR_TABLE_FIELDS_5(f, ...) QR_TABLE_FIELDS_1(f) QR_TABLE_EXPAND(QR_TABLE_FIELDS_4(__VA_ARGS__))
#define QR_TABLE_FIELDS_6(f, ...) QR_TABLE_FIELDS_1(f) QR_TABLE_EXPAND(QR_TABLE_FIELDS_5(__VA_ARGS__))
#define QR_TABLE_FIELDS_7(f, ...) QR_TABLE_FIELDS_1(f) QR_TABLE_EXPAND(QR_TABLE_FIELDS_6(__VA_ARGS__))
#define QR_TABLE_FIELDS_8(f, ...) QR_TABLE_FIELDS_1(f) QR_TABLE_EXPAND(QR_TABLE_FIELDS_7(__VA_ARGS__))
#define QR_TABLE_PICK(_1, _2, _3, _4, _5, _6, _7, _8, name, ...) name
#define QR_TABLE_FIELDS(...)                                                                                \
  QR_TABLE_EXPAND(QR_TABLE_PICK(__VA_ARGS__, QR_TABLE_FIELDS_8, QR_TABLE_FIELDS_7, QR_TABLE_FIELDS_6,       \
                                QR_TABLE_FIELDS_5, QR_TABLE_FIELDS_4, QR_TABLE_FIELDS_3, QR_TABLE_FIELDS_2, \
                                QR_TABLE_FIELDS_1)(__VA_ARGS__))
#define QR_TABLE_RECORD(Type, ...) \
  inline void ReadFields(const engine::ContentNode& node, Type& record) { QR_TABLE_FIELDS(__VA_ARGS__) }
