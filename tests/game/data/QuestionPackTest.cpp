// Question packs: the CSV reader (quoting, line ends, a byte order mark),
// every refusal naming its line, and bytes that are not a pack at all.
#include <gtest/gtest.h>

#include <random>
#include <set>

#include "engine/resources/Resources.h"
#include "game/data/QuestionPack.h"

using game::QuestionPack;

namespace {
const std::string HEAD = "question,correct,wrong1,wrong2,wrong3\n";

QuestionPack Parse(const std::string& text, std::vector<QuestionPack::Problem>& problems) {
  return QuestionPack::Parse("test", text, problems);
}
}  // namespace

TEST(QuestionPack, ReadsQuotedFieldsLineEndsAndAByteOrderMark) {
  const std::string text = "\xEF\xBB\xBF" + std::string("Question,Correct,Wrong1,Wrong2,Wrong3\r\n") +
                           "\"Commas, \"\"quotes\"\" and\na line break?\",yes, no ,,\r\n"
                           "\n"
                           "Which is a prime?,7,8,9,\"10\"\n"
                           "Ça va ?,Oui,Non,,";
  std::vector<QuestionPack::Problem> problems;
  const QuestionPack pack = Parse(text, problems);
  ASSERT_TRUE(problems.empty()) << problems[0].Line << ": " << problems[0].Reason;
  ASSERT_EQ(pack.Questions().size(), 3u);
  const auto& q = pack.Questions();
  EXPECT_EQ(q[0].Text, "Commas, \"quotes\" and\na line break?");
  EXPECT_EQ(q[0].Correct, "yes");
  // The spaces around " no " are cut off and the two empty columns after it are dropped, so one
  // wrong answer is left.
  EXPECT_EQ(q[0].Wrong, std::vector<std::string>{"no"});
  EXPECT_EQ(q[1].Line, 5) << "lines count from the header, a quoted line break included";
  EXPECT_EQ(q[1].Wrong, (std::vector<std::string>{"8", "9", "10"}));
  EXPECT_EQ(q[2].Text, "Ça va ?");

  // Gates keep the stage's answer count where the question has enough answers.
  const auto catalogue = pack.Catalogue().QuizQuestionClassifiedDatas.QuizQuestionGenreDatas;
  ASSERT_EQ(catalogue.size(), 1u);
  const auto& groups = catalogue[0].QuizQuestionDifficultDatas;
  // The prime question offers 7 plus three wrong answers, so the group at index 3 gives it four
  // and the group at index 2 holds it to three.
  EXPECT_EQ(groups[3].QuizQuestionsDataList[1].AnswerCount, 4);
  EXPECT_EQ(groups[3].QuizQuestionsDataList[0].AnswerCount, 2) << "one wrong answer: a gate of two";
  EXPECT_EQ(groups[2].QuizQuestionsDataList[1].AnswerCount, 3);
}

TEST(QuestionPack, EachBadLineIsNamedAndThePackRefused) {
  const std::string longText(400, 'x');
  struct Case {
    std::string Text;
    int32_t Line;
    std::string Reason;
  };
  // The loop runs one past MAX_QUESTIONS. Question i stands on line i + 2, below the header, so
  // the first one too many is reported at MAX_QUESTIONS + 2.
  std::string tooMany = HEAD;
  for (int i = 0; i <= QuestionPack::MAX_QUESTIONS; ++i) tooMany += "Question " + std::to_string(i) + "?,a,b,,\n";
  const Case cases[] = {
      {HEAD + "Q?,a,b,c\n", 2, "4 columns"},
      {HEAD + "Q?,a,b,c,d,e\n", 2, "6 columns"},
      {HEAD + " ,a,b,,\n", 2, "the question is empty"},
      {HEAD + "Q?,,b,,\n", 2, "the correct answer is empty"},
      {HEAD + "Q?,a,,b,\n", 2, "wrong1 is empty"},
      {HEAD + "Q?,a,b,A,\n", 2, "the answer \"A\" is there twice"},
      {HEAD + "Q?,a,b,c,c\n", 2, "the answer \"c\" is there twice"},
      {HEAD + longText + "?,a,b,,\n", 2, "the question is too long to draw legibly"},
      {HEAD + "Q?,a," + longText + ",,\n", 2, "is too long to draw legibly"},
      {HEAD + "Q?,a,b,,\nR?,\xC3\x28,b,,\n", 3, "not UTF-8"},
      {HEAD + "Q?,a,\xED\xA0\x80,,\n", 2, "not UTF-8"},  // a surrogate
      {tooMany, QuestionPack::MAX_QUESTIONS + 2, "more than 2000 questions"},
      {HEAD + "Q?,a,b,,\n\"R?,a,b,,\n", 3, "never closed"},
      {HEAD + "Q\"?,a,b,,\n", 2, "a quote inside an unquoted field"},
      {HEAD + "\"Q\"x,a,b,,\n", 2, "text after a closing quote"},
      {HEAD + "Same?,a,b,,\nsame?,c,d,,\n", 3, "the same question as line 2"},
      {"question,answer\nQ?,a,b,,\n", 1, "the first line must be the header"},
      {HEAD, 0, "no questions"},
      {"", 0, "the file is empty"},
      {std::string(QuestionPack::MAX_BYTES + 1, 'x'), 0, "larger than"},
  };
  for (const Case& c : cases) {
    std::vector<QuestionPack::Problem> problems;
    const QuestionPack pack = Parse(c.Text, problems);
    const std::string what = c.Reason + " (line " + std::to_string(c.Line) + ")";
    ASSERT_FALSE(problems.empty()) << what;
    EXPECT_TRUE(pack.Questions().empty()) << what << ": a pack with a problem is refused whole";
    bool found = false;
    for (const auto& p : problems) found = found || (p.Line == c.Line && p.Reason.find(c.Reason) != std::string::npos);
    EXPECT_TRUE(found) << what << ": got line " << problems[0].Line << ": " << problems[0].Reason;
  }
}

TEST(QuestionPack, BytesThatAreNoPackNeverCrashOrHang) {
  const std::string good = HEAD + "\"A, b\",c,d,e,f\nG?,h,i,,\n";
  // The fixed seed repeats the same 400 texts on each run, so a failing round can be looked at
  // again.
  std::mt19937 random(5);
  for (int round = 0; round < 400; ++round) {
    std::string text = good;
    for (int k = 0; k < 4; ++k) {
      const size_t at = random() % text.size();
      // These bytes steer the reader: quotes, separators, line ends, a NUL, and two bytes that
      // break UTF-8 where they land. Writing over existing bytes keeps the length unchanged.
      const char bytes[] = {'"', ',', '\n', '\r', '\0', char(0xC3), char(0xFF), 'x'};
      text[at] = bytes[random() % sizeof(bytes)];
    }
    std::vector<QuestionPack::Problem> problems;
    const QuestionPack pack = Parse(text, problems);
    EXPECT_TRUE(problems.empty() || pack.Questions().empty());
    // The good text has three line ends and a round can add at most four more, so no line number
    // can pass 8.
    for (const auto& p : problems) EXPECT_LE(p.Line, 8) << p.Reason;
  }
}

TEST(QuestionPack, EveryPackKeepsItsProgressAndRecordsInFilesOfItsOwn) {
  // "x-records" is the name whose progress would share a file with the records of "x" if the two were cut alike.
  std::set<std::string> files = {game::QuestionPack::ProgressFileName(),
                                 game::QuestionPack::RecordsFileName("records.json")};
  for (const char* name : {"x", "x-records", "records", "x.records"}) {
    std::vector<game::QuestionPack::Problem> problems;
    game::QuestionPack::SetCurrent(std::make_shared<game::QuestionPack>(
        game::QuestionPack::Parse(name, "question,correct,wrong1,wrong2,wrong3\nQ?,a,b,,\n", problems)));
    ASSERT_TRUE(problems.empty()) << name;
    // insert reports false for a name already in the set, so each new name is compared with those
    // of the packs before it and with the two taken at the start.
    EXPECT_TRUE(files.insert(game::QuestionPack::ProgressFileName()).second) << name;
    EXPECT_TRUE(files.insert(game::QuestionPack::RecordsFileName("records.json")).second) << name;
  }
  // The current pack is shared by the whole process, so it is cleared here for the tests that
  // follow.
  game::QuestionPack::SetCurrent(nullptr);
  // The one name whose progress would be the start screen's choice of questions is refused.
  std::vector<game::QuestionPack::Problem> problems;
  game::QuestionPack::Parse("choice", "question,correct,wrong1,wrong2,wrong3\nQ?,a,b,,\n", problems);
  ASSERT_EQ(problems.size(), 1u);
  EXPECT_EQ(problems[0].Line, 0);
  EXPECT_NE(problems[0].Reason.find(game::QuestionPack::CHOICE_FILE), std::string::npos);
}
