#pragma once
// The colour sets of "DataTable/BackGroundColorTable": sky, building and fog
// colour in HTML notation, used by the stages in turn. Plain records; JSON keys
// are the field names, all required but ID, which nothing reads (a record
// without it is played, and the checker warns).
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

inline void ReadFields(const engine::ContentNode& node, BackGroundColorData& record) {
  if (node.Has("ID"))
    table::Field(node, "ID", record.ID);
  else
    node.Warn("ID", "missing key (nothing reads it)");
  // A text that is no colour plays as transparent black; the checker refuses it.
  table::Field(node, "Color", record.Color);
  table::Field(node, "BuildingColor", record.BuildingColor);
  table::Field(node, "FogColor", record.FogColor);
}
inline void ReadFields(const engine::ContentNode& node, BackGroundColorDatas& record) {
  for (const engine::ContentNode& e : node.List("BackGroundColorDataList", limits::MAX_COLOR_SETS, 1)) {
    BackGroundColorData data;
    table::Read(e, data);
    record.BackGroundColorDataList.push_back(std::move(data));
  }
}

}  // namespace game
