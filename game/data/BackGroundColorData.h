#pragma once
// The colour sets of "DataTable/BackGroundColorTable": sky, building and fog
// colour in HTML notation, used by the stages in turn. Plain records; JSON keys
// are the field names, all required.
#include <cstdint>
#include <string>
#include <vector>

#include "game/data/TableRecord.h"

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

QR_TABLE_RECORD(BackGroundColorData, ID, Color, BuildingColor, FogColor)
QR_TABLE_RECORD(BackGroundColorDatas, BackGroundColorDataList)

}  // namespace game
