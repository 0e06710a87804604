#pragma once
// The question catalogue as stored in "DataTable/QuizQuestionsTable": one
// question (QuizQuestionData) and the three levels that group the questions by
// genre and difficulty. Plain records; the JSON keys are the field names, and
// every key must be present when a catalogue is read. A question's genre and
// difficulty for selection are the positions of the groups that hold it, not
// its own Genre/Difficult fields.
#include <cstdint>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace game {

struct QuizQuestionData {
  int32_t ID = 0;
  int32_t Genre = 0;
  int32_t Difficult = 0;
  std::string Question;
  int32_t AnswerCount = 0;
  std::string CorrectAnswer;
  std::vector<std::string> InCorrectAnswers;
};

struct QuizQuestionDifficultDatas {
  std::vector<QuizQuestionData> QuizQuestionsDataList;
};

struct QuizQuestionGenreDatas {
  std::vector<game::QuizQuestionDifficultDatas> QuizQuestionDifficultDatas;
};

struct QuizQuestionClassifiedData {
  std::vector<game::QuizQuestionGenreDatas> QuizQuestionGenreDatas;
};

struct QuizQuestionDatas {
  QuizQuestionClassifiedData QuizQuestionClassifiedDatas;
};

NLOHMANN_DEFINE_TYPE_NON_INTRUSIVE(QuizQuestionData, ID, Genre, Difficult, Question, AnswerCount, CorrectAnswer,
                                   InCorrectAnswers)
NLOHMANN_DEFINE_TYPE_NON_INTRUSIVE(QuizQuestionDifficultDatas, QuizQuestionsDataList)
NLOHMANN_DEFINE_TYPE_NON_INTRUSIVE(QuizQuestionGenreDatas, QuizQuestionDifficultDatas)
NLOHMANN_DEFINE_TYPE_NON_INTRUSIVE(QuizQuestionClassifiedData, QuizQuestionGenreDatas)
NLOHMANN_DEFINE_TYPE_NON_INTRUSIVE(QuizQuestionDatas, QuizQuestionClassifiedDatas)

}  // namespace game
