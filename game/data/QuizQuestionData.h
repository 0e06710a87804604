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

#include "game/data/TableRecord.h"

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

QR_TABLE_RECORD(QuizQuestionData, ID, Genre, Difficult, Question, AnswerCount, CorrectAnswer, InCorrectAnswers)
QR_TABLE_RECORD(QuizQuestionDifficultDatas, QuizQuestionsDataList)
QR_TABLE_RECORD(QuizQuestionGenreDatas, QuizQuestionDifficultDatas)
QR_TABLE_RECORD(QuizQuestionClassifiedData, QuizQuestionGenreDatas)
QR_TABLE_RECORD(QuizQuestionDatas, QuizQuestionClassifiedDatas)

}  // namespace game
