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
#include <cmath>
#include <cstdio>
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
#include "engine/resources/Resources.h"
#include "engine/ui/PointerRouter.h"
#include "engine/ui/Screen.h"
#include "engine/ui/UiTransform.h"
#include "game/data/DataTableParser.h"
#include "game/data/QuizQuestionData.h"
#include "game/data/QuizQuestionsDataTable.h"
#include "game/frame/PlayerEvents.h"
#include "game/stage/GameInit.h"
#include "game/stage/Quiz.h"
#include "game/stage/QuizGenerator.h"
#include "game/ui/AnswerResult.h"
#include "game/ui/QuestionBanner.h"
#include "game/ui/StageHud.h"
#include "game/ui/SteerHint.h"
#include "game/walls/AnswerWall.h"
#include "game/walls/InCorrectWall.h"
#include "support/OnScreen.h"
#include "support/TempDir.h"

namespace {

using testsupport::OnScreen;
using testsupport::Overlap;

// How far the bot has got, heard from the player's events.
struct Tally : engine::Object {
  int Correct = 0;
  int64_t Frame = 0, SolvedFrame = 0;
  bool Deciding = false;  // a gate's decision trigger entered, the gate not solved yet
  void Decision() { Deciding = true; }
  void Right() {
    ++Correct;
    SolvedFrame = Frame;
    Deciding = false;
  }
  void Listen(game::PlayerEvents& events) {
    events.OnCollideAnswerDecisionWall.Subscribe(game::Action::Bind(this, &Tally::Decision));
    events.OnCollideCorrectWall.Subscribe(game::Action::Bind(this, &Tally::Right));
  }
  void Leave(game::PlayerEvents& events) {
    events.OnCollideAnswerDecisionWall.Unsubscribe(game::Action::Bind(this, &Tally::Decision));
    events.OnCollideCorrectWall.Unsubscribe(game::Action::Bind(this, &Tally::Right));
  }
};

bool Inside(const engine::Rect& inner, const engine::Rect& outer) {
  return inner.XMin() >= outer.XMin() - 0.5f && inner.XMax() <= outer.XMax() + 0.5f &&
         inner.YMin() >= outer.YMin() - 0.5f && inner.YMax() <= outer.YMax() + 0.5f;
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

TEST_P(ScreenLayout,
       TheQuestionIsPinnedOnceInTheSafeAreaNeverUnderTheHudAndTheFeedbackCoversNoHudPanelNorAQuestionToCome) {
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
    tally.Listen(e.SharedAssets().Get<game::PlayerEvents>("PlayerEvents"));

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
      // The question ahead, wherever it shows, is never under the heads-up display:
      // before the board would pass under it, the banner holds the question.
      if (tally.Correct < int(gates.size())) {
        const engine::SpriteDrawer* board = gates[size_t(tally.Correct)]->QuestionSprite();
        engine::Rect r;
        if (board->Owner().IsOnInTree() && board->Enabled() && OnScreen(board->Owner(), *camera, screen.Size, r))
          for (const engine::Rect& h : hudRects)
            if (Overlap(r, h)) {
              ADD_FAILURE() << screen.Name << " frame " << frame << ": the question on the board under the HUD";
              break;
            }
      }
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
      // Once the gate is solved its question goes (the banner may already hold the next gate's).
      if (!tally.Deciding && tally.Correct > 0 && frame - tally.SolvedFrame > 10 && banner->BannerImage()->Enabled()) {
        EXPECT_TRUE(tally.Correct < int(gates.size()) &&
                    banner->BannerImage()->Sprite() == gates[size_t(tally.Correct)]->QuestionSprite()->Sprite())
            << screen.Name << " frame " << frame << ": a solved gate's question still pinned";
      }
      engine::Image* shown = feedback->AnswerResultImage();
      if (!shown->Enabled() || shown->Color().w <= 0.f) continue;
      ++feedbackFrames;
      const engine::Rect fb = shown->Owner().Find<engine::UiTransform>()->ScreenRect();
      EXPECT_TRUE(Inside(fb, safe)) << screen.Name << " frame " << frame;
      for (const engine::Rect& h : hudRects)
        EXPECT_FALSE(Overlap(fb, h)) << screen.Name << " frame " << frame << ": over the heads-up display";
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
    tally.Leave(e.SharedAssets().Get<game::PlayerEvents>("PlayerEvents"));
    e.Scenes().UnloadAll();
  }
  engine::Screen::SetSimulatedNotch(0.f, 0.f);
  game::GameInit::SetStageOverride(std::nullopt);
  engine::Input::SetFrameFilter({});
}

// How tall an answer's text stands on screen at the decision trigger: the
// text height the gate chose (picture pixels) on the panel's card as the
// drawn camera sees it, in screen pixels.
float OnScreenTextHeight(const engine::SpriteDrawer& card, float textHeight, const engine::Camera& camera,
                         glm::vec2 size) {
  const engine::Bounds b = card.GetBounds();
  const float world = (b.Max().y - b.Min().y) * textHeight / float(card.Sprite()->Height());
  const glm::vec3 middle = (b.Min() + b.Max()) * 0.5f;
  const glm::vec3 low = camera.ScreenPointOf(middle - glm::vec3(0.f, world * 0.5f, 0.f), size);
  const glm::vec3 high = camera.ScreenPointOf(middle + glm::vec3(0.f, world * 0.5f, 0.f), size);
  return std::abs(high.y - low.y);
}

// The smallest text size a four-answer gate of the shipped questions draws its
// answers at (each gate's is the largest at which all four of its answers fit).
float SmallestFourAnswerTextHeight(std::string& which) {
  const auto text = engine::Resources::ReadText(game::QuizQuestionsDataTable::TABLE_PATH);
  const auto table = text ? game::DataTableParser::Parse<game::QuizQuestionDatas>("questions", *text) : std::nullopt;
  float smallest = 1e9f;
  if (!table) return 0.f;
  for (const auto& genre : table->QuizQuestionClassifiedDatas.QuizQuestionGenreDatas)
    for (const auto& group : genre.QuizQuestionDifficultDatas)
      for (const auto& q : group.QuizQuestionsDataList) {
        if (q.AnswerCount < 4) continue;
        float gate = engine::Resources::DrawnTextHeight("Graphics/" + q.CorrectAnswer);
        for (size_t a = 0; a < 3 && a < q.InCorrectAnswers.size(); ++a)
          gate = std::min(gate, engine::Resources::DrawnTextHeight("Graphics/" + q.InCorrectAnswers[a]));
        if (gate < smallest) smallest = gate, which = "question " + std::to_string(q.ID);
      }
  return smallest;
}

TEST(AnswerText, AtTheDecisionTriggerEveryAnswerOfAFourAnswerGateIsAtLeastSixteenPixelsTall) {
  constexpr float LEAST_PX = 16.f;
  const glm::vec2 size{540.f, 960.f};
  const auto dir = std::filesystem::temp_directory_path() / ("qr-answer-text-" + std::to_string(getpid()));
  std::filesystem::remove_all(dir);
  std::filesystem::create_directories(dir);
  engine::ApplicationPaths::SetPersistentDir(dir.string());
  game::GameInit::SetStageOverride(10);  // four answers and the longest of them
  std::string which;
  const float shippedSmallest = SmallestFourAnswerTextHeight(which);
  ASSERT_GT(shippedSmallest, 0.f) << which << " has an answer that does not fit";
  {
    engine::EngineSettings settings;
    settings.Seed = 1;
    settings.FixedFrames = true;
    engine::Engine e(settings);
    e.AddSystem<engine::PointerRouter>();
    engine::InputFrame first;
    first.ScreenSize = size;
    engine::Input::SetFrame(first);
    app::RegisterGameScenes(e);
    app::Autoplay bot(app::AutoplayMode::Correct, 1, 1);
    bot.Install(e);
    app::BootGame(e);
    Tally tally;
    tally.Listen(e.SharedAssets().Get<game::PlayerEvents>("PlayerEvents"));
    int measured = 0, fourAnswerGates = 0;
    std::vector<bool> seen;
    for (int64_t frame = 0; frame < app::Autoplay::FRAMES_PER_STAGE && !e.StopRequested(); ++frame) {
      engine::InputFrame f;
      f.ScreenSize = size;
      engine::Input::SetFrame(std::move(f));
      e.Step(1.f / 30.f);
      auto* generator = game::QuizGenerator::Instance();
      const engine::Camera* camera = engine::Camera::Main();
      if (!generator || !camera || !tally.Deciding) continue;
      const std::vector<game::Quiz*> gates = generator->Gates();
      seen.resize(gates.size(), false);
      if (tally.Correct >= int(gates.size()) || seen[size_t(tally.Correct)]) continue;
      seen[size_t(tally.Correct)] = true;  // the frame the runner entered the gate's decision trigger
      const game::Quiz& gate = *gates[size_t(tally.Correct)];
      const float chosen = gate.AnswerTextHeight();
      ASSERT_GT(chosen, 0.f) << "gate " << tally.Correct + 1 << ": its answers are drawn from text";
      if (gate.QuizQuestionData().AnswerCount == 4) ++fourAnswerGates;
      std::vector<game::AnswerWall*> answers;
      gate.Owner().FindAllInTree(answers, false);
      float played = 1e9f, longest = 1e9f;  // the smallest on this gate
      for (const game::AnswerWall* a : answers) {
        const engine::SpriteDrawer* card = a->AnswerSprite();
        if (!card || !card->Sprite()) continue;
        ++measured;
        const float px = OnScreenTextHeight(*card, chosen, *camera, size);
        played = std::min(played, px);
        EXPECT_GE(px, LEAST_PX) << "gate " << tally.Correct + 1 << " \"" << card->Sprite()->DrawnText() << "\"";
        // The same card with the longest answers that ship on it.
        if (gate.QuizQuestionData().AnswerCount == 4)
          longest = std::min(longest, OnScreenTextHeight(*card, shippedSmallest, *camera, size));
      }
      if (gate.QuizQuestionData().AnswerCount != 4) continue;
      EXPECT_GE(longest, LEAST_PX) << which << " on gate " << tally.Correct + 1;
      std::printf("gate %d: %.1f px as played, %.1f px for %s\n", tally.Correct + 1, double(played), double(longest),
                  which.c_str());
    }
    EXPECT_GT(fourAnswerGates, 0);
    EXPECT_GE(measured, 8);
    tally.Leave(e.SharedAssets().Get<game::PlayerEvents>("PlayerEvents"));
    e.Scenes().UnloadAll();
  }
  game::GameInit::SetStageOverride(std::nullopt);
  engine::Input::SetFrameFilter({});
  std::filesystem::remove_all(dir);
}

INSTANTIATE_TEST_SUITE_P(
    Phones, ScreenLayout,
    ::testing::Values(Screen{"phone", {540.f, 960.f}, 0.f, 0.f, 10, app::AutoplayMode::Correct},
                      Screen{"notched", {540.f, 960.f}, 88.f, 68.f, 5, app::AutoplayMode::WrongThenCorrect},
                      Screen{"tall", {540.f, 1170.f}, 88.f, 68.f, 7, app::AutoplayMode::WrongThenCorrect}),
    [](const ::testing::TestParamInfo<Screen>& info) { return info.param.Name; });

}  // namespace
