#pragma once
// The diamond amounts of "DataTable/DiamondTable": element k of DiamondDataList
// is stage k + 1 (StageNumber is informational); DiamondAmountList holds the
// diamonds of each corridor section (five floor tiles), 0 or less for none.
// Plain records; JSON keys are the field names, all required.
#include <cstdint>
#include <vector>

#include <nlohmann/json.hpp>

namespace game {

struct DiamondData {
  int32_t StageNumber = 0;
  std::vector<int32_t> DiamondAmountList;
};

struct DiamondDatas {
  std::vector<DiamondData> DiamondDataList;
};

NLOHMANN_DEFINE_TYPE_NON_INTRUSIVE(DiamondData, StageNumber, DiamondAmountList)
NLOHMANN_DEFINE_TYPE_NON_INTRUSIVE(DiamondDatas, DiamondDataList)

}  // namespace game
