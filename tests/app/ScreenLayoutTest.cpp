// What the player reads on screen while a gate is decided, with the real game
// scenes, physics and the bot's touches: from the decision trigger until the
// correct hit the question is pinned wholly inside the safe area and clear of
// the heads-up display, and shown only there (not on the board behind as
// well); the right/wrong feedback never covers the heads-up display, a
// standing answer panel or a question yet to be answered, on a phone, a
// notched phone and a tall phone.
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <ostream>
#include <string>
#include <vector>

#include "app/Autoplay.h"
#include "app/GameScenes.h"
#include "engine/core/Engine.h"
#include "engine/core/Input.h"
#include "engine/core/SceneManager.h"
#include "engine/render/Camera.h"
#include "engine/render/Renderer.h"
#include "engine/render/SpriteDrawer.h"
#include "engine/resources/ApplicationPaths.h"
#include "engine/ui/PointerRouter.h"
#include "engine/ui/Screen.h"
#include "engine/ui/UiTransform.h"
#include "game/frame/PlayerEvents.h"
#include "game/stage/GameInit.h"
#include "game/stage/Quiz.h"
#include "game/stage/QuizGenerator.h"
#include "game/ui/AnswerResult.h"
#include "game/ui/QuestionBanner.h"
#include "game/ui/StageHud.h"
#include "game/walls/AnswerWall.h"
#include "game/walls/InCorrectWall.h"
#include "support/TempDir.h"

namespace {

struct Tally {
  int Correct = 0;
  int64_t Frame = 0, SolvedFrame = 0;
  bool Deciding = false;  // a gate's decision trigger entered, the gate not solved yet
  void Decision() { Deciding = true; }
  void Right() {
    ++Correct;
    SolvedFrame = Frame;
    Deciding = false;
  }
};

bool Overlap(const engine::Rect& a, const engine::Rect& b) {
  return a.XMin() < b.XMax() && b.XMin() < a.XMax() && a.YMin() < b.YMax() && b.YMin() < a.YMax();
}
bool Inside(const engine::Rect& inner, const engine::Rect& outer) {
  return inner.XMin() >= outer.XMin() - 0.5f && inner.XMax() <= outer.XMax() + 0.5f &&
         inner.YMin() >= outer.YMin() - 0.5f && inner.YMax() <= outer.YMax() + 0.5f;
}

// The screen rectangle round what is drawn in object's tree; false when any of
// it is behind the camera (it is passing out of view).
bool OnScreen(const engine::SceneObject& object, const engine::Camera& camera, glm::vec2 size, engine::Rect& out) {
  std::vector<engine::Renderer*> drawers;
  object.FindAllInTree(drawers, false);
  glm::vec2 lo(1e9f), hi(-1e9f);
  bool any = false;
  for (const engine::Renderer* r : drawers) {
    const engine::Bounds b = r->GetBounds();
    if (b.IsEmpty()) continue;
    for (int c = 0; c < 8; ++c) {
      const glm::vec3 p((c & 1) ? b.Max().x : b.Min().x, (c & 2) ? b.Max().y : b.Min().y,
                        (c & 4) ? b.Max().z : b.Min().z);
      const glm::vec3 s = camera.ScreenPointOf(p, size);
      if (s.z <= camera.Near()) return false;
      lo = glm::min(lo, glm::vec2(s));
      hi = glm::max(hi, glm::vec2(s));
      any = true;
    }
  }
  out = engine::Rect{lo.x, lo.y, hi.x - lo.x, hi.y - lo.y};
  return any;
}

struct Screen {
  std::string Name;
  glm::vec2 Size;
  float NotchTop, NotchBottom;
  int32_t Stage;
  app::AutoplayMode Mode;
};

void PrintTo(const Screen& s, std::ostream* os) { *os << s.Name; }

class ScreenLayout : public ::testing::TestWithParam<Screen> {};

TEST_P(ScreenLayout, TheQuestionIsPinnedOnceInTheSafeAreaAndTheFeedbackCoversNoHudPanelNorAQuestionToCome) {
  const Screen& screen = GetParam();
  const testsupport::TempDir dir;
  engine::ApplicationPaths::SetPersistentDir(dir.Str());
  engine::Screen::SetSimulatedNotch(screen.NotchTop, screen.NotchBottom);
  game::GameInit::SetStageOverride(screen.Stage);
  {
    engine::EngineSettings settings;
    settings.Seed = 1;
    settings.FixedFrames = true;
    engine::Engine e(settings);
    e.AddSystem<engine::PointerRouter>();
    engine::InputFrame first;
    first.ScreenSize = screen.Size;
    engine::Input::SetFrame(first);
    app::RegisterGameScenes(e);
    app::Autoplay bot(screen.Mode, 1, 1);
    bot.Install(e);
    app::BootGame(e);
    Tally tally;
    auto& events = e.SharedAssets().Get<game::PlayerEvents>("PlayerEvents");
    struct Hook : engine::Object {
      Tally* T = nullptr;
      void Decision() { T->Decision(); }
      void Right() { T->Right(); }
    } hook;
    hook.T = &tally;
    events.OnCollideAnswerDecisionWall.Subscribe(game::Action::Bind(&hook, &Hook::Decision));
    events.OnCollideCorrectWall.Subscribe(game::Action::Bind(&hook, &Hook::Right));

    int pinnedFrames = 0, feedbackFrames = 0;
    for (int64_t frame = 0; frame < app::Autoplay::FRAMES_PER_STAGE && !e.StopRequested(); ++frame) {
      engine::InputFrame f;
      f.ScreenSize = screen.Size;
      engine::Input::SetFrame(std::move(f));
      tally.Frame = frame;
      e.Step(1.f / 30.f);
      auto* generator = game::QuizGenerator::Instance();
      auto* banner = e.Scenes().FindLive<game::QuestionBanner>();
      auto* feedback = e.Scenes().FindLive<game::AnswerResult>();
      auto* hud = e.Scenes().FindLive<game::StageHud>();
      const engine::Camera* camera = engine::Camera::Main();
      if (!generator || !banner || !feedback || !hud || !camera) continue;
      const std::vector<game::Quiz*> gates = generator->Gates();
      const engine::Rect safe = engine::Screen::SafeArea();
      // The heads-up display: its bar, the pause button and the progress bar.
      std::vector<engine::Rect> hudRects = {
          hud->Owner().GetTransform().FindChild("Hud")->Owner().Find<engine::UiTransform>()->ScreenRect()};
      e.Scenes().ForEachObject([&](engine::SceneObject& go) {
        if ((go.Name() == "PauseButton" || go.Name() == "ProgressBar") && go.IsOnInTree())
          if (const auto* ui = go.Find<engine::UiTransform>()) hudRects.push_back(ui->ScreenRect());
      });
      const engine::Rect bannerRect = banner->BannerImage()->Owner().Find<engine::UiTransform>()->ScreenRect();
      if (tally.Deciding && tally.Correct < int(gates.size())) {
        ++pinnedFrames;
        ASSERT_TRUE(banner->BannerImage()->Enabled()) << screen.Name << " frame " << frame;
        EXPECT_GE(banner->BannerImage()->Color().w, 0.99f) << screen.Name << " frame " << frame;
        EXPECT_TRUE(Inside(bannerRect, safe)) << screen.Name << " frame " << frame;
        for (const engine::Rect& h : hudRects)
          EXPECT_FALSE(Overlap(bannerRect, h)) << screen.Name << " frame " << frame;
        // Nor over the answers being decided.
        std::vector<game::AnswerWall*> answers;
        gates[size_t(tally.Correct)]->Owner().FindAllInTree(answers, false);
        engine::Rect r;
        for (game::AnswerWall* a : answers)
          if (a->AnswerSprite() && OnScreen(a->AnswerSprite()->Owner(), *camera, screen.Size, r)) {
            EXPECT_FALSE(Overlap(bannerRect, r))
                << screen.Name << " frame " << frame << ": an answer under the question";
          }
        EXPECT_EQ(banner->BannerImage()->Sprite(), gates[size_t(tally.Correct)]->QuestionSprite()->Sprite())
            << screen.Name << " frame " << frame << " gate " << tally.Correct + 1;
        // Shown once: not on the board behind the banner as well (a retry brings the board back into view).
        const engine::SpriteDrawer* board = gates[size_t(tally.Correct)]->QuestionSprite();
        if (board->Owner().IsOnInTree() && board->Enabled() && OnScreen(board->Owner(), *camera, screen.Size, r)) {
          ADD_FAILURE() << screen.Name << " frame " << frame << ": the question on the board and in the banner";
        }
      }
      // Once the gate is solved the question goes.
      if (!tally.Deciding && tally.Correct > 0 && frame - tally.SolvedFrame > 10) {
        EXPECT_FALSE(banner->BannerImage()->Enabled()) << screen.Name << " frame " << frame;
      }
      engine::Image* shown = feedback->AnswerResultImage();
      if (!shown->Enabled() || shown->Color().w <= 0.f) continue;
      ++feedbackFrames;
      const engine::Rect fb = shown->Owner().Find<engine::UiTransform>()->ScreenRect();
      EXPECT_TRUE(Inside(fb, safe)) << screen.Name << " frame " << frame;
      for (size_t k = 0; k < gates.size(); ++k) {
        game::Quiz& gate = *gates[k];
        engine::Rect r;
        // Every standing panel; the correct one of a solved gate is in shards.
        std::vector<game::InCorrectWall*> wrongs;
        gate.Owner().FindAllInTree(wrongs, false);
        for (game::InCorrectWall* w : wrongs) {
          if (OnScreen(*w->Owner().Parent(), *camera, screen.Size, r)) {
            EXPECT_FALSE(Overlap(fb, r)) << screen.Name << " frame " << frame << ": gate " << k + 1 << " panel";
          }
        }
        if (int(k) >= tally.Correct && OnScreen(*gate.CorrectWall(), *camera, screen.Size, r)) {
          EXPECT_FALSE(Overlap(fb, r)) << screen.Name << " frame " << frame << ": gate " << k + 1 << " answer";
        }
        // A question still to come, in the world or pinned.
        if (int(k) < tally.Correct) continue;
        const engine::Transform* board = gate.Owner().GetTransform().FindChild("QuestionBoard");
        if (board && OnScreen(board->Owner(), *camera, screen.Size, r)) {
          EXPECT_FALSE(Overlap(fb, r)) << screen.Name << " frame " << frame << ": gate " << k + 1 << " question";
        }
        if (banner->BannerImage()->Enabled()) {
          EXPECT_FALSE(Overlap(fb, bannerRect)) << screen.Name << " frame " << frame;
        }
      }
    }
    EXPECT_GT(tally.Correct, 0) << screen.Name;
    EXPECT_GT(pinnedFrames, 20) << screen.Name;
    EXPECT_GT(feedbackFrames, 10) << screen.Name;
    events.OnCollideAnswerDecisionWall.Unsubscribe(game::Action::Bind(&hook, &Hook::Decision));
    events.OnCollideCorrectWall.Unsubscribe(game::Action::Bind(&hook, &Hook::Right));
    e.Scenes().UnloadAll();
  }
  engine::Screen::SetSimulatedNotch(0.f, 0.f);
  game::GameInit::SetStageOverride(std::nullopt);
  engine::Input::SetFrameFilter({});
}

INSTANTIATE_TEST_SUITE_P(
    Phones, ScreenLayout,
    ::testing::Values(Screen{"phone", {540.f, 960.f}, 0.f, 0.f, 10, app::AutoplayMode::Correct},
                      Screen{"notched", {540.f, 960.f}, 88.f, 68.f, 5, app::AutoplayMode::WrongThenCorrect},
                      Screen{"tall", {540.f, 1170.f}, 88.f, 68.f, 7, app::AutoplayMode::WrongThenCorrect}),
    [](const ::testing::TestParamInfo<Screen>& info) { return info.param.Name; });

}  // namespace
