/*
 * Loads the diamond amounts at start and looks them up by position.
 */
#include "game/data/DiamondTable.h"

#include "game/data/DataTableParser.h"

namespace game {

void DiamondTable::OnStart() { StartRoutine(LoadTableCoroutine()); }

int32_t DiamondTable::GetDiamondAmount(int32_t stageNum, int32_t section) const {
  if (section < 0) throw std::out_of_range("DiamondTable: negative section");
  // Widening first keeps the subtraction from overflowing; stage 0 becomes a huge index, which
  // at() refuses.
  return m_DiamondDatas.DiamondDataList.at(size_t(int64_t(stageNum) - 1)).DiamondAmountList.at(size_t(section));
}

engine::Routine DiamondTable::LoadTableCoroutine() {
  m_IsLoadCompleted = false;
  return LoadTable<game::DiamondDatas>(TABLE_PATH, [this](game::DiamondDatas&& parsed) {
    // Skipped on a fault: the flag stays false and the earlier records remain.
    m_DiamondDatas.DiamondDataList = std::move(parsed.DiamondDataList);
    m_IsLoadCompleted = true;
  });
}

}  // namespace game
