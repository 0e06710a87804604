// The start screen's choice of questions, pressed like a player would: the
// installed packs in turn (a broken one skipped), the stage rebuilt from the
// chosen pack, the choice remembered for the next launch outside the save.
#include <gtest/gtest.h>

#include <set>

#include "app/RunUiFixture.h"
#include "engine/render/SpriteDrawer.h"
#include "engine/ui/Text.h"
#include "game/data/QuestionPack.h"
#include "game/stage/Quiz.h"
#include "game/stage/QuizGenerator.h"
#include "game/ui/QuestionPackChoice.h"

namespace {

using runui::json;

class PackChoice : public runui::RunUiFixture {
 protected:
  void TearDown() override {
    RunUiFixture::TearDown();
    game::QuestionPack::SetCurrent(nullptr);
  }
  void InstallPacks() {
    std::filesystem::create_directories(m_Dir / "packs");
    std::ofstream(m_Dir / "packs" / "animals.csv") << "question,correct,wrong1,wrong2,wrong3\n"
                                                      "Which animal barks?,Dog,Cat,,\n"
                                                      "Which animal moos?,Cow,Pig,Hen,\n"
                                                      "Which animal quacks?,Duck,Owl,Crow,Hen\n";
    std::ofstream(m_Dir / "packs" / "a-broken.csv") << "question,correct,wrong1,wrong2,wrong3\nQ?,a,a,,\n";
  }
  std::string Label() {
    std::string out;
    Eng().Scenes().ForEachObject([&](engine::SceneObject& go) {
      if (go.Name() == "PackChoiceText")
        if (auto* t = go.Find<engine::Text>()) out = t->GetText();
    });
    return out;
  }
  std::set<std::string> Asked() {
    std::set<std::string> texts;
    for (game::Quiz* gate : game::QuizGenerator::Instance()->Gates())
      texts.insert(gate->QuestionSprite()->Sprite()->DrawnText());
    return texts;
  }
};

TEST_F(PackChoice, WithoutPacksTheChoiceIsHidden) {
  Boot();
  EXPECT_FALSE(Shown("PackChoice"));
}

TEST_F(PackChoice, EachPressMovesOnAPackPlaysAndTheChoiceIsRememberedOutsideTheSave) {
  InstallPacks();
  WriteFile("savedata.json", R"({"stage_num":4,"diamond_amount":9,"total_stage_count":4})");
  Boot();
  EXPECT_EQ(Label(), "QUESTIONS: ALL");
  const std::set<std::string> pack = {"Which animal barks?", "Which animal moos?", "Which animal quacks?"};

  Tap("PackChoice");
  WaitForLoad();
  EXPECT_EQ(Label(), "PACK: animals") << "the broken pack is skipped";
  EXPECT_EQ(m_Log->CountContaining("a-broken.csv is refused"), 1);
  const auto asked = Asked();
  ASSERT_FALSE(asked.empty());
  for (const std::string& text : asked) EXPECT_TRUE(pack.count(text)) << text << " is not in the pack";
  EXPECT_EQ(json::parse(ReadFile(game::QuestionPackChoice::CHOICE_FILE))["pack"], "animals");

  // A new launch plays the remembered pack; the shipped game's save never changed.
  game::QuestionPack::SetCurrent(nullptr);
  Restart();
  EXPECT_EQ(Label(), "PACK: animals");
  for (const std::string& text : Asked()) EXPECT_TRUE(pack.count(text)) << text;
  EXPECT_EQ(ReadFile("savedata.json"), R"({"stage_num":4,"diamond_amount":9,"total_stage_count":4})");

  // Past the last pack: the shipped questions again.
  Tap("PackChoice");
  WaitForLoad();
  EXPECT_EQ(Label(), "QUESTIONS: ALL");
  for (const std::string& text : Asked()) EXPECT_FALSE(pack.count(text)) << text;
  EXPECT_EQ(json::parse(ReadFile(game::QuestionPackChoice::CHOICE_FILE))["pack"], "");
}

}  // namespace
