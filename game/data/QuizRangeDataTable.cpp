#include "game/data/QuizRangeDataTable.h"

#include "engine/resources/Resources.h"
#include "game/data/DataTableParser.h"

namespace game {

void QuizRangeDataTable::OnStart() { StartRoutine(LoadTableCoroutine()); }

const QuizRangeData& QuizRangeDataTable::GetQuizRangeData(int32_t stageNum) const {
  return m_QuizRangeDatas.QuizRangeDataList.at(size_t(int64_t(stageNum) - 1));
}

engine::Routine QuizRangeDataTable::LoadTableCoroutine() {
  m_IsLoadCompleted = false;
  auto request = engine::Resources::ReadTextAsync(TABLE_PATH);
  while (!request->IsDone()) co_yield nullptr;
  auto parsed = DataTableParser::Parse<QuizRangeDatas>(*request);
  if (!parsed) co_return;
  m_QuizRangeDatas.QuizRangeDataList = std::move(parsed->QuizRangeDataList);
  m_IsLoadCompleted = true;
}

}  // namespace game
