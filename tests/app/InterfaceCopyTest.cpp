// The game scene's interface is UIGenerator's copy of the canvas template:
// played through every screen (wardrobe, pause, settings, a whole stage with
// its goal and result), the copy changes and the template stays as it was
// built, so each component of the copy works on the copy's own objects and no
// reference is left pointing into the template.
#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "app/RunUiFixture.h"
#include "app/scenes/UiContent.h"
#include "engine/core/ObjectTemplate.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiTransform.h"
#include "game/frame/StageEvents.h"

namespace {

class InterfaceCopy : public runui::RunUiFixture {
 protected:
  const engine::ObjectTemplate& Template() {
    const auto* t = Eng().SharedAssets().Find<engine::ObjectTemplate>(app::UI_CANVAS_TEMPLATE_NAME);
    EXPECT_NE(t, nullptr);
    return *t;
  }
  // What play could change in a hierarchy: which objects are on, the texts,
  // the colours and pictures, the rectangles and scales.
  static std::string StateOf(const engine::SceneObject& root) {
    std::ostringstream s;
    Describe(root, "", s);
    return s.str();
  }
  static void Describe(const engine::SceneObject& go, const std::string& parent, std::ostringstream& s) {
    const std::string path = parent + "/" + go.Name();
    const glm::vec3 scale = go.GetTransform().LocalScale();
    s << path << " on=" << go.IsSwitchedOn() << " scale=" << scale.x << "," << scale.y;
    if (const auto* t = go.Find<engine::Text>()) s << " text=\"" << t->GetText() << "\" a=" << t->Color().w;
    if (const auto* i = go.Find<engine::Image>())
      s << " image=" << i->Sprite().get() << " rgba=" << i->Color().x << "," << i->Color().y << "," << i->Color().z
        << "," << i->Color().w << " on=" << i->Enabled();
    if (const auto* rt = go.Find<engine::UiTransform>())
      s << " rect=" << rt->AnchorMin().x << "," << rt->AnchorMin().y << "," << rt->AnchorMax().x << ","
        << rt->AnchorMax().y << "," << rt->SizeOffset().x << "," << rt->SizeOffset().y << "," << rt->PositionOffset().x
        << "," << rt->PositionOffset().y;
    s << "\n";
    for (const engine::SceneObject* child : go.Children()) Describe(*child, path, s);
  }
  // The first line where after differs from before ("" when none does).
  static std::string FirstChange(const std::string& before, const std::string& after) {
    std::istringstream a(before), b(after);
    for (std::string x, y; std::getline(a, x);) {
      if (!std::getline(b, y)) return "(lines gone after) " + x;
      if (x != y) return x + "\n  became " + y;
    }
    return "";
  }
  // The live canvas, found by the template's root name.
  std::string LiveState() {
    std::string out;
    Eng().Scenes().ForEachObject([&](engine::SceneObject& go) {
      if (go.Name() == app::UI_CANVAS_TEMPLATE_NAME && !go.Parent()) out = StateOf(go);
    });
    return out;
  }
};

TEST_F(InterfaceCopy, PlayingEveryScreenChangesTheCopyAndNeverTheTemplate) {
  WriteFile("savedata.json", R"({"stage_num":1,"diamond_amount":30,"total_stage_count":1})");
  Restart();
  const std::string built = StateOf(Template().Root());
  const std::string copied = LiveState();
  ASSERT_FALSE(copied.empty()) << "the game scene has the interface";

  Tap("WardrobeButton");
  Tap("Outfit2");
  Tap("WardrobeClose");
  StartRun();
  Frames(3);
  Tap("PauseButton");
  Tap("SettingsButton");
  for (const char* row :
       {"SoundSettingToggle", "MusicSettingToggle", "VibrationSettingToggle", "SteeringSettingToggle"})
    Tap(row);
  Tap("BackButton");
  Tap("ResumeButton");
  EXPECT_NE(LiveState(), copied) << "the screens played on the copy";
  EXPECT_EQ(FirstChange(built, StateOf(Template().Root())), "") << "the template changed";

  // A whole stage with the bot: HUD, progress, feedback, goal, result, reload.
  std::string before;
  m_BeforeBoot = [&](engine::Engine& e) {
    before = StateOf(e.SharedAssets().Get<engine::ObjectTemplate>(app::UI_CANVAS_TEMPLATE_NAME).Root());
  };
  PlayToTheGoal(app::AutoplayMode::WrongThenCorrect);
  ASSERT_FALSE(before.empty());
  EXPECT_TRUE(Shown("ResultPanel"));
  EXPECT_EQ(FirstChange(before, StateOf(Template().Root())), "") << "the template changed";
}

}  // namespace
