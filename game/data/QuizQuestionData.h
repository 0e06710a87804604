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

inline void ReadFields(const engine::ContentNode& node, QuizQuestionData& record) {
  table::Field(node, "ID", record.ID);
  table::Field(node, "Genre", record.Genre);
  record.Difficult = node.Integer("Difficult", 0, limits::MAX_DIFFICULTY);
  table::Field(node, "Question", record.Question);
  record.AnswerCount = node.Integer("AnswerCount", limits::MIN_ANSWER_COUNT, limits::MAX_ANSWER_COUNT);
  table::Field(node, "CorrectAnswer", record.CorrectAnswer);
  for (const engine::ContentNode& e : node.List("InCorrectAnswers", limits::MAX_INCORRECT_ANSWERS))
    record.InCorrectAnswers.push_back(e.AsText());
}
QR_TABLE_RECORD(QuizQuestionDifficultDatas, QuizQuestionsDataList)
inline void ReadFields(const engine::ContentNode& node, QuizQuestionGenreDatas& record) {
  for (const engine::ContentNode& e : node.List("QuizQuestionDifficultDatas", size_t(limits::MAX_DIFFICULTY) + 1)) {
    game::QuizQuestionDifficultDatas group;
    table::Read(e, group);
    record.QuizQuestionDifficultDatas.push_back(std::move(group));
  }
}
inline void ReadFields(const engine::ContentNode& node, QuizQuestionClassifiedData& record) {
  for (const engine::ContentNode& e : node.List("QuizQuestionGenreDatas", limits::MAX_GENRES)) {
    game::QuizQuestionGenreDatas genre;
    table::Read(e, genre);
    record.QuizQuestionGenreDatas.push_back(std::move(genre));
  }
}
QR_TABLE_RECORD(QuizQuestionDatas, QuizQuestionClassifiedDatas)

}  // namespace game
