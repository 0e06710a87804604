#include "game/data/DiamondTable.h"

#include "engine/resources/Resources.h"
#include "game/data/DataTableParser.h"

namespace game {

void DiamondTable::OnStart() { StartRoutine(LoadTableCoroutine()); }

int32_t DiamondTable::GetDiamondAmount(int32_t stageNum, int32_t section) const {
  if (section < 0) throw std::out_of_range("DiamondTable: negative section");
  return m_DiamondDatas.DiamondDataList.at(size_t(int64_t(stageNum) - 1)).DiamondAmountList.at(size_t(section));
}

engine::Routine DiamondTable::LoadTableCoroutine() {
  m_IsLoadCompleted = false;
  auto request = engine::Resources::ReadTextAsync(TABLE_PATH);
  while (!request->IsDone()) co_yield nullptr;
  auto parsed = DataTableParser::Parse<game::DiamondDatas>(*request);
  if (!parsed) co_return;
  m_DiamondDatas.DiamondDataList = std::move(parsed->DiamondDataList);
  m_IsLoadCompleted = true;
}

}  // namespace game
