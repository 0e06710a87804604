// The interface's words fit their boxes: in every language the content ships,
// every screen of the real game on a 540 x 960 phone (start with the pack
// choice, wardrobe, HUD, pause, each settings value, the stage's result and
// clear screen, the load error panel) is opened through the touch input, and
// every label shown is laid out with the font the game draws with: each
// glyph it draws lies inside the label's rectangle.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "app/RunUiFixture.h"
#include "engine/resources/Resources.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiTransform.h"
#include "game/data/InterfaceWords.h"
#include "game/frame/StageEvents.h"
#include "game/ui/ContentErrorLog.h"
#include "game/ui/LoadErrorPanel.h"

namespace {

namespace fs = std::filesystem;

class InterfaceWordsFit : public runui::RunUiFixture {
 protected:
  void TearDown() override {
    RunUiFixture::TearDown();
    engine::Resources::ResetRoots();
    game::InterfaceWords::Choose(game::InterfaceWords::FALLBACK_LANGUAGE);
  }

  // The languages of the content in use.
  static std::vector<std::string> Languages() {
    std::vector<std::string> codes = game::InterfaceWords::Languages();
    std::sort(codes.begin(), codes.end());
    codes.erase(std::unique(codes.begin(), codes.end()), codes.end());
    return codes;
  }

  // Every label shown draws inside its rectangle; returns how many were looked at.
  int ExpectLabelsFit(const std::string& screen) {
    SCOPED_TRACE(screen);
    int labels = 0;
    Eng().Scenes().ForEachObject([&](engine::SceneObject& go) {
      const auto* text = go.Find<engine::Text>();
      const auto* rt = go.Find<engine::UiTransform>();
      if (!text || !rt || !text->IsInEffect() || text->GetText().empty() || text->Color().w <= 0.f) return;
      ++labels;
      std::vector<engine::ScreenQuad> quads;
      text->Emit(quads);
      const engine::Rect r = rt->ScreenRect();
      glm::vec2 lo(1e9f), hi(-1e9f);
      for (const engine::ScreenQuad& q : quads) {
        lo = glm::min(lo, q.Min);
        hi = glm::max(hi, q.Max);
      }
      constexpr float SLACK = 1.f;  // a glyph's anti-aliased edge
      EXPECT_TRUE(quads.empty() || (lo.x >= r.XMin() - SLACK && hi.x <= r.XMax() + SLACK && lo.y >= r.YMin() - SLACK &&
                                    hi.y <= r.YMax() + SLACK))
          << go.Name() << " \"" << text->GetText() << "\" draws over [" << lo.x << ", " << lo.y << "]-[" << hi.x << ", "
          << hi.y << "] outside its box [" << r.XMin() << ", " << r.YMin() << "]-[" << r.XMax() << ", " << r.YMax()
          << "]";
    });
    return labels;
  }
};

TEST_F(InterfaceWordsFit, EveryLabelOfEveryScreenFitsItsBoxInEveryLanguage) {
  const std::vector<std::string> languages = Languages();
  ASSERT_GE(languages.size(), 2u) << "English and at least one more language ship";
  for (const std::string& language : languages) {
    SCOPED_TRACE(language);
    ASSERT_EQ(game::InterfaceWords::Choose(language), language);
    // No diamonds yet, so every outfit but the first shows what it needs; an
    // installed pack, so the start screen offers the choice.
    WriteFile("savedata.json", R"({"stage_num":1,"diamond_amount":0,"total_stage_count":1})");
    fs::create_directories(m_Dir / "packs");
    WriteFile("packs/animals.csv", "question,correct,wrong1,wrong2,wrong3\nWhich one is a bird?,Owl,Cat,,\n");
    m_BeforeBoot = nullptr;
    Restart();

    EXPECT_GE(ExpectLabelsFit("start"), 1);
    ASSERT_TRUE(Shown("PackChoice"));
    Tap("WardrobeButton");
    ASSERT_TRUE(Shown("WardrobePanel"));
    EXPECT_GE(ExpectLabelsFit("wardrobe"), 14) << "each outfit's name and what a locked one needs";
    Tap("WardrobeClose");

    StartRun();
    Frames(2);
    ExpectLabelsFit("run");
    Tap("PauseButton");
    ASSERT_TRUE(Shown("PauseOverlay"));
    ExpectLabelsFit("pause");
    Tap("SettingsButton");
    ASSERT_TRUE(Shown("SettingsPanel"));
    // Each value a row can show: on and off, every steering step.
    for (int step = 0; step < 3; ++step) {
      EXPECT_GE(ExpectLabelsFit("settings, step " + std::to_string(step)), 4);
      Tap("SoundSettingToggle");
      Tap("MusicSettingToggle");
      Tap("VibrationSettingToggle");
      Tap("SteeringSettingToggle");
    }
    Tap("BackButton");
    Tap("ResumeButton");
    ASSERT_FALSE(Shown("PauseOverlay"));

    // The bot plays the stage to its goal: the result and the clear screen.
    m_BeforeBoot = nullptr;
    PlayToTheGoal(app::AutoplayMode::Correct);
    ASSERT_TRUE(Shown("ResultPanel"));
    EXPECT_GE(ExpectLabelsFit("result"), 2);
  }
}

TEST_F(InterfaceWordsFit, TheLoadErrorPanelFitsInEveryLanguage) {
  // More broken files than the panel lists, so it says how many more there are.
  const fs::path content = m_Dir / "content";
  fs::copy(QR_CONTENT_DIR, content, fs::copy_options::recursive);
  // A character cut short (its message names the whole path) and an interface
  // layout without its keys (a line for each).
  std::ofstream(content / "Characters/RunnerSkeleton.json") << "{";
  std::ofstream(content / "Tuning/RunUiLayout.json") << "{}";
  engine::Resources::UseContentFolder(content.string());
  for (const std::string& language : Languages()) {
    SCOPED_TRACE(language);
    ASSERT_EQ(game::InterfaceWords::Choose(language), language);
    Shutdown();
    Launch();
    Frames(5);
    ASSERT_TRUE(Shown("ErrorPanel"));
    ASSERT_GT(game::ContentErrorLog::Lines().size(), game::LoadErrorPanel::MAX_SHOWN);
    EXPECT_EQ(ExpectLabelsFit("error panel"), 1);
  }
}

}  // namespace
