#pragma once
// The quiz range table as stored in "DataTable/QuizRangeTable": per stage the
// number of gates, the genre weights and one section per gate. Element k of
// QuizRangeDataList describes stage k + 1 (StageName is informational). A
// section with Difficult >= 1 picks by drawn genre and that difficulty; one
// with Difficult <= 0 picks from the identifier range RangeStart..RangeEnd.
// Plain records; JSON keys are the field names, all required (TableRecord.h).
#include <cstdint>
#include <vector>

#include <utility>

#include "game/data/TableRecord.h"

namespace game {

struct SectionData {
  int32_t Difficult = 0;
  int32_t RangeStart = 0;
  int32_t RangeEnd = 0;
};

struct QuizRangeData {
  int32_t StageName = 0;
  std::vector<int32_t> GenreWeightList;
  int32_t QuestionCount = 0;
  std::vector<SectionData> SectionDatas;
};

struct QuizRangeDatas {
  std::vector<QuizRangeData> QuizRangeDataList;
};

// RangeStart and RangeEnd are read only where Difficult is 0: elsewhere a
// record may leave them out (the checker warns).
inline void ReadFields(const engine::ContentNode& node, SectionData& record) {
  record.Difficult = node.Integer("Difficult", 0, limits::MAX_DIFFICULTY);
  for (auto [key, field] : {std::pair{"RangeStart", &record.RangeStart}, std::pair{"RangeEnd", &record.RangeEnd}}) {
    if (record.Difficult >= 1 && !node.Has(key))
      node.Warn(key, "missing key (nothing reads it where Difficult is 1 or more)");
    else
      table::Field(node, key, *field);
  }
}
inline void ReadFields(const engine::ContentNode& node, QuizRangeData& record) {
  table::Field(node, "StageName", record.StageName);
  for (const engine::ContentNode& e : node.List("GenreWeightList", limits::MAX_GENRES))
    record.GenreWeightList.push_back(e.AsInteger(0, limits::MAX_GENRE_WEIGHT));
  record.QuestionCount = node.Integer("QuestionCount", 0, limits::MAX_GATES_PER_STAGE);
  for (const engine::ContentNode& e : node.List("SectionDatas", size_t(limits::MAX_GATES_PER_STAGE))) {
    SectionData section;
    table::Read(e, section);
    record.SectionDatas.push_back(section);
  }
}
QR_TABLE_RECORD(QuizRangeDatas, QuizRangeDataList)

}  // namespace game
