#pragma once
// The quiz range table as stored in "DataTable/QuizRangeTable": per stage the
// number of gates, the genre weights and one section per gate. Element k of
// QuizRangeDataList describes stage k + 1 (StageName is informational). A
// section with Difficult >= 1 picks by drawn genre and that difficulty; one
// with Difficult <= 0 picks from the identifier range RangeStart..RangeEnd.
// Plain records; JSON keys are the field names, all required (TableRecord.h).
#include <cstdint>
#include <vector>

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

QR_TABLE_RECORD(SectionData, Difficult, RangeStart, RangeEnd)
QR_TABLE_RECORD(QuizRangeData, StageName, GenreWeightList, QuestionCount, SectionDatas)
QR_TABLE_RECORD(QuizRangeDatas, QuizRangeDataList)

}  // namespace game
