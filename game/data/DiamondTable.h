#pragma once
// Loader and look-up of the diamond amounts per corridor section
// ("DataTable/DiamondTable"). Loads itself when it starts. GetDiamondAmount
// goes by position and does not clamp (std::out_of_range outside the table).
#include <cstdint>

#include "engine/core/Component.h"
#include "game/data/DiamondData.h"

namespace game {

class DiamondTable : public engine::Component {
 public:
  ENGINE_COMPONENT(DiamondTable)
  static constexpr const char* TABLE_PATH = "DataTable/DiamondTable";

  void OnStart() override;

  const game::DiamondDatas& DiamondDatas() const { return m_DiamondDatas; }
  void SetDiamondDatas(game::DiamondDatas value) { m_DiamondDatas = std::move(value); }
  bool IsLoadCompleted() const { return m_IsLoadCompleted; }
  void SetIsLoadCompleted(bool value) { m_IsLoadCompleted = value; }

  // Diamonds of section (from 0) of stage stageNum (from 1).
  int32_t GetDiamondAmount(int32_t stageNum, int32_t section) const;

  engine::Routine LoadTableCoroutine();

 private:
  game::DiamondDatas m_DiamondDatas;
  bool m_IsLoadCompleted = false;
};

}  // namespace game
