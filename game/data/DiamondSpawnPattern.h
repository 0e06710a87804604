#pragma once
// One diamond pattern inside DiamondPatternData: interchangeable object
// templates of a group of SpawnAmount diamonds each.
#include <cstdint>
#include <vector>

#include "engine/core/Object.h"
#include "engine/core/ObjectTemplate.h"

namespace game {

class DiamondSpawnPattern {
 public:
  const std::vector<engine::Ref<engine::ObjectTemplate>>& DiamondTemplateList() const { return m_DiamondTemplateList; }
  void SetDiamondTemplateList(std::vector<engine::Ref<engine::ObjectTemplate>> v) {
    m_DiamondTemplateList = std::move(v);
  }
  int32_t SpawnAmount() const { return m_SpawnAmount; }
  void SetSpawnAmount(int32_t v) { m_SpawnAmount = v; }

 private:
  std::vector<engine::Ref<engine::ObjectTemplate>> m_DiamondTemplateList;
  int32_t m_SpawnAmount = -1;
};

}  // namespace game
