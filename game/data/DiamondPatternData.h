#pragma once
// The diamond group templates by number of diamonds: one shared asset
// ("DiamondPatternData"). The after-load step files each pattern under its
// amount (patterns with an amount below 1 under -position, never asked for).
// The stage builder asks GetDiamondPatternRandom for every corridor section.
// An amount of 1 or more without a pattern throws std::out_of_range
// ("DiamondPatternData: no pattern for amount N"); an amount listed twice
// throws while filing.
#include <cstdint>
#include <map>
#include <vector>

#include "engine/core/Asset.h"
#include "game/data/DiamondSpawnPattern.h"

namespace game {

class DiamondPatternData : public engine::Asset {
 public:
  static constexpr const char* ASSET_NAME = "DiamondPatternData";
  static constexpr const char* DESERIALIZED_LOG = "DiamondPatternData deserialized";

  const std::vector<DiamondSpawnPattern>& DiamondSpawnPatternList() const { return m_DiamondSpawnPatternList; }
  void SetDiamondSpawnPatternList(std::vector<DiamondSpawnPattern> v) { m_DiamondSpawnPatternList = std::move(v); }
  const std::map<int32_t, DiamondSpawnPattern>& DiamondSpawnPatternData() const { return m_DiamondSpawnPatternData; }
  void SetDiamondSpawnPatternData(std::map<int32_t, DiamondSpawnPattern> v) {
    m_DiamondSpawnPatternData = std::move(v);
  }

  // One template of the pattern for amount, chosen uniformly; nullptr for an
  // amount of 0 or less or a pattern without templates (no draw then).
  engine::ObjectTemplate* GetDiamondPatternRandom(int32_t amount) const;
  // The pattern for amount; nullptr for an amount of 0 or less.
  const DiamondSpawnPattern* GetDiamondPatternList(int32_t amount) const;
  void OnAfterLoad() override;

 private:
  const DiamondSpawnPattern& Find(int32_t amount) const;

  std::vector<DiamondSpawnPattern> m_DiamondSpawnPatternList;
  std::map<int32_t, DiamondSpawnPattern> m_DiamondSpawnPatternData;
};

}  // namespace game
