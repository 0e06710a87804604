// The progress bar and the stage's tally during whole stages played by the
// bot through the touch input: the runner's mark crosses each gate's mark as
// it answers that gate, and the marks take the colour of the answers; the
// clear screen shows the stage's result and the records keep the best.
#include <gtest/gtest.h>

#include "app/Autoplay.h"
#include "app/RunUiFixture.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/data/QuestionPack.h"
#include "game/frame/PlayerEvents.h"
#include "game/frame/StageEvents.h"

namespace {

using runui::json;

class StageProgress : public runui::RunUiFixture {
 protected:
  void TearDown() override {
    RunUiFixture::TearDown();
    game::QuestionPack::SetCurrent(nullptr);
  }
  struct Answer {
    bool Correct;
    float RunnerX;  // the runner mark's middle when it hit the panel
  };
  void OnCorrect() { m_Answers.push_back({true, Middle(Element("RunnerMark")).x}); }
  void OnWrong() { m_Answers.push_back({false, Middle(Element("RunnerMark")).x}); }
  void OnGoal() {
    ++m_Goals;
    m_GoalRunnerX = Middle(Element("RunnerMark")).x;
  }

  // Plays stage 1 with the bot until its goal.
  void Play(app::AutoplayMode mode) {
    BootWithTheBot(mode);
    auto& player = Asset<game::PlayerEvents>("PlayerEvents");
    auto& stage = Asset<game::StageEvents>("StageEvents");
    player.OnCollideCorrectWall.Subscribe(game::Action::Bind(this, &StageProgress::OnCorrect));
    player.OnCollideInCorrectWall.Subscribe(game::Action::Bind(this, &StageProgress::OnWrong));
    stage.OnGoal.Subscribe(game::Action::Bind(this, &StageProgress::OnGoal));
    bool shownBeforeStart = true;
    for (int i = 0; i < 3000 && m_Goals == 0; ++i) {
      if (i == 5) shownBeforeStart = Shown("ProgressBar");
      Frames(1);
    }
    ASSERT_EQ(m_Goals, 1);
    EXPECT_FALSE(shownBeforeStart);
    EXPECT_FALSE(Shown("ProgressBar")) << "hidden at the goal";
    player.OnCollideCorrectWall.Unsubscribe(game::Action::Bind(this, &StageProgress::OnCorrect));
    player.OnCollideInCorrectWall.Unsubscribe(game::Action::Bind(this, &StageProgress::OnWrong));
    stage.OnGoal.Unsubscribe(game::Action::Bind(this, &StageProgress::OnGoal));
  }
  glm::vec4 MarkColor(int i) {
    glm::vec4 c(0.f);
    Eng().Scenes().ForEachObject([&](engine::SceneObject& go) {
      if (go.Name() == "GateMark" + std::to_string(i))
        if (auto* image = go.Find<engine::Image>()) c = image->Color();
    });
    return c;
  }
  std::string TextOf(const std::string& name) {
    std::string out;
    Eng().Scenes().ForEachObject([&](engine::SceneObject& go) {
      if (go.Name() == name)
        if (auto* t = go.Find<engine::Text>()) out = t->GetText();
    });
    return out;
  }
  static bool Green(glm::vec4 c) { return c.y > c.x + 0.2f; }
  static bool Red(glm::vec4 c) { return c.x > c.y + 0.2f; }

  std::vector<Answer> m_Answers;
  int m_Goals = 0;
  float m_GoalRunnerX = 0.f;
};

TEST_F(StageProgress, TheMarksAreWhereTheRunnerAnswersAndTakeTheAnswersColour) {
  struct Case {
    app::AutoplayMode Mode;
    bool Wrong;
  };
  for (const Case c : {Case{app::AutoplayMode::Correct, false}, Case{app::AutoplayMode::WrongThenCorrect, true}}) {
    SCOPED_TRACE(c.Wrong ? "wrong then correct" : "correct");
    m_Answers.clear();
    m_Goals = 0;
    Play(c.Mode);
    if (HasFatalFailure()) return;
    // Stage 1 has three gates: three marks, in running order, the rest switched off.
    std::vector<float> marks;
    for (int i = 1; i <= 3; ++i) {
      const json m = Element("GateMark" + std::to_string(i));
      marks.push_back(Middle(m).x);
      if (i > 1) {
        EXPECT_GT(marks.back(), marks[marks.size() - 2]);
      }
      const glm::vec4 color = MarkColor(i);
      EXPECT_EQ(Red(color), c.Wrong) << "mark " << i;
      EXPECT_EQ(Green(color), !c.Wrong) << "mark " << i;
    }
    EXPECT_FALSE(Element("GateMark4")["shown"].get<bool>());
    // Each answer was given with the runner's mark on its gate's mark.
    ASSERT_EQ(m_Answers.size(), c.Wrong ? 6u : 3u);
    size_t gate = 0;
    for (const Answer& a : m_Answers) {
      EXPECT_NEAR(a.RunnerX, marks[gate], 8.f) << "answer at gate " << gate + 1;
      if (a.Correct) ++gate;
    }
    // At the goal the runner's mark is at the bar's end.
    const json bar = Element("ProgressBar");
    EXPECT_NEAR(m_GoalRunnerX, bar["rect"][0].get<float>() + bar["rect"][2].get<float>(), 10.f);
    Shutdown();
  }
}

}  // namespace

namespace {

TEST_F(StageProgress, TheClearScreenShowsTheResultAndKeepsTheBestPerStage) {
  struct Case {
    const char* Name;
    app::AutoplayMode Mode;
    const char* Before;  // records.json before the launch; nullptr: none
    int32_t Stars;
    bool NewBest;
    bool Kept;  // the stage's record is this run's result
  };
  const Case cases[] = {
      {"first clear", app::AutoplayMode::Correct, nullptr, 3, false, true},
      {"beats one star", app::AutoplayMode::Correct, R"({"1":{"stars":1,"right":1,"gates":3,"diamonds":9}})", 3, true,
       true},
      {"below the best", app::AutoplayMode::WrongThenCorrect,
       R"({"1":{"stars":2,"right":2,"gates":3,"diamonds":0},"7":{"stars":1,"right":0,"gates":5,"diamonds":1}})", 1,
       false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    std::filesystem::remove(m_Dir / "records.json");
    std::filesystem::remove(m_Dir / "savedata.json");  // stage 1 each time
    if (c.Before) WriteFile("records.json", c.Before);
    m_Answers.clear();
    m_Goals = 0;
    int diamonds = 0;
    struct Count {
      int* N;
      void Hit() { ++*N; }
    } count{&diamonds};
    m_BeforeBoot = [&count](engine::Engine& e) {
      e.SharedAssets()
          .Get<game::PlayerEvents>("PlayerEvents")
          .OnGetDiamond.Subscribe(game::Action::Bind(&count, &Count::Hit));
    };
    Play(c.Mode);
    if (HasFatalFailure()) return;
    EXPECT_TRUE(Shown("ResultPanel"));
    for (int s = 1; s <= 3; ++s)
      EXPECT_EQ(Shown("ResultStar" + std::to_string(s) + "Lit"), s <= c.Stars) << "star " << s;
    EXPECT_EQ(Shown("NewBest"), c.NewBest);
    const int right = c.Mode == app::AutoplayMode::Correct ? 3 : 0;
    EXPECT_EQ(TextOf("ResultGates"), "RIGHT FIRST TIME " + std::to_string(right) + "/3");
    EXPECT_EQ(TextOf("ResultDiamonds"), "DIAMONDS " + std::to_string(diamonds));
    Shutdown();  // the records are written by the end of the game
    const json records = json::parse(ReadFile("records.json"));
    const json mine = {{"stars", c.Stars}, {"right", right}, {"gates", 3}, {"diamonds", diamonds}};
    if (c.Kept) {
      EXPECT_EQ(records["1"], mine);
    } else {
      EXPECT_EQ(records, json::parse(c.Before));
    }
  }
}

}  // namespace

namespace {

TEST_F(StageProgress, APackKeepsItsOwnRecordsBesideItsProgressAndLeavesTheShippedOnesAlone) {
  const std::string shipped = R"({"1":{"stars":1,"right":1,"gates":3,"diamonds":9}})";
  WriteFile("records.json", shipped);
  std::vector<game::QuestionPack::Problem> problems;
  auto pack = std::make_shared<game::QuestionPack>(game::QuestionPack::Parse("birds",
                                                                             "question,correct,wrong1,wrong2,wrong3\n"
                                                                             "Which bird hoots?,Owl,Duck,,\n"
                                                                             "Which bird quacks?,Duck,Crow,,\n"
                                                                             "Which bird crows?,Rooster,Swan,,\n",
                                                                             problems));
  ASSERT_TRUE(problems.empty());
  // Chosen once the game runs, as on the start screen (the shipped records already read).
  m_BeforeBoot = [pack](engine::Engine&) { game::QuestionPack::SetCurrent(pack); };
  Play(app::AutoplayMode::Correct);
  if (HasFatalFailure()) return;
  EXPECT_FALSE(Shown("NewBest")) << "the pack's first clear of stage 1 is judged against the pack's records";
  Shutdown();
  EXPECT_EQ(ReadFile("records.json"), shipped);
  const std::string packRecords = ReadFile("pack-birds.records.json");
  ASSERT_FALSE(packRecords.empty());
  EXPECT_EQ(json::parse(packRecords)["1"]["stars"], 3);

  // Back to the shipped questions: their own best is the one to beat.
  game::QuestionPack::SetCurrent(nullptr);
  m_BeforeBoot = {};
  m_Goals = 0;
  Play(app::AutoplayMode::Correct);
  if (HasFatalFailure()) return;
  EXPECT_TRUE(Shown("NewBest")) << "three stars beat the shipped one star";
  Shutdown();
  EXPECT_EQ(json::parse(ReadFile("records.json"))["1"]["stars"], 3);
  EXPECT_EQ(ReadFile("pack-birds.records.json"), packRecords);
}

}  // namespace
