// Lists of enabled components and scene unloading: a list never names a freed
// component, an unloading scene runs its objects' hooks, and what the hooks
// create either lands in a surviving scene or never wakes.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/ObjectTemplate.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/core/SceneObject.h"
#include "engine/render/MeshDrawer.h"
#include "engine/render/Registry.h"
#include "support/CallLog.h"
#include "support/EngineFixture.h"
#include "support/TempDir.h"

using namespace engine;

namespace {
testsupport::CallLog g_Calls;

class Recorder : public Component {
 public:
  ENGINE_COMPONENT(Recorder)
  std::string tag = "r";
  void OnCreate() override { g_Calls.Add(tag + ".OnCreate"); }
  void OnEnabled() override { g_Calls.Add(tag + ".OnEnabled"); }
  void OnDisabled() override { g_Calls.Add(tag + ".OnDisabled"); }
  void OnDestroyed() override { g_Calls.Add(tag + ".OnDestroyed"); }
};

// Spawns a copy of a template into the active scene as it is destroyed (a shard
// thrown off as the stage goes away).
class SpawnOnDestroy : public Component {
 public:
  ENGINE_COMPONENT(SpawnOnDestroy)
  const SceneObject* original = nullptr;
  void OnDestroyed() override { Spawn(*original); }
};

// Builds a drawn object in its own (unloading) scene as it is destroyed.
class BuildInOwnScene : public Component {
 public:
  ENGINE_COMPONENT(BuildInOwnScene)
  void OnDestroyed() override {
    SceneObject& late = Owner().GetScene()->CreateObject("Late");
    late.Add<MeshDrawer>();
    late.Add<Recorder>().tag = "late";
  }
};

Registry<Component>& Listed() {
  static Registry<Component> list;
  return list;
}
class Listed1 : public Component {
 public:
  ENGINE_COMPONENT(Listed1)
  Listed1() { ListWhileEnabled(Listed()); }
  Listed1(const Listed1& o) : Component(o) { ListWhileEnabled(Listed()); }
};
// Overrides the hooks without calling the base: the list is kept all the same.
class Listed2 final : public Listed1 {
 public:
  ENGINE_COMPONENT(Listed2)
  void OnEnabled() override { g_Calls.Add("Listed2.OnEnabled"); }
  void OnDisabled() override { g_Calls.Add("Listed2.OnDisabled"); }
};

class LifetimeTest : public testsupport::EngineFixture {
 protected:
  void SetUp() override {
    EngineFixture::SetUp();
    g_Calls.Clear();
    m_Shard.Root().Add<MeshDrawer>();
    m_Shard.Root().Add<Recorder>().tag = "shard";
    Register("Next", [](Scene&) {});
  }
  // Every listed renderer must be a live, enabled component of a loaded scene.
  void ExpectRenderersLive() {
    for (Renderer* r : Renderer::AllEnabled()) {
      ASSERT_TRUE(Object::IsAlive(r->InstanceId(), r->Generation()));
      EXPECT_TRUE(r->Enabled());
      EXPECT_TRUE(r->Owner().IsLive());
    }
  }
  ObjectTemplate m_Shard{"Shard"};
};
}  // namespace

TEST_F(LifetimeTest, SpawnFromADestroyHookDuringASingleLoadLandsInTheNewScene) {
  Register("Stage", [this](Scene& s) {
    SceneObject& wall = s.CreateObject("Wall");
    wall.Add<MeshDrawer>();
    wall.Add<Recorder>().tag = "wall";
    wall.Add<SpawnOnDestroy>().original = &m_Shard.Root();
  });
  LoadNow("Stage");
  Frames(1);
  ASSERT_EQ(Renderer::AllEnabled().size(), 1u);
  g_Calls.Clear();

  Eng().Scenes().RequestLoad("Next");
  Frames(1);
  ExpectRenderersLive();
  ASSERT_EQ(Renderer::AllEnabled().size(), 1u);
  Scene* next = Eng().Scenes().FindLoaded("Next");
  ASSERT_NE(next, nullptr);
  EXPECT_EQ(Renderer::AllEnabled()[0]->Owner().GetScene(), next);
  EXPECT_EQ(g_Calls.Calls(),
            (std::vector<std::string>{"wall.OnDisabled", "wall.OnDestroyed", "shard.OnCreate", "shard.OnEnabled"}));

  // The shard belongs to that scene and goes, with its hooks, when it unloads.
  g_Calls.Clear();
  LoadNow("Next");
  EXPECT_TRUE(Renderer::AllEnabled().empty());
  EXPECT_EQ(g_Calls.Calls(), (std::vector<std::string>{"shard.OnDisabled", "shard.OnDestroyed"}));
  Frames(2);
}

TEST_F(LifetimeTest, ObjectsBuiltInAnUnloadingSceneNeverWakeAndAreFreedWithIt) {
  Register("Stage", [](Scene& s) { s.CreateObject("Wall").Add<BuildInOwnScene>(); });
  LoadNow("Stage");
  LoadNow("Next");
  EXPECT_TRUE(Renderer::AllEnabled().empty());
  EXPECT_TRUE(g_Calls.Empty());
  EXPECT_TRUE(Eng().Scenes().FindAllLive<Recorder>(true).empty());
  Frames(1);
}

TEST_F(LifetimeTest, ShutdownRunsEveryHookAndAnythingSpawnedThenNeverWakes) {
  Register("Stage", [this](Scene& s) {
    SceneObject& wall = s.CreateObject("Wall");
    wall.Add<Recorder>().tag = "wall";
    wall.Add<SpawnOnDestroy>().original = &m_Shard.Root();
    SceneObject& keeper = s.CreateObject("Keeper");
    keeper.Add<Recorder>().tag = "keeper";
    engine::Scenes().SetKeepAlive(keeper);
  });
  LoadNow("Stage");
  Frames(1);
  g_Calls.Clear();
  Eng().Scenes().UnloadAll();
  EXPECT_EQ(g_Calls.Calls(), (std::vector<std::string>{"wall.OnDisabled", "wall.OnDestroyed", "keeper.OnDisabled",
                                                       "keeper.OnDestroyed"}));
  EXPECT_TRUE(Renderer::AllEnabled().empty());
  EXPECT_EQ(Logs().CountContaining("Exception"), 0);
}

TEST_F(LifetimeTest, ListMembershipFollowsEnablingWhateverTheSubclassHooksDo) {
  Scene& s = EmptyScene();
  SceneObject& a = s.CreateObject("A");
  Listed2& first = a.Add<Listed2>();
  Listed1& second = s.CreateObject("B").Add<Listed1>();
  EXPECT_EQ(Listed().InEnableOrder(), (std::vector<Component*>{&first, &second}));

  first.SetEnabled(false);
  EXPECT_EQ(Listed().Items(), std::vector<Component*>{&second});
  first.SetEnabled(true);  // enabled again: now the newest
  EXPECT_EQ(Listed().InEnableOrder(), (std::vector<Component*>{&second, &first}));
  EXPECT_EQ(Listed().Oldest(), &second);

  a.SetSwitchedOn(false);
  EXPECT_EQ(Listed().Items(), std::vector<Component*>{&second});
  a.SetSwitchedOn(true);
  SceneObject& copy = Spawn(a);
  EXPECT_EQ(Listed().Items().size(), 3u);
  EXPECT_EQ(Listed().Items().back(), copy.Find<Listed2>());

  Destroy(second);
  Destroy(copy);
  Frames(1);
  EXPECT_EQ(Listed().Items(), std::vector<Component*>{&first});
  EXPECT_EQ(g_Calls.Calls(), (std::vector<std::string>{"Listed2.OnEnabled", "Listed2.OnDisabled", "Listed2.OnEnabled",
                                                       "Listed2.OnDisabled", "Listed2.OnEnabled", "Listed2.OnEnabled",
                                                       "Listed2.OnDisabled"}));
  LoadNow("Next");
  EXPECT_TRUE(Listed().Items().empty());
}
