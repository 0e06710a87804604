#pragma once
// A question pack: questions anyone can write, as a UTF-8 CSV file with the
// header "question,correct,wrong1,wrong2,wrong3" (RFC 4180 quoting; wrong2
// and wrong3 may be empty; one question a line, 1 to MAX_QUESTIONS of them).
// A pack becomes its own set of stages: the shipped range table's gate counts
// and answer counts per stage still apply, drawing from the pack's questions
// (a question with fewer wrong answers than its gate asks for gets as many
// answers as it has). Its texts become pictures drawn by the game.
//
// Parse checks everything the game relies on and names each bad line; a pack
// with any problem is refused whole. The pack in play (SetCurrent) replaces the
// shipped questions when the question tables load, and its progress is kept
// in a file of its own beside the save (ProgressFileName), and so are its
// stage records (RecordsFileName), so the shipped game's progress and records
// never change while a pack plays.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "game/data/QuizQuestionData.h"
#include "game/data/QuizRangeData.h"

namespace game {

class QuestionPack {
 public:
  static constexpr int32_t MAX_QUESTIONS = 2000;
  // A pack file larger than this is refused unread (2,000 lines of five long texts fit well).
  static constexpr size_t MAX_BYTES = 4 * 1024 * 1024;
  static constexpr const char* HEADER = "question,correct,wrong1,wrong2,wrong3";
  static constexpr const char* FOLDER = "packs";  // in the data folder
  // Where the start screen remembers its choice of questions, beside the
  // packs' own files; a pack whose progress would be this file is refused.
  static constexpr const char* CHOICE_FILE = "pack-choice.json";
  // The picture names the pack's texts are drawn under ("Graphics/<prefix>...").
  static constexpr const char* PICTURE_PREFIX = "pack/";

  struct Question {
    int32_t Line = 0;  // in the file, from 1 (the header)
    std::string Text, Correct;
    std::vector<std::string> Wrong;  // 1 to 3
  };
  struct Problem {
    int32_t Line = 0;  // 0: the whole file
    std::string Reason;
  };

  // Checks and reads a pack's bytes; name is what it is called (the file's
  // stem). Problems, in line order, go to problems; the pack is valid only
  // when there are none.
  static QuestionPack Parse(const std::string& name, const std::string& bytes, std::vector<Problem>& problems);
  // Reads and parses a file (missing, unreadable or too large is a problem of line 0).
  static QuestionPack ReadFile(const std::string& path, std::vector<Problem>& problems);
  // The packs installed in <data dir>/packs/ (*.csv), sorted by file name.
  static std::vector<std::string> InstalledFiles();

  const std::string& Name() const { return m_Name; }
  const std::vector<Question>& Questions() const { return m_Questions; }

  // The question catalogue of the pack: one genre whose difficulty group g
  // (1 to 3) holds every question with min(g + 1, its answers) answers; group
  // 0 stays empty. IDs are the questions' lines.
  QuizQuestionDatas Catalogue() const;
  // The shipped range table made to draw from Catalogue(): one genre, and
  // every section by difficulty (an identifier-range section asks two answers).
  static QuizRangeDatas Ranges(const QuizRangeDatas& shipped);
  // Adds the pictures of every text to the resources' drawn pictures.
  void AddPictures() const;

  // The pack in play (null: the shipped questions).
  static std::shared_ptr<const QuestionPack> Current();
  static void SetCurrent(std::shared_ptr<const QuestionPack> pack);
  // The progress file of the pack in play, or the save file's name without one.
  static std::string ProgressFileName();
  // The stage records' file of the pack in play, beside its progress, or the
  // shipped game's records file without one.
  static std::string RecordsFileName(const std::string& shipped);

 private:
  std::string m_Name;
  std::vector<Question> m_Questions;
};

}  // namespace game
