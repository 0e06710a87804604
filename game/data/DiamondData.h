#pragma once
// The diamond amounts of "DataTable/DiamondTable": element k of DiamondDataList
// is stage k + 1 (StageNumber is informational); DiamondAmountList holds the
// diamonds of each corridor section (five floor tiles), 0 or -1 for none.
// Plain records; JSON keys are the field names, all required (TableRecord.h).
#include <cstdint>
#include <vector>

#include "game/data/TableRecord.h"

namespace game {

struct DiamondData {
  int32_t StageNumber = 0;
  std::vector<int32_t> DiamondAmountList;
};

struct DiamondDatas {
  std::vector<DiamondData> DiamondDataList;
};

inline void ReadFields(const engine::ContentNode& node, DiamondData& record) {
  table::Field(node, "StageNumber", record.StageNumber);
  for (const engine::ContentNode& e : node.List("DiamondAmountList", limits::MAX_DIAMOND_SECTIONS))
    record.DiamondAmountList.push_back(e.AsInteger(-1, limits::MAX_DIAMONDS_PER_SECTION));
}
QR_TABLE_RECORD(DiamondDatas, DiamondDataList)

}  // namespace game
