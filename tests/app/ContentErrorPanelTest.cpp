// A content file the game cannot play, in a run with a window: the game comes
// up with the load error panel naming the file instead of aborting, keeps
// stepping and taking input, and plays once the file is mended and the game
// launched again. Played in process on a copy of the content (--content).
#include <filesystem>
#include <fstream>
#include <string>

#include "RunUiFixture.h"
#include "engine/resources/Resources.h"
#include "game/ui/LoadErrorPanel.h"

namespace {

namespace fs = std::filesystem;

class ContentErrorPanel : public runui::RunUiFixture {
 protected:
  void SetUp() override {
    RunUiFixture::SetUp();
    m_Content = m_Dir / "content";
    fs::copy(QR_CONTENT_DIR, m_Content, fs::copy_options::recursive);
    engine::Resources::UseContentFolder(m_Content.string());
  }
  void TearDown() override {
    RunUiFixture::TearDown();
    engine::Resources::ResetRoots();
  }
  // Launches the game again without waiting for a stage.
  void Launch() {
    Shutdown();
    RunUiFixture::Launch();
  }
  std::vector<std::string> Shown() {
    const auto* panel = m_Engine->Scenes().FindLive<game::LoadErrorPanel>();
    return panel ? panel->ShownLines() : std::vector<std::string>{"(no error panel)"};
  }
  fs::path m_Content;
};

TEST_F(ContentErrorPanel, ABrokenFileOfEachKindShowsThePanelAndAMendedOnePlays) {
  const std::pair<const char*, const char*> cases[] = {
      {"Tuning/PlayerData.json", R"({"m_ForwardMoveSpeed": 0})"},
      {"Tuning/StageScenery.json", "{"},
      {"Characters/RunnerSkeleton.json", R"({"bones": 7})"},
      {"Animations/Run.json", R"({"length": -1, "tracks": []})"},
  };
  for (const auto& [file, broken] : cases) {
    SCOPED_TRACE(file);
    std::ifstream in(m_Content / file);
    const std::string original((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    in.close();
    std::ofstream(m_Content / file) << broken;
    ASSERT_NO_THROW(Launch());
    EXPECT_FALSE(app::ContentPlayable());
    const int loads = m_Loads;
    for (int i = 0; i < 30; ++i) Touch(SCREEN * 0.5f, i % 2 ? engine::TouchState::Up : engine::TouchState::Down);
    EXPECT_EQ(m_Loads, loads);  // no stage without its content
    const std::vector<std::string> lines = Shown();
    ASSERT_FALSE(lines.empty());
    EXPECT_NE(lines[0].find(fs::path(file).filename().string()), std::string::npos) << lines[0];

    std::ofstream(m_Content / file) << original;
    Launch();
    EXPECT_TRUE(app::ContentPlayable());
    WaitForLoad();
    EXPECT_TRUE(Shown().empty());
  }
}

}  // namespace
