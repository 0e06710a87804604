// Quiz selection and gate layout: the weighted genre, the lottery walk, gate
// and goal placement, slots and clones, and the fallbacks for broken tables.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "engine/core/Random.h"
#include "engine/resources/Resources.h"
#include "game/stage/QuizGenerator.h"
#include "game/stage/StageFixture.h"
#include "game/stage/StageGenerator.h"
#include "game/walls/AnswerWall.h"
#include "game/walls/InCorrectWall.h"
#include "game/walls/SlotFrame.h"

namespace {

using game::QuizGenerator;
using game::QuizQuestionData;

// The tests cover how questions are drawn and how gates are laid out, from single draws up to
// twenty shipped stages in a row. Question builds synthetic entries whose names are derived from
// the ID, so a check can tell them apart. The plain tests call the static draw functions with a
// fixed seed. GateLayoutTest loads a stage, swaps its tables with UseTables and then calls
// GenerateQuiz, in that order, since generation reads the tables. The record of asked questions
// outlives a single generation, so tests that count on a fresh start must clear it first.
QuizQuestionData Question(int32_t id, int32_t answers) {
  QuizQuestionData q;
  q.ID = id;
  q.Question = "no_such_question_" + std::to_string(id);
  q.AnswerCount = answers;
  q.CorrectAnswer = "c" + std::to_string(id);
  // Starts at 1 because the correct answer takes one place: Question(41, 4) gets w41_1 to w41_3,
  // and a question with one answer gets no wrong ones.
  for (int i = 1; i < answers; ++i) q.InCorrectAnswers.push_back("w" + std::to_string(id) + "_" + std::to_string(i));
  return q;
}

TEST(QuizGenerator, GenreDrawFollowsTheWeights) {
  engine::Random::Seed(7);
  game::QuizRangeData range;
  // The weights add up to 4, so the expected shares are 1/4, 0 and 3/4. The tolerance of 0.02 is
  // 160 of the 8000 draws, about four standard deviations, and the seed keeps the result
  // repeatable.
  range.GenreWeightList = {1, 0, 3};
  int counts[3] = {};
  for (int i = 0; i < 8000; ++i) ++counts[QuizGenerator::GetGenre(range)];
  EXPECT_EQ(counts[1], 0);
  EXPECT_NEAR(counts[0] / 8000.0, 0.25, 0.02);
  EXPECT_NEAR(counts[2] / 8000.0, 0.75, 0.02);
  // With no weights there is nothing to draw from, and the first genre is the answer.
  range.GenreWeightList = {};
  EXPECT_EQ(QuizGenerator::GetGenre(range), 0);
}

TEST(QuizGenerator, LotteryWalksForwardRoundPastTheEndToOneNotDrawn) {
  const std::vector<QuizQuestionData> c = {Question(10, 2), Question(11, 2), Question(12, 2)};
  struct Case {
    std::vector<int32_t> Lottery;
    std::vector<int32_t> Allowed;
  };
  // The walk starts at a random candidate and steps on past those already drawn. With 10 and 12
  // drawn, a start at 12 wraps to 10, which is drawn too, and ends on 11.
  const Case cases[] = {
      {{11, 12}, {10}},              // every start ends on 10
      {{10, 12}, {11}},              // from 12, past the end and past 10
      {{10, 11, 12}, {10, 11, 12}},  // all drawn: the random start
      {{10}, {11, 12}},              // never the drawn one
      {{}, {10, 11, 12}},
  };
  engine::Random::Seed(3);
  for (const Case& k : cases) {
    std::set<int32_t> seen;
    for (int i = 0; i < 200; ++i) seen.insert(QuizGenerator::GetQuestion(c, k.Lottery).ID);
    // Equality checks both directions: no forbidden question turned up, and each allowed one did
    // within the 200 draws.
    EXPECT_EQ(seen, std::set<int32_t>(k.Allowed.begin(), k.Allowed.end()));
  }
}

// A stage of three gates from a range table of our own, on the shipped gate template.
class GateLayoutTest : public stagetest::StageFixture {
 protected:
  void SetUp() override {
    StageFixture::SetUp();
    LoadStage(1);
    m_Range = Game().FindRoot("GameInit")->Find<game::QuizRangeDataTable>();
    m_Questions = Game().FindRoot("GameInit")->Find<game::QuizQuestionsDataTable>();
    m_Generator = QuizGenerator::Instance();
    // With these three numbers gate k stands at 20 + 50k, and the goal at 20 + 30 + 50 * (count -
    // 1). The positions expected by the tests below come from these two sums.
    m_Generator->SetGenerateStartOffset(20.f);
    m_Generator->SetGenerateInterval(50.f);
    m_Generator->SetToGoalInterval(30.f);
  }
  // One genre, difficulty groups 0..3; group d holds questions of d+1 answers (group 0: IDs 5..7).
  void UseTables(std::vector<game::SectionData> sections, int32_t count) {
    game::QuizQuestionClassifiedData cat;
    cat.QuizQuestionGenreDatas.resize(1);
    auto& groups = cat.QuizQuestionGenreDatas[0].QuizQuestionDifficultDatas;
    groups.resize(4);
    // Group 0 gets IDs 5 to 8 with two answers each. They are consecutive so that tests can pick
    // them by identifier range.
    for (int id = 5; id <= 8; ++id) groups[0].QuizQuestionsDataList.push_back(Question(id, 2));
    groups[1].QuizQuestionsDataList = {Question(21, 2)};
    groups[2].QuizQuestionsDataList = {Question(31, 3)};
    groups[3].QuizQuestionsDataList = {Question(41, 4)};
    m_Questions->SetQuizQuestionClassifiedDatas(cat);
    game::QuizRangeDatas r;
    game::QuizRangeData stage;
    stage.GenreWeightList = {1};
    stage.QuestionCount = count;
    stage.SectionDatas = std::move(sections);
    // The table has a single row, which serves stage 1, the stage loaded in SetUp.
    r.QuizRangeDataList = {stage};
    m_Range->SetQuizRangeDatas_(r);
  }
  game::QuizRangeDataTable* m_Range = nullptr;
  game::QuizQuestionsDataTable* m_Questions = nullptr;
  QuizGenerator* m_Generator = nullptr;
};

TEST_F(GateLayoutTest, GatesAtTwentySeventyHundredTwentyWithSlotsClonesAndGoal) {
  // The first number of a section is the difficulty and the other two are an identifier range,
  // used when the difficulty is below 1. Groups 1, 2 and 3 hold one question each, with 2, 3 and 4
  // answers, so the gates come out the same on each run.
  UseTables({{1, 0, 0}, {2, 0, 0}, {3, 0, 0}}, 3);
  m_Generator->GenerateQuiz();
  auto gates = m_Generator->Gates();
  ASSERT_EQ(gates.size(), 3u);
  const float z[] = {20.f, 70.f, 120.f};
  // Slot centres divide a width of 6 evenly around zero: for n answers, slot s lies at -3 + (s +
  // 0.5) * 6 / n. With four answers the share is 1.5 and the first centre is -2.25.
  const std::vector<std::vector<float>> slots = {{-1.5f, 1.5f}, {-2.f, 0.f, 2.f}, {-2.25f, -0.75f, 0.75f, 2.25f}};
  for (size_t k = 0; k < 3; ++k) {
    game::Quiz& q = *gates[k];
    EXPECT_FLOAT_EQ(q.GetTransform().Position().z, z[k]);
    EXPECT_EQ(q.GetTransform().Rotation(), glm::quat(1.f, 0.f, 0.f, 0.f));
    ASSERT_EQ(q.QuizPoints().size(), slots[k].size());
    for (size_t s = 0; s < slots[k].size(); ++s) EXPECT_FLOAT_EQ(q.QuizPoints()[s].x, slots[k][s]);
    // One correct panel and n - 1 incorrect ones, one per slot, each sized to its share.
    std::vector<game::InCorrectWall*> wrongs;
    q.Owner().FindAllInTree(wrongs, true);
    ASSERT_EQ(wrongs.size(), slots[k].size() - 1);
    // Collects the x of the correct panel and of the wrong walls' parents. A set drops duplicates,
    // so reaching n entries proves that no two panels share a slot.
    std::set<float> used = {q.CorrectWall()->GetTransform().LocalPosition().x};
    const float w = 6.f / float(slots[k].size());
    for (game::InCorrectWall* wall : wrongs) {
      used.insert(wall->Owner().Parent()->GetTransform().LocalPosition().x);
      EXPECT_FLOAT_EQ(wall->WallTransform()->LocalScale().x, w);
      EXPECT_EQ(wall->Quiz(), &q);
      // A cloned wall must have its references moved to its own parts. One still pointing at the
      // source wall would resize that wall instead.
      EXPECT_EQ(&wall->WallTransform()->Owner(), &wall->Owner()) << "a clone scales its own body";
      EXPECT_EQ(&wall->IncorrectCollider()->Owner(), &wall->Owner());
    }
    EXPECT_EQ(used.size(), slots[k].size());
    // Every panel's frame spans its slot.
    std::vector<game::SlotFrame*> frames;
    q.Owner().FindAllInTree(frames, true);
    ASSERT_EQ(frames.size(), slots[k].size());
    for (game::SlotFrame* f : frames) EXPECT_FLOAT_EQ(f->Width(), w);
    EXPECT_EQ(q.AnswerDecisionCollider()->Size().x, 6.f);
    EXPECT_GE(q.CorrectSlot(), 0);
  }
  // The goal: 120 + 30 from the start point (the stage layout moves it again later).
  EXPECT_FLOAT_EQ(Game().FindRoot("Goal")->GetTransform().Position().z, 150.f);
  // A missing question picture shows the fallback.
  auto fallback = engine::Resources::ReadPicture("Graphics/question_illust_001");
  ASSERT_TRUE(fallback);
  // Compares pixels, since the question's made-up name has no picture of its own and the gate must
  // have fallen back.
  EXPECT_EQ(gates[0]->QuestionSprite()->Sprite()->Pixels(), fallback->Pixels());
}

TEST_F(GateLayoutTest, IdentifierRangeOffersExactlyThoseQuestions) {
  std::set<int32_t> seen;
  for (int run = 0; run < 40; ++run) {
    // Difficulty 0 selects by identifier, with both ends included. ID 8 sits in the same group but
    // outside 5 to 7, so it must not appear in any of the 40 runs.
    UseTables({{0, 5, 7}}, 1);
    m_Generator->GenerateQuiz();
    for (game::Quiz* q : m_Generator->Gates()) seen.insert(q->QuizQuestionData().ID);
  }
  EXPECT_EQ(seen, (std::set<int32_t>{5, 6, 7}));
}

TEST_F(GateLayoutTest, TwoGatesOfOneStageNeverGetTheSameQuestionWhileCandidatesRemain) {
  // Three gates drawing from the same four questions, each stage a fresh launch.
  for (int run = 0; run < 40; ++run) {
    // Without this, the second run would begin with three of the four questions already asked and
    // could not fill three gates without a repeat.
    QuizGenerator::ForgetAskedQuestions();
    UseTables({{0, 5, 8}, {0, 5, 8}, {0, 5, 8}}, 3);
    m_Generator->GenerateQuiz();
    std::set<int32_t> ids;
    for (game::Quiz* q : m_Generator->Gates()) ids.insert(q->QuizQuestionData().ID);
    EXPECT_EQ(ids.size(), 3u) << "run " << run;
  }
  // More gates than questions: each question once before any comes back.
  QuizGenerator::ForgetAskedQuestions();
  UseTables({{0, 5, 7}, {0, 5, 7}, {0, 5, 7}, {0, 5, 7}}, 4);
  m_Generator->GenerateQuiz();
  std::set<int32_t> firstThree;
  // Only the first three gates are compared: with three questions for four gates, the last one has
  // to repeat.
  for (size_t k = 0; k < 3; ++k) firstThree.insert(m_Generator->Gates()[k]->QuizQuestionData().ID);
  EXPECT_EQ(firstThree, (std::set<int32_t>{5, 6, 7}));
}

TEST_F(GateLayoutTest, BrokenSectionsWarnAndStillBuild) {
  // Section 1 names a difficulty that does not exist; section 2 is missing.
  UseTables({{1, 0, 0}, {9, 0, 0}}, 3);
  m_Generator->GenerateQuiz();
  EXPECT_EQ(Logs().CountContaining("stage 1 gate 2; drawing from the whole catalogue"), 1);
  EXPECT_EQ(Logs().CountContaining("no section for stage 1 gate 3"), 1);
  // Gate 2 falls back to the whole catalogue and is built, while gate 3 has no section and is left
  // out.
  ASSERT_EQ(m_Generator->Gates().size(), 2u);
  // The count stays at the 3 asked for, not the 2 built, and the goal is placed from it: 20 + 30 +
  // 50 * 2 = 150.
  EXPECT_EQ(m_Generator->GenerateCount(), 3);
  EXPECT_FLOAT_EQ(Game().FindRoot("Goal")->GetTransform().Position().z, 20.f + 30.f + 100.f);
}

TEST_F(GateLayoutTest, NoGatesPutTheGoalOneIntervalBeforeTheOffset) {
  UseTables({}, 0);
  m_Generator->GenerateQuiz();
  EXPECT_TRUE(m_Generator->Gates().empty());
  // The sum is not clamped for an empty stage: 50 * (0 - 1) takes one interval off, which gives 0.
  EXPECT_FLOAT_EQ(Game().FindRoot("Goal")->GetTransform().Position().z, 20.f + 30.f - 50.f);
}

TEST_F(GateLayoutTest, OneAnswerLeavesTheGateAsAuthored) {
  UseTables({{1, 0, 0}}, 1);
  // Works on a copy, so the edited catalogue has to be set back before generating.
  auto cat = m_Questions->QuizQuestionClassifiedDatas();
  cat.QuizQuestionGenreDatas[0].QuizQuestionDifficultDatas[1].QuizQuestionsDataList = {Question(99, 1)};
  m_Questions->SetQuizQuestionClassifiedDatas(cat);
  m_Generator->GenerateQuiz();
  EXPECT_EQ(Logs().Count("Not set quiz"), 1);
  game::Quiz& q = *m_Generator->Gates().back();
  std::vector<game::InCorrectWall*> wrongs;
  q.Owner().FindAllInTree(wrongs, true);
  // With a single answer the layout step is skipped: the template's one wrong wall remains, no
  // slot points are filled in, and the decision collider keeps its narrower authored width.
  EXPECT_EQ(wrongs.size(), 1u);
  EXPECT_TRUE(q.QuizPoints().empty());
  EXPECT_LT(q.AnswerDecisionCollider()->Size().x, 6.f);
}

}  // namespace

TEST_F(GateLayoutTest, AnswersDrawnFromTextShareOneSizeAndTheQuestionTellsItsText) {
  auto recipe = [](std::string name, std::string text) {
    engine::PictureRecipe r;
    r.Name = std::move(name);
    r.Text = std::move(text);
    return r;
  };
  // The question with four answers (ID 41) is drawn from text, one answer long.
  const std::vector<engine::PictureRecipe> answers = {recipe("c41", "7"), recipe("w41_1", "8"),
                                                      recipe("w41_2", "a rather long answer"), recipe("w41_3", "9")};
  // Recipes are found by name, so they carry the answer names Question(41, 4) produces, and they
  // must be registered before GenerateQuiz looks for pictures.
  for (const auto& r : answers) engine::Resources::AddPictureRecipe(r);
  engine::Resources::AddPictureRecipe(recipe("no_such_question_41", "What is 3 + 4?"));
  UseTables({{3, 0, 0}, {1, 0, 0}}, 2);
  m_Generator->GenerateQuiz();
  const auto painter = engine::Resources::Painter();
  ASSERT_TRUE(painter);
  float shared = 1e9f;
  // The smallest height among the four answers is the one they all have to share.
  for (const auto& r : answers) shared = std::min(shared, painter->TextHeight(r));
  // If the long answer did not need a smaller size, the pixel comparison below could pass without
  // any sharing taking place.
  ASSERT_LT(shared, painter->TextHeight(answers[0])) << "the long answer sets a smaller size";

  game::Quiz& gate = *m_Generator->Gates()[0];
  EXPECT_EQ(gate.QuestionSprite()->Sprite()->DrawnText(), "What is 3 + 4?");
  std::vector<game::AnswerWall*> panels;
  gate.Owner().FindAllInTree(panels, true);
  ASSERT_EQ(panels.size(), 4u);
  std::set<std::string> shown;
  for (game::AnswerWall* panel : panels) {
    const auto& picture = panel->AnswerSprite()->Sprite();
    ASSERT_TRUE(picture);
    shown.insert(picture->DrawnText());
    // Finds the recipe by its drawn text, which is unique among the four, so the test does not
    // depend on which slot an answer landed in.
    auto capped = *std::find_if(answers.begin(), answers.end(),
                                [&](const engine::PictureRecipe& r) { return r.Text == picture->DrawnText(); });
    // Painting the same recipe with the shared height as its cap gives the picture the panel
    // should show, whatever height the text would take by itself.
    capped.TextHeightCap = shared;
    EXPECT_EQ(picture->Pixels(), painter->Paint(capped)) << capped.Text << " is drawn at the shared size";
  }
  EXPECT_EQ(shown, (std::set<std::string>{"7", "8", "9", "a rather long answer"}));
  // Without an entry of its own the question shows the stand-in, which tells no text.
  game::Quiz& plain = *m_Generator->Gates()[1];
  EXPECT_EQ(plain.QuestionSprite()->Sprite()->DrawnText(), "");
  // Added recipes are held by Resources and not by the scene, so they are removed here to keep
  // them from later tests.
  engine::Resources::ClearAddedPictures();
}

namespace {

// The shipped stages played one after another in one launch, the game scene
// reloaded for each: a question comes back only once every other candidate of
// its gate's section has been asked in this launch.
class QuestionRepeatTest : public stagetest::StageFixture {};

TEST_F(QuestionRepeatTest, AQuestionComesBackOnlyAfterEveryCandidateOfItsSectionWasAsked) {
  std::set<int32_t> asked;
  int repeats = 0;
  for (int32_t n = 0; n < 20; ++n) {
    // Plays stages 1 to 10 twice over: n = 9 gives stage 10 and n = 10 starts again at 1.
    const int32_t stage = n % 10 + 1;
    LoadStage(stage);
    engine::SceneObject* init = Game().FindRoot("GameInit");
    const game::QuizRangeData& range = init->Find<game::QuizRangeDataTable>()->GetQuizRangeData(stage);
    const auto& genres =
        init->Find<game::QuizQuestionsDataTable>()->QuizQuestionClassifiedDatas().QuizQuestionGenreDatas;
    const auto gates = QuizGenerator::Instance()->Gates();
    // Gate k is matched with section k below, so the counts must agree before indexing.
    ASSERT_EQ(gates.size(), range.SectionDatas.size());
    for (size_t k = 0; k < gates.size(); ++k) {
      const int32_t id = gates[k]->QuizQuestionData().ID;
      // A question seen for the first time needs no check. Only a repeat goes on to the pool
      // below.
      if (asked.insert(id).second) continue;
      ++repeats;
      // The section's candidates: its identifier range, or the difficulty group holding the question.
      const game::SectionData& section = range.SectionDatas[k];
      std::vector<int32_t> pool;
      for (const auto& genre : genres)
        for (size_t d = 0; d < genre.QuizQuestionDifficultDatas.size(); ++d) {
          const auto& list = genre.QuizQuestionDifficultDatas[d].QuizQuestionsDataList;
          // For a section chosen by difficulty this ties the pool to the genre the question came
          // from, since other genres have a group at the same index.
          const bool holds =
              std::any_of(list.begin(), list.end(), [id](const QuizQuestionData& q) { return q.ID == id; });
          for (const QuizQuestionData& q : list)
            if (section.Difficult < 1 ? (q.ID >= section.RangeStart && q.ID <= section.RangeEnd)
                                      : (holds && int32_t(d) == section.Difficult))
              pool.push_back(q.ID);
        }
      // The asked set holds only what came up to this gate, so a candidate first asked later still
      // counts as passed over.
      for (int32_t other : pool)
        EXPECT_TRUE(asked.count(other)) << "stage " << stage << " gate " << k + 1 << " asks " << id << " again before "
                                        << other;
    }
  }
  // Guards against an empty success: the twenty stages must have drawn on a broad set of different
  // questions.
  EXPECT_GT(asked.size(), 60u);
}

}  // namespace
