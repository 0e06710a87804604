/*
 * Loads small registered scenes and checks which objects live on, by counting markers and their
 * destroy hooks. Each marker carries an id that tells which scene object it came from, so a
 * survivor can be told from a reloaded copy. Loads asked for with RequestLoad wait for the next
 * frame, and the tests step one before they look. Templates and lookups by path are tested against
 * the same scenes.
 */
#include <gtest/gtest.h>

#include "engine/core/ObjectTemplate.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/core/SceneObject.h"
#include "support/EngineFixture.h"

using namespace engine;

namespace {
int g_Destroyed = 0;
class Marker : public Component {
 public:
  ENGINE_COMPONENT(Marker)
  int id = 0;
  void OnDestroyed() override { ++g_Destroyed; }
};

class SceneTest : public testsupport::EngineFixture {
 protected:
  void SetUp() override {
    EngineFixture::SetUp();
    // The count is global and outlives a test, so each one starts it again from zero.
    g_Destroyed = 0;
    Register("Game", [](Scene& s) { s.CreateObject("Level").Add<Marker>().id = 1; });
    Register("Managers", [](Scene& s) {
      SceneObject& keep = s.CreateObject("Keeper");
      keep.Add<Marker>().id = 2;
      // Keeps this object through a single load, while Temp beside it goes with the scene.
      engine::Scenes().SetKeepAlive(keep);
      s.CreateObject("Temp").Add<Marker>().id = 3;
    });
  }
};
}  // namespace

TEST_F(SceneTest, SingleLoadUnloadsOthersButKeepAliveObjectsSurvive) {
  LoadNow("Game");
  LoadNow("Managers", LoadMode::Additive);
  // An additive load leaves the active scene as it was.
  EXPECT_EQ(Eng().Scenes().ActiveSceneName(), "Game");
  EXPECT_EQ(Eng().Scenes().FindAllLive<Marker>().size(), 3u);

  Eng().Scenes().RequestLoad("Game");
  EXPECT_EQ(Eng().Scenes().FindAllLive<Marker>().size(), 3u);  // queued, not yet
  Frames(1);
  EXPECT_EQ(g_Destroyed, 2);  // the old level and Temp
  std::vector<int> ids;
  for (auto* m : Eng().Scenes().FindAllLive<Marker>()) ids.push_back(m->id);
  std::sort(ids.begin(), ids.end());
  // Id 1 is the new level, since the old one is among the two destroyed. Id 2 is the keeper, which
  // outlives the scene it was built in.
  EXPECT_EQ(ids, (std::vector<int>{1, 2}));
  EXPECT_EQ(Eng().Scenes().FindLoaded("Managers"), nullptr);
  EXPECT_EQ(Eng().Scenes().ActiveSceneName(), "Game");
}

TEST_F(SceneTest, UnknownSceneLogsAndLoadsNothing) {
  LoadNow("Game");
  Eng().Scenes().RequestLoad("Nope");
  Frames(1);
  EXPECT_EQ(Logs().CountContaining("'Nope' couldn't be loaded"), 1);
  // A failed load must not unload what is already there.
  EXPECT_EQ(Eng().Scenes().ActiveSceneName(), "Game");
}

TEST_F(SceneTest, FindSkipsInactiveUnlessAsked) {
  Scene& s = LoadNow("Game");
  // Only the object is switched off, not the marker itself, and that is enough to hide the marker
  // from a plain search.
  s.FindRoot("Level")->SetSwitchedOn(false);
  EXPECT_EQ(Eng().Scenes().FindLive<Marker>(), nullptr);
  EXPECT_NE(Eng().Scenes().FindLive<Marker>(true), nullptr);
}

TEST_F(SceneTest, TemplatePrototypeNeverRunsAndCopiesDo) {
  LoadNow("Game");
  ObjectTemplate tmpl("Diamond");
  tmpl.Root().Add<Marker>().id = 7;
  tmpl.CreateChild("Gem").SetLayer(9);
  // The prototype holds real components, but their creation hook waits for a copy.
  EXPECT_FALSE(tmpl.Root().Find<Marker>()->IsCreated());
  SceneObject& copy = Spawn(tmpl.Root(), nullptr, glm::vec3(0, 1, 5), glm::quat(1, 0, 0, 0));
  EXPECT_TRUE(copy.Find<Marker>()->IsCreated());
  EXPECT_EQ(copy.GetScene(), Eng().Scenes().ActiveScene());
  // Children and their settings are copied too, not just the root.
  EXPECT_EQ(copy.GetTransform().FindChild("Gem")->Owner().Layer(), 9);
}

TEST_F(SceneTest, FindChildByPath) {
  Scene& s = LoadNow("Game");
  SceneObject& root = s.CreateObject("Canvas");
  SceneObject& panel = s.CreateObject("Panel", &root);
  s.CreateObject("Button", &panel);
  EXPECT_NE(root.GetTransform().FindChild("Panel/Button"), nullptr);
  EXPECT_EQ(root.GetTransform().FindChild("Panel/Missing"), nullptr);
  EXPECT_EQ(root.GetTransform().FindChild("Button"), nullptr);  // not a direct child
}
