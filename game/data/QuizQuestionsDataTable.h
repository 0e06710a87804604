#pragma once
// Loader and look-ups of the question catalogue ("DataTable/QuizQuestionsTable").
// Loads itself when it starts, like QuizRangeDataTable. The look-ups return new
// lists (the caller's to change) holding copies of the table's questions;
// genre and difficulty are group positions from 0, and a position outside the
// catalogue throws std::out_of_range.
#include <cstdint>
#include <vector>

#include "engine/core/Component.h"
#include "game/data/QuizQuestionData.h"

namespace game {

class QuizQuestionsDataTable : public engine::Component {
 public:
  ENGINE_COMPONENT(QuizQuestionsDataTable)
  static constexpr const char* TABLE_PATH = "DataTable/QuizQuestionsTable";

  void OnStart() override;

  bool IsLoadCompleted() const { return m_IsLoadCompleted; }
  void SetIsLoadCompleted(bool value) { m_IsLoadCompleted = value; }
  const QuizQuestionClassifiedData& QuizQuestionClassifiedDatas() const { return m_QuizQuestionClassifiedDatas; }
  void SetQuizQuestionClassifiedDatas(QuizQuestionClassifiedData value) {
    m_QuizQuestionClassifiedDatas = std::move(value);
  }

  std::vector<QuizQuestionData> GetQuizQuestionsDataFromGenreAndDifficult(int32_t genre, int32_t difficult) const;
  // Every question with startID <= ID <= endID, genre by genre, difficulty by
  // difficulty, in file order; empty when startID > endID.
  std::vector<QuizQuestionData> GetQuizQuestionsDataFromIDRange(int32_t startID, int32_t endID) const;

  engine::Routine LoadTableCoroutine();

 private:
  QuizQuestionClassifiedData m_QuizQuestionClassifiedDatas;
  bool m_IsLoadCompleted = false;
};

}  // namespace game
