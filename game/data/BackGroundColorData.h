#pragma once
// The colour sets of "DataTable/BackGroundColorTable": sky, building and fog
// colour in HTML notation, used by the stages in turn. Plain records; JSON keys
// are the field names, all required.
#include <cstdint>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace game {

struct BackGroundColorData {
  int32_t ID = 0;
  std::string Color;
  std::string BuildingColor;
  std::string FogColor;
};

struct BackGroundColorDatas {
  std::vector<BackGroundColorData> BackGroundColorDataList;
};

NLOHMANN_DEFINE_TYPE_NON_INTRUSIVE(BackGroundColorData, ID, Color, BuildingColor, FogColor)
NLOHMANN_DEFINE_TYPE_NON_INTRUSIVE(BackGroundColorDatas, BackGroundColorDataList)

}  // namespace game
