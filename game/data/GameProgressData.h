#pragma once
// The shared progress record: the stage to play next, the diamonds collected
// over all play and the running number of the stage being played. One shared
// asset ("GameProgressData") that every user holds a reference to; the save
// file is read into it at every start of the game scene and written from it
// at the goal (SaveDataManager).
//
// The counters never wrap: AddStageNumber, AddDiamondAmount and
// AddTotalStageCount stop at the top of the int range (2147483647) and at its
// bottom, so a diamond collected or a stage cleared at the limit leaves the
// count there instead of turning it negative. Use them for every count that grows.
#include <cstdint>
#include <limits>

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

  void AddStageNumber(int32_t amount) { m_StageNumber = SaturatingAdd(m_StageNumber, amount); }
  void AddDiamondAmount(int32_t amount) { m_DiamondAmount = SaturatingAdd(m_DiamondAmount, amount); }
  void AddTotalStageCount(int32_t amount) { m_TotalStageCount = SaturatingAdd(m_TotalStageCount, amount); }
  // value + amount, held to the int range.
  static int32_t SaturatingAdd(int32_t value, int32_t amount) {
    const int64_t sum = int64_t(value) + int64_t(amount);
    if (sum > std::numeric_limits<int32_t>::max()) return std::numeric_limits<int32_t>::max();
    if (sum < std::numeric_limits<int32_t>::min()) return std::numeric_limits<int32_t>::min();
    return int32_t(sum);
  }

 private:
  int32_t m_StageNumber = 1;
  int32_t m_DiamondAmount = 0;
  int32_t m_TotalStageCount = 1;
};

}  // namespace game
