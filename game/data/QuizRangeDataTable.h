#pragma once
// Loader and look-up of the quiz range table. It sits on the GameInit object,
// starts reading "DataTable/QuizRangeTable" when it starts, and sets
// IsLoadCompleted once the table is installed; GameInit polls the flag before
// the quiz is built. A missing or malformed table is logged and the flag stays
// false. Look-ups go by position and do not clamp: a stage number outside
// 1..record count throws std::out_of_range.
#include <cstdint>

#include "engine/core/Component.h"
#include "game/data/QuizRangeData.h"

namespace game {

class QuizRangeDataTable : public engine::Component {
 public:
  ENGINE_COMPONENT(QuizRangeDataTable)
  static constexpr const char* TABLE_PATH = "DataTable/QuizRangeTable";

  void OnStart() override;

  bool IsLoadCompleted() const { return m_IsLoadCompleted; }
  void SetIsLoadCompleted(bool value) { m_IsLoadCompleted = value; }
  const QuizRangeDatas& QuizRangeDatas_() const { return m_QuizRangeDatas; }
  void SetQuizRangeDatas_(QuizRangeDatas value) { m_QuizRangeDatas = std::move(value); }

  // The record of stage stageNum (from 1), shared with the table.
  const QuizRangeData& GetQuizRangeData(int32_t stageNum) const;

  engine::Routine LoadTableCoroutine();

 private:
  QuizRangeDatas m_QuizRangeDatas;
  bool m_IsLoadCompleted = false;
};

}  // namespace game
