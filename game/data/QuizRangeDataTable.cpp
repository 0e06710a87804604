#include "game/data/QuizRangeDataTable.h"

#include "game/data/DataTableParser.h"
#include "game/data/QuestionPack.h"

namespace game {

void QuizRangeDataTable::OnStart() { StartRoutine(LoadTableCoroutine()); }

const QuizRangeData& QuizRangeDataTable::GetQuizRangeData(int32_t stageNum) const {
  return m_QuizRangeDatas.QuizRangeDataList.at(size_t(int64_t(stageNum) - 1));
}

engine::Routine QuizRangeDataTable::LoadTableCoroutine() {
  m_IsLoadCompleted = false;
  return LoadTable<QuizRangeDatas>(TABLE_PATH, [this](QuizRangeDatas&& parsed) {
    // A question pack keeps the stages' gate and answer counts but draws from its own questions.
    if (QuestionPack::Current()) parsed = QuestionPack::Ranges(parsed);
    m_QuizRangeDatas.QuizRangeDataList = std::move(parsed.QuizRangeDataList);
    m_IsLoadCompleted = true;
  });
}

}  // namespace game
