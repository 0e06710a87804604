/*
 * Fills the question catalogue from its table, or from the pack in play, and answers look-ups by
 * group position or ID range with copied questions. OnStart begins the load, and the look-ups have
 * data only once it has completed.
 */
#include "game/data/QuizQuestionsDataTable.h"

#include "game/data/DataTableParser.h"
#include "game/data/QuestionPack.h"

namespace game {

void QuizQuestionsDataTable::OnStart() { StartRoutine(LoadTableCoroutine()); }

std::vector<QuizQuestionData> QuizQuestionsDataTable::GetQuizQuestionsDataFromGenreAndDifficult(
    int32_t genre, int32_t difficult) const {
  const auto& genres = m_QuizQuestionClassifiedDatas.QuizQuestionGenreDatas;
  // Caught before the casts, where -1 would become a huge index; at() throws the same exception
  // type for positions that are too large.
  if (genre < 0 || difficult < 0) throw std::out_of_range("QuizQuestionsDataTable: negative genre or difficulty");
  return genres.at(size_t(genre)).QuizQuestionDifficultDatas.at(size_t(difficult)).QuizQuestionsDataList;
}

std::vector<QuizQuestionData> QuizQuestionsDataTable::GetQuizQuestionsDataFromIDRange(int32_t startID,
                                                                                      int32_t endID) const {
  std::vector<QuizQuestionData> result;
  // A pack's catalogue repeats each question in three groups, so a matching ID then comes back
  // three times.
  for (const auto& genre : m_QuizQuestionClassifiedDatas.QuizQuestionGenreDatas)
    for (const auto& difficult : genre.QuizQuestionDifficultDatas)
      for (const auto& question : difficult.QuizQuestionsDataList)
        if (startID <= question.ID && question.ID <= endID) result.push_back(question);
  return result;
}

engine::Routine QuizQuestionsDataTable::LoadTableCoroutine() {
  // Cleared as soon as this is called, before the routine runs.
  m_IsLoadCompleted = false;

  return LoadTable<QuizQuestionDatas>(TABLE_PATH, [this](QuizQuestionDatas&& parsed) {
    // A question pack in play stands in for the shipped catalogue.
    if (const auto pack = QuestionPack::Current()) parsed = pack->Catalogue();
    m_QuizQuestionClassifiedDatas.QuizQuestionGenreDatas =
        std::move(parsed.QuizQuestionClassifiedDatas.QuizQuestionGenreDatas);
    // Set last, so whoever sees it true finds the catalogue already in place.
    m_IsLoadCompleted = true;
  });
}

}  // namespace game
