// The animation wrapper on the real animator and the runner's shipped state
// table: state names, the complete-state lock, held-back and forced requests,
// delayed starts, the random parkour choice and the random speed.
#include <gtest/gtest.h>

#include "engine/animation/Animator.h"
#include "engine/core/Random.h"
#include "engine/core/Scene.h"
#include "engine/resources/Resources.h"
#include "game/player/CharacterSkins.h"
#include "game/player/PlayerAnimation.h"
#include "support/CallLog.h"
#include "support/EngineFixture.h"
#include "support/TempDir.h"

namespace {

using game::Action;
using game::PlayerAnimation;
using AnimState = PlayerAnimation::AnimState;

// Sends requests to the wrapper and reads back what the animator does with them. SetUp puts both
// on one object with MoveForward already requested, so every test starts from that request.
// Request passes a state with its lock and force flags, Play runs frames with a completion check
// after each, and Target reports the outcome from the animator itself rather than from the
// wrapper's own record. Tests that wait for a lock to end therefore go through Play.
class PlayerAnimationTest : public testsupport::EngineFixture {
 protected:
  void SetUp() override {
    EngineFixture::SetUp();
    engine::Scene& s = EmptyScene();
    engine::SceneObject& go = s.CreateObject("Runner");
    m_Animator = &go.Add<engine::Animator>();
    m_Animator->SetStateTable(
        engine::AnimationStateTable::Load(*engine::Resources::Resolve("Animations/RunnerController", {".json"})));
    m_Animator->SetSkeleton(game::CharacterSkins::Avatar("Characters/RunnerSkeleton"));
    m_Anim = &go.Add<PlayerAnimation>();
    m_Anim->SetAnimator(m_Animator);
    // Makes MoveForward the wrapper's last request, which the repeated-request test relies on when
    // it asks for the same state again.
    m_Anim->SetAnimation(AnimState::MoveForward, false, false, 0.1f, Action(), 0.f);
    Frames(1);
  }
  // Frames with the lock polled, as the runner does while playable.
  void Play(int frames) {
    for (int i = 0; i < frames; ++i) {
      Frames(1);
      m_Anim->AnimStateComplateCheck();
    }
  }
  // The state the animator is playing or fading into.
  std::string Target() const {
    // During a cross-fade CurrentState is still the state being left, so the incoming one has to
    // be read from NextState.
    return m_Animator->IsCrossFading() ? m_Animator->NextState().Name : m_Animator->CurrentState().Name;
  }
  void Request(AnimState s, bool lock, bool force, float delay = 0.f, Action cb = Action()) {
    m_Anim->SetAnimation(s, lock, force, 0.1f, cb, delay);
  }

  engine::Animator* m_Animator = nullptr;
  PlayerAnimation* m_Anim = nullptr;
};

TEST_F(PlayerAnimationTest, StateNamesAreTheControllerNamesWithTheParkourPairCrossed) {
  const char* expected[] = {"",
                            "Idle",
                            "MoveForward",
                            "Attack",
                            "Dead",
                            "Parkour_Right",
                            "Parkour_Left",
                            "Parkour_Random",
                            "Victory",
                            "StageEntry",
                            "Victory_loop",
                            "UpGrade",
                            "Jump",
                            "Jump_loop",
                            "Jump_end",
                            "Attack_Single",
                            "Attack_Preview",
                            "MAX"};
  // Names are matched by index, so the table needs an entry for each value below STATE_COUNT, in
  // the same order. Entry 0 is the empty name, which is compared but not looked up in the
  // controller.
  for (int i = 0; i < PlayerAnimation::STATE_COUNT; ++i) {
    EXPECT_EQ(m_Anim->StateNames()[size_t(i)], expected[i]) << i;
    if (i > 0) {
      EXPECT_GE(m_Animator->Controller()->FindState(expected[i]), 0) << expected[i];
    }
  }
  EXPECT_FALSE(m_Animator->RootMotion());
}

TEST_F(PlayerAnimationTest, RepeatedUnforcedRequestIsIgnoredEvenWhenAnotherStatePlays) {
  Play(5);
  // The fade goes straight to the animator, so the wrapper still remembers MoveForward as its last
  // request. The unforced repeat is dropped against that memory, not against what is playing, and
  // only force gets past it.
  m_Animator->CrossFade("Idle", 0.1f);  // the controller moved on by itself
  Request(AnimState::MoveForward, false, false);
  EXPECT_EQ(Target(), "Idle");
  Request(AnimState::MoveForward, false, true);
  EXPECT_EQ(Target(), "MoveForward");
}

TEST_F(PlayerAnimationTest, LockHoldsBackUnforcedRequestsUntilItCompletes) {
  testsupport::CallLog done;
  Request(AnimState::Victory, true, true, 0.f, done.Note<Action>("done"));
  Play(3);
  Request(AnimState::MoveForward, false, false);
  EXPECT_EQ(m_Anim->NextState(), AnimState::MoveForward);
  EXPECT_EQ(Target(), "Victory");
  // The wait is bounded at 300 frames, 10 s at 30 frames a second. Victory is checked only while
  // the callback is still to come, because the frame that ends the lock also starts the held-back
  // MoveForward.
  for (int i = 0; i < 300 && done.Count("done") == 0; ++i) {
    Play(1);
    if (done.Count("done") == 0) {
      EXPECT_EQ(Target(), "Victory");
    }
  }
  ASSERT_EQ(done.Count("done"), 1);
  EXPECT_EQ(m_Anim->StateCompleteWait(), AnimState::None);
  EXPECT_EQ(Target(), "MoveForward");  // the held-back request, started at the lock's end
  Play(200);
  EXPECT_EQ(done.Count("done"), 1);
}

TEST_F(PlayerAnimationTest, ForcedRequestDuringALockPlaysButKeepsTheLock) {
  testsupport::CallLog parkour;
  Request(AnimState::Parkour_Left, true, true, 0.f, parkour.Note<Action>("done"));
  Play(2);
  // Force changes what plays but leaves StateCompleteWait on Parkour_Left. From here an unforced
  // request is still held back, so only another forced one can get the runner out of Dead.
  Request(AnimState::Dead, false, true);  // a wrong wall mid-parkour
  EXPECT_EQ(Target(), "Dead");
  EXPECT_EQ(m_Anim->StateCompleteWait(), AnimState::Parkour_Left);
  Play(120);  // the parkour state is not playing, so the lock never completes
  EXPECT_EQ(parkour.Count("done"), 0);
  Request(AnimState::Idle, false, false);
  EXPECT_EQ(Target(), "Dead");
  Request(AnimState::MoveForward, false, true);  // the stand-up request is forced
  EXPECT_EQ(Target(), "MoveForward");
}

TEST_F(PlayerAnimationTest, CallbackRequestIsObeyedAtOnce) {
  struct Back : engine::Object {
    PlayerAnimation* anim;
    void On() { anim->SetAnimation(AnimState::MoveForward, false, false, 0.1f, Action(), 0.f); }
  } back;
  back.anim = m_Anim;
  Request(AnimState::Parkour_Right, true, true, 0.f, Action::Bind(&back, &Back::On));
  // The loop stops on the very frame that clears the lock and no further frame runs before the
  // checks. The callback's unforced MoveForward must therefore already be playing or fading in.
  for (int i = 0; i < 200 && m_Anim->StateCompleteWait() != AnimState::None; ++i) Play(1);
  EXPECT_EQ(m_Anim->StateCompleteWait(), AnimState::None);
  EXPECT_EQ(Target(), "MoveForward");
  EXPECT_EQ(m_Anim->EAnimState(), AnimState::MoveForward);
}

TEST_F(PlayerAnimationTest, ForcedRequestStopsAPendingDelayedStart) {
  // A delay of 0.5 s is 15 frames at 30 a second. The forced Dead arrives after 6, and the 30
  // frames that follow would show Victory if the delayed start had survived.
  Request(AnimState::Victory, false, false, 0.5f);
  EXPECT_TRUE(m_Anim->IsDelayedStartPending());
  Play(6);  // 0.2 s
  EXPECT_EQ(Target(), "MoveForward");
  Request(AnimState::Dead, false, true);
  Play(30);  // well past the delay
  EXPECT_EQ(Target(), "Dead");
  EXPECT_FALSE(m_Anim->IsDelayedStartPending());

  Request(AnimState::Idle, false, false, 0.5f);  // and one left alone starts after its delay, in game time
  // 12 frames are 0.4 s, short of the delay; the next 8 bring the total to about 0.67 s, past it.
  Play(12);
  EXPECT_EQ(Target(), "Dead");
  Play(8);
  EXPECT_EQ(Target(), "Idle");
}

TEST_F(PlayerAnimationTest, RandomParkourPlaysBothMovesAboutEvenly) {
  engine::Random::Seed(7);
  int left = 0, right = 0;
  for (int i = 0; i < 2000; ++i) {
    // Force is needed because each pass repeats the same request under the lock left by the one
    // before.
    Request(AnimState::Parkour_Random, true, true);
    if (Target() == "Parkour_Left") ++left;
    if (Target() == "Parkour_Right") ++right;
  }
  EXPECT_EQ(left + right, 2000);
  // For 2000 even choices the standard deviation is about 22, so a margin of 100 allows for chance
  // but not for a clear bias. The fixed seed keeps the result repeatable.
  EXPECT_NEAR(left, 1000, 100);
}

TEST_F(PlayerAnimationTest, RandomSpeedStaysWithinItsRange) {
  for (int i = 0; i < 500; ++i) {
    m_Anim->SetAnimationRandSpeed();
    EXPECT_GE(m_Animator->Speed(), PlayerAnimation::ANIM_SPEED_RAND_RANGE_MIN);
    EXPECT_LE(m_Animator->Speed(), PlayerAnimation::ANIM_SPEED_RAND_RANGE_MAX);
  }
}

}  // namespace
