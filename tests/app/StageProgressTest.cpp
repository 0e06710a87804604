// The progress bar and the stage's tally during whole stages played by the
// bot through the touch input: the runner's mark crosses each gate's mark as
// it answers that gate, and the marks take the colour of the answers.
#include <gtest/gtest.h>

#include "app/Autoplay.h"
#include "app/RunUiFixture.h"
#include "engine/ui/Image.h"
#include "game/frame/PlayerEvents.h"
#include "game/frame/StageEvents.h"

namespace {

using runui::json;

class StageProgress : public runui::RunUiFixture {
 protected:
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
    app::Autoplay bot(mode, 1, 1);
    m_BeforeBoot = [&bot](engine::Engine& e) { bot.Install(e); };
    Boot();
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
