#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/core/Prefab.h"
#include "engine/core/Scene.h"
#include "support/EngineFixture.h"

using namespace engine;

namespace {
int g_Destroyed = 0;
class Marker : public Component {
 public:
  ENGINE_COMPONENT(Marker)
  int id = 0;
  void OnDestroy() override { ++g_Destroyed; }
};

class SceneTest : public testsupport::EngineFixture {
 protected:
  void SetUp() override {
    EngineFixture::SetUp();
    g_Destroyed = 0;
    Register("Game", [](Scene& s) { s.CreateGameObject("Level").AddComponent<Marker>().id = 1; });
    Register("Managers", [](Scene& s) {
      GameObject& keep = s.CreateGameObject("Keeper");
      keep.AddComponent<Marker>().id = 2;
      engine::Scenes().DontDestroyOnLoad(keep);
      s.CreateGameObject("Temp").AddComponent<Marker>().id = 3;
    });
  }
};
}  // namespace

TEST_F(SceneTest, SingleLoadUnloadsOthersButKeepAliveObjectsSurvive) {
  LoadNow("Game");
  LoadNow("Managers", LoadSceneMode::Additive);
  EXPECT_EQ(Eng().Scenes().ActiveSceneName(), "Game");
  EXPECT_EQ(Eng().Scenes().FindObjectsOfType<Marker>().size(), 3u);

  Eng().Scenes().LoadScene("Game");
  EXPECT_EQ(Eng().Scenes().FindObjectsOfType<Marker>().size(), 3u);  // queued, not yet
  Frames(1);
  EXPECT_EQ(g_Destroyed, 2);  // the old level and Temp
  std::vector<int> ids;
  for (auto* m : Eng().Scenes().FindObjectsOfType<Marker>()) ids.push_back(m->id);
  std::sort(ids.begin(), ids.end());
  EXPECT_EQ(ids, (std::vector<int>{1, 2}));
  EXPECT_EQ(Eng().Scenes().GetSceneByName("Managers"), nullptr);
  EXPECT_EQ(Eng().Scenes().ActiveSceneName(), "Game");
}

TEST_F(SceneTest, UnknownSceneLogsAndLoadsNothing) {
  LoadNow("Game");
  Eng().Scenes().LoadScene("Nope");
  Frames(1);
  EXPECT_EQ(Logs().CountContaining("'Nope' couldn't be loaded"), 1);
  EXPECT_EQ(Eng().Scenes().ActiveSceneName(), "Game");
}

TEST_F(SceneTest, FindSkipsInactiveUnlessAsked) {
  Scene& s = LoadNow("Game");
  s.FindRoot("Level")->SetActive(false);
  EXPECT_EQ(Eng().Scenes().FindObjectOfType<Marker>(), nullptr);
  EXPECT_NE(Eng().Scenes().FindObjectOfType<Marker>(true), nullptr);
}

TEST_F(SceneTest, PrefabPrototypeNeverRunsAndCopiesDo) {
  LoadNow("Game");
  Prefab prefab("Diamond");
  prefab.Root().AddComponent<Marker>().id = 7;
  prefab.CreateChild("Gem").SetLayer(9);
  EXPECT_FALSE(prefab.Root().GetComponent<Marker>()->IsAwake());
  GameObject& copy = Instantiate(prefab.Root(), nullptr, glm::vec3(0, 1, 5), glm::quat(1, 0, 0, 0));
  EXPECT_TRUE(copy.GetComponent<Marker>()->IsAwake());
  EXPECT_EQ(copy.GetScene(), Eng().Scenes().GetActiveScene());
  EXPECT_EQ(copy.GetTransform().Find("Gem")->GetGameObject().Layer(), 9);
}

TEST_F(SceneTest, FindChildByPath) {
  Scene& s = LoadNow("Game");
  GameObject& root = s.CreateGameObject("Canvas");
  GameObject& panel = s.CreateGameObject("Panel", &root);
  s.CreateGameObject("Button", &panel);
  EXPECT_NE(root.GetTransform().Find("Panel/Button"), nullptr);
  EXPECT_EQ(root.GetTransform().Find("Panel/Missing"), nullptr);
  EXPECT_EQ(root.GetTransform().Find("Button"), nullptr);  // not a direct child
}
