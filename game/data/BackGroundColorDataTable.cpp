/*
 * Turns the colour table into three parallel lists: starting the component runs the load routine,
 * whose callback takes over the parsed records, converts each into a sky, building and fog colour,
 * and so keeps one index per record across the lists.
 */
#include "game/data/BackGroundColorDataTable.h"

#include "engine/resources/HtmlColor.h"
#include "game/data/DataTableParser.h"

namespace game {

void BackGroundColorDataTable::OnStart() { StartRoutine(LoadTableCoroutine()); }

engine::Routine BackGroundColorDataTable::LoadTableCoroutine() {
  m_IsLoadCompleted = false;
  return LoadTable<game::BackGroundColorDatas>(TABLE_PATH, [this](game::BackGroundColorDatas&& parsed) {
    m_BackGroundColorDatas.BackGroundColorDataList = std::move(parsed.BackGroundColorDataList);
    SetColorDatas();
    // Raised last, so the lists are already filled when the flag turns true.
    m_IsLoadCompleted = true;
  });
}

void BackGroundColorDataTable::SetColorDatas() {
  for (const auto& record : m_BackGroundColorDatas.BackGroundColorDataList) {
    glm::vec4 color;
    engine::ParseHtmlColor(record.Color, color);
    m_BackGroundColorList.push_back(color);
    engine::ParseHtmlColor(record.BuildingColor, color);
    m_BuildingColorList.push_back(color);
    engine::ParseHtmlColor(record.FogColor, color);
    m_FogColorList.push_back(color);
  }
}

}  // namespace game
