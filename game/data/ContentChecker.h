#pragma once
// Checks a content folder against every rule the game relies on without
// checking at run time: quiz range records for every reachable stage, enough
// sections, genres and difficulties present, a candidate for every section,
// enough answers and incorrect answers, every picture present, unique question
// identifiers, a diamond amount for every corridor section, a pattern for
// every amount of 1 or more, unique sound types and spawn amounts, a non-empty
// colour table with valid colours, a positive tile length, and tuning tables
// the game's own TuningLoader accepts (against the template names of the
// diamond group table, DiamondGroupTable.h, and the skin catalogue). Tables
// are read under the game's rules: regular files within the read cap, every
// JSON error reported with line and column, every field strictly typed
// (TableRecord.h). Each violation names the table, the
// record's position and the rule.
//
// A picture name must be a confined resource path ("picture-name-valid"); it
// counts as present when "<dir>/Graphics/<name>.png" exists or the picture
// manifest "<dir>/Graphics/pictures.json" lists it (the build renders it).
#include <functional>
#include <ostream>
#include <string>
#include <vector>

namespace game {

class ContentChecker {
 public:
  struct Violation {
    std::string Table;     // "DataTable/QuizRangeTable"
    std::string Position;  // "QuizRangeDataList[3].SectionDatas[1]"
    std::string Rule;      // "section-has-candidate"
    std::string Detail;
  };

  explicit ContentChecker(std::string dir);
  // Runs every check; the violations are kept in Violations().
  void Run();
  const std::vector<Violation>& Violations() const { return m_Violations; }
  // Keys a record carries that nothing reads, left out: the game plays, the
  // check warns (rule "unread-key") and passes.
  const std::vector<Violation>& Warnings() const { return m_Warnings; }
  // Stages, questions and pictures seen (for the summary line).
  int32_t StageCount() const { return m_StageCount; }
  int32_t QuestionCount() const { return m_QuestionCount; }

 private:
  struct Impl;
  void Add(std::string table, std::string position, std::string rule, std::string detail);

  std::string m_Dir;
  std::vector<Violation> m_Violations;
  std::vector<Violation> m_Warnings;
  int32_t m_StageCount = 0;
  int32_t m_QuestionCount = 0;
};

// The --check-content command: checks dir (the shipped content when empty),
// prints every violation and a summary to out, returns 0 when clean, 1 otherwise.
// extra (when set) checks the rest of the authored content in the same folder,
// printing its own problems; false counts as a failure.
using ExtraContentCheck = std::function<bool(const std::string& dir, std::ostream& out)>;
int RunContentCheck(const std::string& dir, std::ostream& out, const ExtraContentCheck& extra = {});

}  // namespace game
