#pragma once
// Loader of the colour sets ("DataTable/BackGroundColorTable"). Loads itself
// when it starts; after the records are installed it appends one parsed sky,
// building and fog colour per record to the three lists (a string that is not
// a colour gives transparent black). Consumers take entry
// (stage number - 1) % BackGorundColorList().size().
#include <vector>

#include <glm/vec4.hpp>

#include "engine/core/Component.h"
#include "game/data/BackGroundColorData.h"

namespace game {

class BackGroundColorDataTable : public engine::Component {
 public:
  ENGINE_COMPONENT(BackGroundColorDataTable)
  static constexpr const char* TABLE_PATH = "DataTable/BackGroundColorTable";

  void OnStart() override;

  const std::vector<glm::vec4>& BackGorundColorList() const { return m_BackGroundColorList; }
  void SetBackGorundColorList(std::vector<glm::vec4> value) { m_BackGroundColorList = std::move(value); }
  const std::vector<glm::vec4>& BuildingColorList() const { return m_BuildingColorList; }
  void SetBuildingColorList(std::vector<glm::vec4> value) { m_BuildingColorList = std::move(value); }
  const std::vector<glm::vec4>& FogColorList() const { return m_FogColorList; }
  void SetFogColorList(std::vector<glm::vec4> value) { m_FogColorList = std::move(value); }
  const game::BackGroundColorDatas& BackGroundColorDatas() const { return m_BackGroundColorDatas; }
  void SetBackGroundColorDatas(game::BackGroundColorDatas value) { m_BackGroundColorDatas = std::move(value); }
  bool IsLoadCompleted() const { return m_IsLoadCompleted; }
  void SetIsLoadCompleted(bool value) { m_IsLoadCompleted = value; }

  engine::Routine LoadTableCoroutine();
  void SetColorDatas();

 private:
  std::vector<glm::vec4> m_BackGroundColorList;
  std::vector<glm::vec4> m_BuildingColorList;
  std::vector<glm::vec4> m_FogColorList;
  game::BackGroundColorDatas m_BackGroundColorDatas;
  bool m_IsLoadCompleted = false;
};

}  // namespace game
