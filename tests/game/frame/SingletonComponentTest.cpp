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
  auto& first = Game().CreateObject("First").Add<Registry>();
  first.id = 1;
  engine::Ref<engine::SceneObject> second(&Game().CreateObject("Second"));
  second->Add<Registry>().id = 2;
  EXPECT_EQ(Logs().Count("dest Second"), 1);
  Frames(1);
  EXPECT_FALSE(second.IsAlive());
  EXPECT_EQ(Registry::Instance(), &first);
}

TEST_F(SingletonComponentTest, UpdatableDuplicateGoesSilently) {
  auto& first = Game().CreateObject("T1").Add<Ticker>();
  Game().CreateObject("T2").Add<Ticker>();
  Frames(1);
  EXPECT_EQ(Logs().CountContaining("dest "), 0);
  EXPECT_EQ(Ticker::Instance(), &first);
  EXPECT_EQ(Eng().Scenes().FindAllLive<Ticker>().size(), 1u);
}

TEST_F(SingletonComponentTest, LookUpFindsANewcomerWithoutWarningAndWarnsWhenAbsent) {
  Logs().Clear();
  EXPECT_EQ(Registry::Instance(), nullptr);
  EXPECT_EQ(Registry::Instance(), nullptr);
  EXPECT_EQ(Logs().Count("Instance Access Failed"), 2);  // every failed look-up
  auto& a = Game().CreateObject("A").Add<Registry>();
  EXPECT_EQ(Registry::Instance(), &a);
  engine::Destroy(a.Owner());
  Frames(1);
  auto& b = Game().CreateObject("B").Add<Registry>();
  Logs().Clear();
  EXPECT_EQ(Registry::Instance(), &b);
  EXPECT_EQ(Logs().Count("Instance Access Failed"), 0);
}
