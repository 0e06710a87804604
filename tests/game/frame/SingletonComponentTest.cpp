#include <gtest/gtest.h>

#include "FrameFixture.h"
#include "game/frame/UpdatableSingletonComponent.h"

using namespace game;

namespace {
class Registry : public SingletonComponent<Registry> {
 public:
  ENGINE_COMPONENT(Registry)
  int id = 0;
};
class Ticker : public UpdatableSingletonComponent<Ticker> {
 public:
  ENGINE_COMPONENT(Ticker)
  void OnBehaviourStart() override {}
  void OnBehaviourDestory() override {}
  void BehaviourUpdate() override {}
  void BehaviourFixedUpdate() override {}
  void BehaviourLateUpdate() override {}
};
class SingletonComponentTest : public testsupport::FrameFixture {};
}  // namespace

TEST_F(SingletonComponentTest, DuplicateIsDestroyedWithALogLine) {
  auto& first = Game().CreateGameObject("First").AddComponent<Registry>();
  first.id = 1;
  engine::Ref<engine::GameObject> second(&Game().CreateGameObject("Second"));
  second->AddComponent<Registry>().id = 2;
  EXPECT_EQ(Logs().Count("dest Second"), 1);
  Frames(1);
  EXPECT_FALSE(second.IsAlive());
  EXPECT_EQ(Registry::Instance(), &first);
}

TEST_F(SingletonComponentTest, UpdatableDuplicateGoesSilently) {
  auto& first = Game().CreateGameObject("T1").AddComponent<Ticker>();
  Game().CreateGameObject("T2").AddComponent<Ticker>();
  Frames(1);
  EXPECT_EQ(Logs().CountContaining("dest "), 0);
  EXPECT_EQ(Ticker::Instance(), &first);
  EXPECT_EQ(Eng().Scenes().FindObjectsOfType<Ticker>().size(), 1u);
}

TEST_F(SingletonComponentTest, LookUpFindsANewcomerWithoutWarningAndWarnsWhenAbsent) {
  Logs().Clear();
  EXPECT_EQ(Registry::Instance(), nullptr);
  EXPECT_EQ(Registry::Instance(), nullptr);
  EXPECT_EQ(Logs().Count("Instance Access Failed"), 2);  // every failed look-up
  auto& a = Game().CreateGameObject("A").AddComponent<Registry>();
  EXPECT_EQ(Registry::Instance(), &a);
  engine::Destroy(a.GetGameObject());
  Frames(1);
  auto& b = Game().CreateGameObject("B").AddComponent<Registry>();
  Logs().Clear();
  EXPECT_EQ(Registry::Instance(), &b);
  EXPECT_EQ(Logs().Count("Instance Access Failed"), 0);
}
