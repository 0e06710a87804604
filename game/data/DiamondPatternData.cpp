/*
 * Files the listed patterns in a map by amount and answers every look-up from that map, not from
 * the list. A changed list therefore takes effect when OnAfterLoad runs again.
 */
#include "game/data/DiamondPatternData.h"

#include <stdexcept>
#include <string>

#include "engine/core/Log.h"
#include "engine/core/Random.h"

namespace game {

const DiamondSpawnPattern& DiamondPatternData::Find(int32_t amount) const {
  const auto it = m_DiamondSpawnPatternData.find(amount);
  if (it == m_DiamondSpawnPatternData.end())
    throw std::out_of_range("DiamondPatternData: no pattern for amount " + std::to_string(amount));
  return it->second;
}

engine::ObjectTemplate* DiamondPatternData::GetDiamondPatternRandom(int32_t amount) const {
  if (amount <= 0) return nullptr;
  const auto& templates = Find(amount).DiamondTemplateList();
  if (templates.empty()) return nullptr;
  return templates[size_t(engine::Random::Between(0, int32_t(templates.size())))].Get();
}

const DiamondSpawnPattern* DiamondPatternData::GetDiamondPatternList(int32_t amount) const {
  if (amount <= 0) return nullptr;
  // Points into the map, so it must not be kept across a refiling.
  return &Find(amount);
}

void DiamondPatternData::OnAfterLoad() {
  engine::Log::Info(DESERIALIZED_LOG);
  // Without this, a second run would meet its own entries as duplicates.
  m_DiamondSpawnPatternData.clear();
  for (size_t p = 0; p < m_DiamondSpawnPatternList.size(); ++p) {
    const DiamondSpawnPattern& pattern = m_DiamondSpawnPatternList[p];
    // The position keeps unusable patterns apart: those at 0 and 2 get keys 0 and -2, which the
    // getters never look up.
    const int32_t key = pattern.SpawnAmount() >= 1 ? pattern.SpawnAmount() : -int32_t(p);
    if (!m_DiamondSpawnPatternData.emplace(key, pattern).second)
      throw std::invalid_argument("DiamondPatternData: amount " + std::to_string(key) + " is listed twice (pattern " +
                                  std::to_string(p) + ")");
  }
}

}  // namespace game
