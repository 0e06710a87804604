#include "game/data/QuizRangeDataTable.h"

#include "game/data/DataTableParser.h"

namespace game {

void QuizRangeDataTable::OnStart() { StartRoutine(LoadTableCoroutine()); }

const QuizRangeData& QuizRangeDataTable::GetQuizRangeData(int32_t stageNum) const {
  return m_QuizRangeDatas.QuizRangeDataList.at(size_t(int64_t(stageNum) - 1));
}

engine::Routine QuizRangeDataTable::LoadTableCoroutine() {
  m_IsLoadCompleted = false;
  return LoadTable<QuizRangeDatas>(TABLE_PATH, [this](QuizRangeDatas&& parsed) {
    m_QuizRangeDatas.QuizRangeDataList = std::move(parsed.QuizRangeDataList);
    m_IsLoadCompleted = true;
  });
}

}  // namespace game
