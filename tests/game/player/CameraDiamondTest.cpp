// The camera switcher, the two follow cameras on the running character, and
// the diamonds' float and pick-up under real physics.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/audio/Hearing.h"
#include "engine/core/Time.h"
#include "engine/physics/PhysicsBody.h"
#include "game/data/GameProgressData.h"
#include "game/player/Cameras.h"
#include "game/player/Diamond.h"
#include "game/player/FollowCamera.h"
#include "game/player/PlayerFixture.h"
#include "support/CallLog.h"

namespace {

using game::Cameras;

class CamerasTest : public testsupport::EngineFixture {};

TEST_F(CamerasTest, FirstEnabledIsMainAndSwitchingKeepsExactlyOneCameraAndListener) {
  std::vector<engine::Ref<engine::Camera>> list;
  Register("Cams", [&](engine::Scene& s) {
    for (int i = 0; i < 3; ++i) {
      engine::SceneObject& go = s.CreateObject("Camera" + std::to_string(i));
      auto& cam = go.Add<engine::Camera>();
      // Only the middle camera starts enabled, so picking the first of the list by position would
      // fail the first check.
      cam.SetEnabled(i == 1);
      // The builder leaves the listeners' enabled state alone, so the checks below see what
      // Cameras made of it.
      go.Add<engine::Hearing>();
      list.push_back(&cam);
    }
    s.CreateObject("Cameras").Add<Cameras>().SetCameras_(list);
  });
  LoadNow("Cams");
  Frames(1);
  Cameras& c = *Cameras::Instance();
  // Compares the main camera, the reported index and the enabled flags of cameras and listeners
  // together, so none of them can drift apart after a switch.
  auto onlyOn = [&](int index) {
    EXPECT_EQ(c.Main(), list[size_t(index)].Get());
    EXPECT_EQ(c.CurrentCameraIndex(), index);
    for (int i = 0; i < 3; ++i) {
      EXPECT_EQ(list[size_t(i)]->Enabled(), i == index) << i;
      EXPECT_EQ(list[size_t(i)]->Owner().Find<engine::Hearing>()->Enabled(), i == index) << i;
    }
  };
  onlyOn(1);
  // Without an argument the switch moves one on and wraps at the end: from 1 to 2, then 0, then 1
  // again.
  for (int expected : {2, 0, 1}) {
    c.ChangeMain();
    onlyOn(expected);
  }
  struct Case {
    int32_t asked, chosen;
  };
  // An index out of range is clamped, not wrapped: 7 gives 2, where wrapping over three cameras
  // would give 1, and -2 gives 0.
  for (Case k : {Case{7, 2}, Case{-2, 0}, Case{1, 1}}) {
    c.ChangeMain(k.asked);
    onlyOn(k.chosen);
  }
}

TEST_F(CamerasTest, NoCameraEnabledMakesTheFirstTheMain) {
  std::vector<engine::Ref<engine::Camera>> list;
  Register("Cams", [&](engine::Scene& s) {
    for (int i = 0; i < 2; ++i) {
      auto& cam = s.CreateObject("Camera" + std::to_string(i)).Add<engine::Camera>();
      cam.SetEnabled(false);
      list.push_back(&cam);
    }
    s.CreateObject("Cameras").Add<Cameras>().SetCameras_(list);
  });
  LoadNow("Cams");
  Frames(1);
  EXPECT_EQ(Cameras::Instance()->Main(), list[0].Get());
  // The builder switched this camera off, so being chosen as main must also have switched it on.
  EXPECT_TRUE(list[0]->Enabled());
  EXPECT_FALSE(list[1]->Enabled());
}

class FollowCameraTest : public testsupport::PlayerFixture {
 protected:
  // Both cameras are returned as their common base so the same checks fit either. The lookups are
  // dereferenced directly, so the Game scene must hold roots with exactly these names.
  game::FollowCameraBase& Follow() { return *FindObject("FollowCamera").Find<game::PlayerCamera>(); }
  game::FollowCameraBase& Bird() { return *FindObject("BirdViewCamera").Find<game::PlayerBirdViewCamera>(); }
  engine::SceneObject& FindObject(const char* name) { return *Eng().Scenes().FindLoaded("Game")->FindRoot(name); }
  // Each camera has its own child effect of the given name, which lets a test tell which camera
  // played it.
  engine::ParticleEffect& Effect(game::FollowCameraBase& cam, const char* name) {
    return *cam.Owner().GetTransform().FindChild(name)->Owner().Find<engine::ParticleEffect>();
  }
};

TEST_F(FollowCameraTest, FollowCameraKeepsItsOffsetEasesAShareOfASwerveAndBirdViewOnlyFollowsAlongTheCorridor) {
  const glm::vec3 followOffset = Follow().PlayerToCameraDifference();
  const glm::vec3 birdStart = Bird().Owner().GetTransform().Position();
  const glm::quat followTurn = Follow().Owner().GetTransform().Rotation();
  const float share = Follow().SideFollow();
  // The share must lie strictly between the ends: at 0 the camera would not move sideways at all,
  // and at 1 it would follow fully and the test could not tell a share from a plain follow.
  ASSERT_GT(share, 0.f);
  ASSERT_LT(share, 1.f);
  StartRun();
  Touches({{15.f, 0.f}});
  Frames(45);
  glm::vec3 p = Runner().Transform()->Position();
  // The swerve must really have happened, or the sideways checks below would have nothing to
  // measure.
  ASSERT_GT(p.x, 1.f);
  glm::vec3 c = Follow().Owner().GetTransform().Position();
  // Height and the corridor exactly; sideways only part of the way, behind the share.
  EXPECT_NEAR(c.y, p.y + followOffset.y, 1e-4f);
  EXPECT_NEAR(c.z, p.z + followOffset.z, 1e-4f);
  EXPECT_GT(c.x, followOffset.x);
  // While the runner is still moving out, easing keeps the camera behind its target, so the share
  // is an upper limit here and not yet the expected value.
  EXPECT_LE(c.x, followOffset.x + share * p.x + 1e-4f);
  // Held on one line, the camera settles on the share of the offset.
  Touches({{0.f, 0.f}});
  Frames(60);
  p = Runner().Transform()->Position();
  c = Follow().Owner().GetTransform().Position();
  // Easing closes in on the target gradually, so the camera is allowed to be off by 2 percent of
  // the runner's sideways offset.
  EXPECT_NEAR(c.x, followOffset.x + share * p.x, 0.02f * p.x);
  // A quaternion and its negative describe the same rotation, so the absolute dot product is 1
  // when the camera has not turned.
  EXPECT_NEAR(std::abs(glm::dot(Follow().Owner().GetTransform().Rotation(), followTurn)), 1.f, 1e-6f);
  const glm::vec3 b = Bird().Owner().GetTransform().Position();
  EXPECT_FLOAT_EQ(b.x, birdStart.x);
  EXPECT_FLOAT_EQ(b.y, birdStart.y);
  EXPECT_NEAR(b.z, p.z + Bird().PlayerToCameraDifference().z, 1e-4f);
  // The follow camera is the main one as authored.
  EXPECT_EQ(Cameras::Instance()->Main(), Follow().CameraDriven());
}

TEST_F(FollowCameraTest, AWrongWallShakesTheFollowCameraBrieflyThenItFollowsAgain) {
  const glm::vec3 offset = Follow().PlayerToCameraDifference();
  StartRun();
  Frames(10);
  // Measures height alone, which the camera otherwise follows exactly, so a deviation can only be
  // the shake. Sideways easing would blur the result, and using the runner's current height
  // cancels out its own movement.
  auto off = [&] {
    const glm::vec3 c = Follow().Owner().GetTransform().Position();
    return std::abs(c.y - (Runner().Transform()->Position().y + offset.y));
  };
  EXPECT_LT(off(), 1e-4f);
  PEvents().OnCollideInCorrectWall.Invoke();
  float most = 0.f;
  for (int frame = 0; frame < 6; ++frame) {
    Frames(1);
    // Keeps the peak of the six frames, since a shake can pass close to zero in a single one.
    most = std::max(most, off());
  }
  EXPECT_GE(most, 0.1f) << "a shake the eye cannot miss";
  Frames(30);
  EXPECT_LT(off(), 1e-4f) << "and then it is over";
}

TEST_F(FollowCameraTest, CorrectEffectPlaysOnlyOnTheMainCamera) {
  StartRun();
  Cameras::Instance()->ChangeMain(1);  // the bird view
  PEvents().OnCollideCorrectWall.Invoke();
  EXPECT_TRUE(Effect(Bird(), "CorrectEffect").IsPlaying());
  EXPECT_FALSE(Effect(Follow(), "CorrectEffect").IsPlaying());
}

TEST_F(FollowCameraTest, GoalFlightIsHalfwayAtHalfTheTimeAndEndsExactlyOnTheGoalView) {
  Follow().SetGoalCameraMoveTime(2.f);
  StartRun();
  Frames(30);
  const float dt = 0.0625f;  // steps of 1/32 of the flight: exact in binary
  Frames(1, dt);             // the goal's own step counts with the frame's delta too
  // Taken right before the goal event, because the flight starts from wherever the camera is at
  // that moment.
  const glm::vec3 first = Follow().Owner().GetTransform().Position();
  // Read before the flight, so the checks below also require the goal point to stay where it was.
  const glm::vec3 target = Runner().GoalCameraPoint()->Position();
  SEvents().OnGoal.Invoke();  // the first step runs at once: count 0
  EXPECT_EQ(Follow().State(), game::CameraState::Goal);
  EXPECT_NEAR(glm::distance(Follow().Owner().GetTransform().Position(), first), 0.f, 1e-5f);
  Frames(16, dt);  // count = 16 / 32
  // 16 steps of 0.0625 s are 1 s of the 2 s flight, so the camera must be at the midpoint of both
  // ends.
  EXPECT_NEAR(glm::distance(Follow().Owner().GetTransform().Position(), (first + target) * 0.5f), 0.f, 1e-3f);
  EXPECT_FALSE(Effect(Follow(), "ResultEffect").IsPlaying());
  Frames(16, dt);  // count reaches 1: exactly on the goal view, looking along +z
  EXPECT_NEAR(glm::distance(Follow().Owner().GetTransform().Position(), target), 0.f, 1e-5f);
  EXPECT_NEAR(glm::distance(Follow().Owner().GetTransform().Forward(), glm::vec3(0, 0, 1)), 0.f, 1e-5f);
  EXPECT_TRUE(Effect(Follow(), "ResultEffect").IsPlaying());
  EXPECT_FALSE(Effect(Bird(), "ResultEffect").IsPlaying());  // not the main camera
  // Ten steps past the end would be 42 / 32 of the flight; the camera must hold the goal view and
  // not overshoot it.
  Frames(10, dt);
  EXPECT_NEAR(glm::distance(Follow().Owner().GetTransform().Position(), target), 0.f, 1e-5f);
}

class DiamondTest : public testsupport::PlayerFixture {
 protected:
  void BuildExtra(engine::Scene& s) override {
    engine::SceneObject& d = s.CreateObject("Diamond");
    d.GetTransform().SetPosition({0.f, 0.5f, 10.f});
    app::AddDiamondParts(d);
    // Read while the scene is being built, so a derived fixture has to change the flag before
    // that.
    if (m_WorkedExample) {
      d.Find<game::Diamond>()->SetFloat(1.f, 1.f);
      d.Find<game::Diamond>()->SetPositionOffset(glm::vec3(0.f));
    }
  }
  bool m_WorkedExample = true;  // frequency 1, amplitude 1; else as shipped
  // Looks the diamond up afresh on each call and gives null once it has been destroyed, so tests
  // can ask for it again after a pick-up.
  game::Diamond* Gem() {
    engine::SceneObject* d = Eng().Scenes().FindLoaded("Game")->FindRoot("Diamond");
    return d ? d->Find<game::Diamond>() : nullptr;
  }
  // The amount lives in a shared asset, so the tests compare it with a value read beforehand and
  // do not assume it starts at zero.
  int32_t Amount() { return Eng().SharedAssets().Get<game::GameProgressData>("GameProgressData").DiamondAmount(); }
  // A small body tagged as given that flies through the diamond along +z.
  engine::PhysicsBody& Flyer(const char* name, const char* tag, glm::vec3 at) {
    engine::SceneObject& go = Eng().Scenes().FindLoaded("Game")->CreateObject(name);
    go.SetTag(tag);
    go.GetTransform().SetPosition(at);
    auto& body = go.Add<engine::PhysicsBody>();
    // Without gravity the body keeps the height it was placed at and crosses the diamond in a
    // straight line.
    body.SetGravityEnabled(false);
    body.SetVelocity({0.f, 0.f, 10.f});
    go.Add<engine::BoxCollider>().SetSize(glm::vec3(0.3f));
    return body;
  }
};

TEST_F(DiamondTest, BobsBetweenThePlacedHeightAndTwiceTheAmplitudeAbove) {
  // The middle of the bob is the placed height plus the amplitude, 0.5 + 1, so the lowest point is
  // the placed height itself.
  EXPECT_FLOAT_EQ(Gem()->FirstPosition().y, 1.5f);
  // Both start outside the possible range, so the first sample replaces them.
  float lo = 10.f, hi = -10.f;
  for (int i = 0; i < 200; ++i) {
    Frames(1);
    const float y = Gem()->Owner().GetTransform().Position().y;
    // The phase comes from the game clock and not from the diamond's own age; with frequency 1 the
    // angle is simply the time in seconds.
    EXPECT_NEAR(y, 1.5f + std::sin(engine::Time::GameTime()), 1e-4f);
    lo = std::min(lo, y);
    hi = std::max(hi, y);
  }
  EXPECT_NEAR(lo, 0.5f, 0.01f);
  EXPECT_NEAR(hi, 2.5f, 0.01f);
}

TEST_F(DiamondTest, TwoPlayerCollidersInOneStepCountOnceAndOthersNothing) {
  testsupport::CallLog events;
  PEvents().OnGetDiamond.Subscribe(events.Note<game::Action>("diamond"));
  const int32_t before = Amount();
  const float y = Gem()->FirstPosition().y;
  // Sent through alone first, so an unchanged amount can only mean that its tag was turned away.
  Flyer("Stranger", "Untagged", {0.f, y, 8.f});
  Frames(10);
  ASSERT_NE(Gem(), nullptr);  // an untagged collider passed through: nothing happened
  EXPECT_EQ(Amount(), before);
  // The two hands start at the same z with the same speed and are 0.3 wide with centres 0.2 apart,
  // so they arrive at the diamond together.
  Flyer("LeftHand", "Player", {-0.1f, y, 8.5f});
  Flyer("RightHand", "Player", {0.1f, y, 8.5f});
  Frames(10);
  EXPECT_EQ(Amount(), before + 1);
  EXPECT_EQ(events.Count("diamond"), 1);
  EXPECT_EQ(Gem(), nullptr);  // destroyed at the end of the pick-up frame
  // The log is a local variable, so its handler has to leave the event before the test ends.
  PEvents().OnGetDiamond.Unsubscribe(events.Note<game::Action>("diamond"));
}

TEST_F(DiamondTest, ASecondEntryReportedInTheSameStepCountsNothing) {
  // The physics world already skips a diamond being destroyed; the diamond's
  // own guard holds even when both entries reach it.
  engine::Collider& hand = *Runner().Owner().Find<engine::BoxCollider>();
  const int32_t before = Amount();
  // Fetched once and used for both calls; the pointer stays valid until the next frame has run.
  game::Diamond* gem = Gem();
  gem->OnTriggerBegin(hand);
  gem->OnTriggerBegin(hand);  // destruction waits for the end of the frame
  EXPECT_TRUE(gem->IsHit());
  EXPECT_EQ(Amount(), before + 1);
  Frames(1);
  EXPECT_EQ(Gem(), nullptr);
}

TEST_F(DiamondTest, ARunnerPastTheGoalLeavesItWhereItIs) {
  engine::Collider& hand = *Runner().Owner().Find<engine::BoxCollider>();
  const int32_t before = Amount();
  SEvents().OnGoal.Invoke();  // the progress has been saved
  // Confirms that the event alone put the runner into the goal state, the condition under which
  // the diamond must ignore it.
  ASSERT_EQ(Runner().State(), game::Player::PlayerState::Goal);
  Gem()->OnTriggerBegin(hand);
  Frames(1);
  // A frame has passed, so a diamond marked for destruction would be gone by now.
  ASSERT_NE(Gem(), nullptr);
  EXPECT_FALSE(Gem()->IsHit());
  EXPECT_EQ(Amount(), before);
}

class ShippedDiamondTest : public DiamondTest {
 protected:
  // Set in the constructor because gtest runs it before SetUp and the test body, and so ahead of
  // any scene built there.
  ShippedDiamondTest() { m_WorkedExample = false; }
};

TEST_F(ShippedDiamondTest, TheRunnerCollectsItWithAChime) {
  StartRun();
  // Drops whatever was played up to the start of the run, so the single entry expected below must
  // be the chime.
  Mixer().ClearPlayed();
  const int32_t before = Amount();
  Frames(45);  // 12 units per second to a diamond 10 units ahead
  EXPECT_EQ(Gem(), nullptr);
  EXPECT_EQ(Amount(), before + 1);
  ASSERT_EQ(Mixer().Played().size(), 1u);
  EXPECT_NE(Mixer().Played()[0].Clip.find("get_diamond"), std::string::npos);
}

}  // namespace
