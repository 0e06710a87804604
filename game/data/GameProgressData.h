#pragma once
// The shared progress record: the stage to play next, the diamonds collected
// over all play and the running number of the stage being played. One shared
// asset ("GameProgressData") that every user holds a reference to; the save
// file is read into it at every start of the game scene and written from it
// at the goal (SaveDataManager).
#include <cstdint>

#include "engine/core/Asset.h"

namespace game {

class GameProgressData : public engine::Asset {
 public:
  static constexpr const char* ASSET_NAME = "GameProgressData";

  int32_t StageNumber() const { return m_StageNumber; }
  void SetStageNumber(int32_t value) { m_StageNumber = value; }
  int32_t DiamondAmount() const { return m_DiamondAmount; }
  void SetDiamondAmount(int32_t value) { m_DiamondAmount = value; }
  int32_t TotalStageCount() const { return m_TotalStageCount; }
  void SetTotalStageCount(int32_t value) { m_TotalStageCount = value; }

 private:
  int32_t m_StageNumber = 1;
  int32_t m_DiamondAmount = 0;
  int32_t m_TotalStageCount = 1;
};

}  // namespace game
