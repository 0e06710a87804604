// The runner driven through the real scene, physics and input: steering,
// speed-ups and knock-backs, standing up, the goal turn, sounds and skins.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>

#include "engine/core/MathUtil.h"
#include "engine/core/Time.h"
#include "game/data/ModelData.h"
#include "game/player/Cameras.h"
#include "game/player/CharacterSkins.h"
#include "game/player/PlayerFixture.h"
#include "support/CallLog.h"

namespace {

using game::Player;
using AnimState = game::PlayerAnimation::AnimState;

// Raises the game's own events and sets input frames, then checks the runner's state, body
// velocity, animation and sounds after running frames. StartRun comes first wherever the runner
// has to move, since input and movement wait for it. Events act as soon as they are invoked, so
// state and animation can be checked at once, while steering needs a frame to read the input and a
// fixed step to use it. Frames given no length run at 30 a second, and loops that wait for
// something have a frame limit.
class PlayerTest : public testsupport::PlayerFixture {};

TEST_F(PlayerTest, FingerDeltaIsTheSideSpeedClampedToTheBound) {
  Data().SetSideMoveSpeed(10.f);
  StartRun();
  struct Case {
    std::vector<glm::vec2> touches;
    float side;
  };
  const Case cases[] = {
      {{{300.f, 40.f}}, 10.f},             // clamped, vertical movement ignored
      {{{-300.f, 0.f}}, -10.f},            //
      {{{4.f, 0.f}}, 4.f},                 // pixels used directly as a speed
      {{}, 0.f},                           // no finger down
      {{{-6.f, 0.f}, {200.f, 0.f}}, -6.f}  // only touch 0 steers
  };
  for (const Case& c : cases) {
    Touches(c.touches);
    // One frame reads the touches and a fixed step after it turns them into CurrentVelocity.
    Frames(2);
    EXPECT_FLOAT_EQ(Runner().CurrentVelocity().x, c.side);
    EXPECT_FLOAT_EQ(Runner().CurrentVelocity().z, Data().ForwardMoveSpeed());
  }
  // The body follows the wanted velocity (floor friction costs it a little speed).
  Touches({{-300.f, 0.f}});
  Frames(60);
  const glm::vec3 wanted(-10.f, 0.f, Data().ForwardMoveSpeed());
  // Friction shortens the velocity without turning it, so the direction is compared by dot product
  // and the length separately with a wider margin.
  EXPECT_NEAR(glm::dot(glm::normalize(Body().Velocity()), glm::normalize(wanted)), 1.f, 1e-4f);
  EXPECT_NEAR(glm::length(Body().Velocity()), glm::length(wanted), 0.6f);
  // The model holder has turned towards the running direction; the root has not.
  const glm::vec3 facing = Runner().Transform()->ChildAt(0)->Forward();
  // x over z is the tangent of the heading. At a forward speed of 12 it should be -10/12, about
  // -0.83.
  EXPECT_NEAR(facing.x / facing.z, -10.f / Data().ForwardMoveSpeed(), 0.01f);
  EXPECT_NEAR(glm::distance(Runner().Transform()->Forward(), glm::vec3(0, 0, 1)), 0.f, 1e-5f);
}

TEST_F(PlayerTest, SteeringKeysAddASwipeToTheFingerDelta) {
  StartRun();
  const float key = Player::DEFAULT_KEY_STEER_DELTA;
  struct Case {
    engine::Key key;
    float delta;
  };
  for (const Case& c : {Case{engine::Key::Left, -key}, Case{engine::Key::A, -key}, Case{engine::Key::Right, key},
                        Case{engine::Key::D, key}}) {
    // HoldKey replaces the whole input frame, so no finger and no earlier key adds to the delta.
    HoldKey(c.key);
    Frames(2);  // the frame reads the key, the next fixed step uses it
    EXPECT_FLOAT_EQ(Runner().CurrentTouchPositionDelta().x, c.delta);
    // The bound of 15 is written out here while the test leaves the side speed as loaded, so the
    // two must agree if the key delta ever reaches it.
    EXPECT_FLOAT_EQ(Runner().CurrentVelocity().x, std::clamp(c.delta, -15.f, 15.f));
  }
  ClearInput();
  Frames(1);
  EXPECT_FLOAT_EQ(Runner().CurrentTouchPositionDelta().x, 0.f);
}

TEST_F(PlayerTest, ASwipeAcrossTheSameShareOfTheScreenInTheSameTimeSteersTheSameAtAnyFrameRateAndWidth) {
  // A third of the screen's width in half a second (unclamped at 30 fps and
  // 540 px: 12 px a frame), then the finger stays still for half a second.
  struct Case {
    float Fps, Width;
  };
  // The swipe is 180 px over 15 frames in the first case, 12 px a frame. The others come to 6, 24,
  // 12 and 24 px a frame, so using raw pixels as the speed would give different distances. The
  // first case is the reference for the rest.
  const Case cases[] = {{30.f, 540.f}, {60.f, 540.f}, {30.f, 1080.f}, {60.f, 1080.f}, {20.f, 720.f}};
  std::vector<float> moved;
  StartRun();
  for (const Case& c : cases) {
    // Back on the middle line, running straight on.
    ClearInput();
    Runner().Transform()->SetPosition({0.f, 0.f, 0.f});
    // Lets the sideways speed of the previous case die away before the start position is taken.
    Frames(45);
    const int frames = int(c.Fps * 0.5f + 0.5f);
    const float start = Runner().Transform()->Position().x;
    // The finger moves in the first half of these frames and rests in the second, so sideways
    // movement that lags behind the finger is still counted.
    for (int i = 0; i < frames * 2; ++i) {
      engine::InputFrame f;
      f.ScreenSize = {c.Width, c.Width * 16.f / 9.f};
      const float dx = i < frames ? c.Width / 3.f / float(frames) : 0.f;
      f.Touches.push_back(engine::Touch{0, {c.Width / 2.f, 300.f}, {dx, 0.f}, engine::TouchState::Moving});
      engine::Input::SetFrame(f);
      Frames(1, 1.f / c.Fps);
    }
    moved.push_back(Runner().Transform()->Position().x - start);
  }
  // The tolerance below is a share of this distance, so a runner that barely moved must fail here
  // first.
  ASSERT_GT(moved[0], 1.f);
  for (size_t k = 1; k < moved.size(); ++k)
    EXPECT_NEAR(moved[k], moved[0], 0.05f * moved[0]) << cases[k].Fps << " fps, " << cases[k].Width << " px";
}

TEST_F(PlayerTest, AtSteadyRunningEveryDrawnFrameMovesTheRunnerAndItsCameraEvenly) {
  // Physics steps at 50 Hz; frames at 30, 60 and 45 a second.
  auto* camera = game::Cameras::Instance()->Main();
  ASSERT_NE(camera, nullptr);
  StartRun();
  for (float fps : {30.f, 60.f, 45.f}) {
    // As many frames as the rate is always one second, whatever the rate.
    Frames(int(fps), 1.f / fps);  // up to speed
    std::vector<float> runner, view;
    float lastRunner = Runner().Transform()->Position().z;
    float lastView = camera->GetTransform().Position().z;
    for (int frame = 0; frame < int(fps); ++frame) {
      Frames(1, 1.f / fps);
      runner.push_back(Runner().Transform()->Position().z - lastRunner);
      view.push_back(camera->GetTransform().Position().z - lastView);
      lastRunner = Runner().Transform()->Position().z;
      lastView = camera->GetTransform().Position().z;
    }
    for (const auto* advances : {&runner, &view}) {
      const auto [least, most] = std::minmax_element(advances->begin(), advances->end());
      float mean = 0.f;
      for (float a : *advances) mean += a / float(advances->size());
      ASSERT_GT(mean, 0.f);
      // Moving by whole physics steps would fail this. At 30 fps a frame holds one or two steps of
      // 0.02 s, which at speed 12 is 0.24 or 0.48 against a mean of 0.4, a spread of 0.6. Drawn
      // positions must therefore be smoothed between steps, for the camera as well as the runner.
      EXPECT_LE((*most - *least) / mean, 0.1f)
          << fps << " fps, " << (advances == &runner ? "runner" : "camera") << ": " << *least << " to " << *most;
    }
  }
}

TEST_F(PlayerTest, BeforeTheStartTapNothingMovesOrReadsInput) {
  // A finger is held down throughout, so a delta of zero shows that input is not read yet, not
  // that there was none.
  Touches({{300.f, 0.f}});
  Frames(30);
  EXPECT_FALSE(Runner().IsPlayable());
  EXPECT_FLOAT_EQ(Runner().CurrentTouchPositionDelta().x, 0.f);
  EXPECT_NEAR(glm::length(Body().Velocity()), 0.f, 1e-3f);
  EXPECT_EQ(Runner().Animation()->EAnimState(), AnimState::Idle);
  StartRun();
  EXPECT_TRUE(Runner().IsPlayable());
  EXPECT_EQ(Runner().Animation()->EAnimState(), AnimState::MoveForward);
  Frames(10);
  EXPECT_GT(Body().Velocity().z, 1.f);
}

TEST_F(PlayerTest, CorrectWallsAddTheRateAndAWrongWallResetsIt) {
  Data().SetCorrectAccelerationRate(0.2f);
  StartRun();
  for (int i = 0; i < 3; ++i) PEvents().OnCollideCorrectWall.Invoke();
  // The rate is added, not compounded: 1 + 3 * 0.2 = 1.6, where multiplying by 1.2 three times
  // would give 1.728.
  EXPECT_FLOAT_EQ(Runner().AccelerationRate(), 1.6f);
  Frames(2);
  EXPECT_FLOAT_EQ(Runner().CurrentMoveSpeed(), Data().ForwardMoveSpeed() * 1.6f);
  EXPECT_EQ(Runner().State(), Player::PlayerState::Run);
  PEvents().OnCollideInCorrectWall.Invoke();
  EXPECT_FLOAT_EQ(Runner().AccelerationRate(), 1.0f);

  Data().SetIsCorrectAcceleration(false);
  // Drops the sounds of the earlier walls so that the count below covers this one event.
  Mixer().ClearPlayed();
  PEvents().OnCollideCorrectWall.Invoke();
  EXPECT_FLOAT_EQ(Runner().AccelerationRate(), 1.0f);
  ASSERT_EQ(Mixer().Played().size(), 1u);  // only the sound
}

TEST_F(PlayerTest, KnockBackAlongWorldBackwardsThenStandsUpWhenAlmostStopped) {
  StartRun();
  Frames(20);
  // Even with the root turned, the knock-back is along world -z.
  Runner().Transform()->SetRotation(engine::EulerDegrees({0.f, 90.f, 0.f}));
  int standUps = 0;
  glm::vec3 atStandUp(0.f);
  struct Listener : engine::Object {
    std::function<void()> fn;
    void On() { fn(); }
  } listener;
  // Velocity and state are taken inside the callback because the runner is running again
  // afterwards. The state must already be Run when listeners hear of the stand-up.
  listener.fn = [&] {
    ++standUps;
    atStandUp = Body().Velocity();
    EXPECT_EQ(Runner().State(), Player::PlayerState::Run);
  };
  PEvents().OnPlayerStandUp.Subscribe(game::Action::Bind(&listener, &Listener::On));
  PEvents().OnCollideInCorrectWall.Invoke();
  EXPECT_EQ(Runner().State(), Player::PlayerState::InCorrect);
  EXPECT_GE(Runner().KnockBackSpeed(), Data().IncorrectImpulsePower());
  // Checked before any frame runs: the knock-back replaces the forward velocity outright instead
  // of adding to it.
  EXPECT_NEAR(glm::distance(Body().Velocity(), glm::vec3(0.f, 0.f, -Runner().KnockBackSpeed())), 0.f, 1e-4f);
  EXPECT_EQ(Runner().Animation()->EAnimState(), AnimState::Dead);
  Touches({{300.f, 0.f}});  // read, but no effect while knocked back
  int frames = 0;
  while (standUps == 0 && frames < 150) {
    Frames(1);
    ++frames;
    // Skips the frame in which the stand-up happens, since by then the state is Run and steering
    // works again.
    if (standUps == 0) {
      EXPECT_EQ(Runner().State(), Player::PlayerState::InCorrect);
      EXPECT_LE(Body().Velocity().x, 1e-3f);
    }
  }
  ASSERT_EQ(standUps, 1);
  // The runner stands up while still drifting backwards at 0.1 or less, not after a full stop.
  EXPECT_LT(atStandUp.z, 0.f);
  EXPECT_LE(glm::length(atStandUp), 0.1f);
  EXPECT_EQ(Runner().Animation()->EAnimState(), AnimState::MoveForward);
  Frames(5);
  EXPECT_EQ(standUps, 1);
  // The listener is a local object, so it has to leave the event before the test returns.
  PEvents().OnPlayerStandUp.Unsubscribe(game::Action::Bind(&listener, &Listener::On));
}

// Low speed alone does not end a knock-back: the body must also be moving backwards. A velocity of
// exactly zero meets the first condition but not the second, so the runner stays in InCorrect.
TEST_F(PlayerTest, StaysKnockedBackWhileNotMovingBackwards) {
  StartRun();
  Frames(5);
  PEvents().OnCollideInCorrectWall.Invoke();
  for (int i = 0; i < 30; ++i) {
    Body().SetVelocity(glm::vec3(0.f));  // held stopped, step by step: not moving backwards
    Frames(1, 0.02f);
  }
  EXPECT_EQ(Runner().State(), Player::PlayerState::InCorrect);
}

TEST_F(PlayerTest, GoalTurnsTheRootRoundUprightAtTheBoundedRateToFaceBackwards) {
  // At 50 radians a second and steps of 0.02 s the turn covers at most 1 radian a step. Half a
  // circle is 3.14, so it takes four steps and the six below are enough.
  Runner().SetGoalDanceRotateSpeed(50.f);
  StartRun();
  Frames(10);
  SEvents().OnGoal.Invoke();
  EXPECT_EQ(Runner().State(), Player::PlayerState::Goal);
  EXPECT_NEAR(glm::length(Body().Velocity()), 0.f, 1e-5f);
  const float h = engine::Time::FixedStep();
  float previous = 0.f;  // angle from +z
  float leastUp = 1.f;   // the root's and the visible model's up, along world up
  for (int step = 1; step <= 6; ++step) {
    const int64_t before = Eng().FixedStepCount();
    Frames(1, h);
    // A frame need not hold exactly one fixed step, so the allowed turn is scaled by the steps
    // that really ran.
    const float steps = float(Eng().FixedStepCount() - before);
    const glm::vec3 f = Runner().Transform()->Forward();
    // Rounding can take f.z slightly past 1 or -1, where acos gives no number.
    const float angle = std::acos(std::clamp(f.z, -1.f, 1.f));
    EXPECT_LE(angle - previous, 50.f * h * steps + 1e-3f);
    previous = angle;
    leastUp = std::min({leastUp, Runner().Transform()->Up().y, Runner().CurrentModel()->GetTransform().Up().y});
  }
  EXPECT_NEAR(glm::distance(Runner().Transform()->Forward(), glm::vec3(0, 0, -1)), 0.f, 1e-4f);
  // A slow turn, watched through the whole dance: round about the up axis, never head over heels.
  Runner().SetGoalDanceRotateSpeed(2.f);
  SEvents().OnGoal.Invoke();
  // The root already faces backwards from the first turn, so it is set to face +z again for the
  // slow one. At 2 radians a second half a circle takes about 1.6 s, well inside the 150 frames.
  Runner().Transform()->SetRotation(glm::quat(1.f, 0.f, 0.f, 0.f));
  for (int frame = 0; frame < 150; ++frame) {
    Frames(1);
    leastUp = std::min({leastUp, Runner().Transform()->Up().y, Runner().CurrentModel()->GetTransform().Up().y});
  }
  // Covers both turns. A tilt of about 18 degrees would reach 0.95, while a turn about a sideways
  // axis would take the up vector down to -1.
  EXPECT_GE(leastUp, 0.95f);
  EXPECT_NEAR(glm::distance(Runner().Transform()->Forward(), glm::vec3(0, 0, -1)), 0.f, 1e-3f);
}

TEST_F(PlayerTest, GoalCameraPointFollowsWithoutTurning) {
  const glm::vec3 offset = Runner().GoalCameraPoint()->Position() - Runner().Transform()->Position();
  StartRun();
  Touches({{15.f, 0.f}});
  Frames(30);
  EXPECT_NEAR(glm::distance(Runner().GoalCameraPoint()->Position() - Runner().Transform()->Position(), offset), 0.f,
              1e-4f);
  // A quaternion and its negative are the same rotation, hence the absolute value.
  EXPECT_NEAR(std::abs(glm::dot(Runner().GoalCameraPoint()->Rotation(), glm::quat(1, 0, 0, 0))), 1.f, 1e-6f);
}

TEST_F(PlayerTest, VictoryEndsTheGoalSequenceOnceAndReplacesAPendingParkour) {
  testsupport::CallLog ends;
  SEvents().OnGoalSequenceEnd.Subscribe(ends.Note<game::Action>("end"));
  StartRun();
  Frames(3);
  PEvents().OnCollideAnswerDecisionWall.Invoke();  // parkour lock pending
  Frames(3);
  SEvents().OnGoal.Invoke();
  auto* animator = Runner().Animator();
  // This request is unforced, so it must wait behind the victory lock. It would show up in the
  // loop below if the goal had left the runner unlocked.
  Runner().Animation()->SetAnimation(AnimState::MoveForward, false, false, 0.1f, game::Action(), 0.f);
  float normalised = 0.f;
  for (int i = 0; i < 300 && ends.Empty(); ++i) {
    Frames(1);
    // Keeps the last progress seen while Victory was the current state, which is then the point at
    // which the sequence ended: from 0.9 up to, but not including, the clip's end.
    if (animator->CurrentState().HasName("Victory")) normalised = animator->CurrentState().NormalizedTime;
    EXPECT_FALSE(animator->CurrentState().HasName("MoveForward"));  // held back by the victory lock
  }
  ASSERT_EQ(ends.Count("end"), 1);
  EXPECT_GE(normalised, 0.9f);
  EXPECT_LT(normalised, 1.f);
  // Four more seconds, to show that the end event is not raised a second time.
  Frames(120);
  EXPECT_EQ(ends.Count("end"), 1);
  SEvents().OnGoalSequenceEnd.Unsubscribe(ends.Note<game::Action>("end"));
}

TEST_F(PlayerTest, ReactionsPlayTheirSounds) {
  StartRun();
  Mixer().ClearPlayed();
  PEvents().OnCollideCorrectWall.Invoke();
  PEvents().OnCollideInCorrectWall.Invoke();
  PEvents().OnGetDiamond.Invoke();
  std::vector<std::string> clips;
  // The stem drops folder and extension, leaving names that can be compared in the order the
  // events were raised.
  for (const auto& p : Mixer().Played()) clips.push_back(std::filesystem::path(p.Clip).stem().string());
  EXPECT_EQ(clips, (std::vector<std::string>{"correct", "incorrect", "get_diamond"}));
  // The synthesised clips are short, audible and unclipped.
  for (const char* name : {"Sounds/correct", "Sounds/incorrect", "Sounds/clear", "Sounds/get_diamond"}) {
    auto clip = game::SoundClips::Get(name);
    ASSERT_NE(clip, nullptr) << name;
    EXPECT_GT(clip->Length(), 0.1f) << name;
    EXPECT_LT(clip->Length(), 2.f) << name;
    float peak = 0.f;
    for (float v : clip->Samples()) peak = std::max(peak, std::abs(v));
    EXPECT_GT(peak, 0.3f) << name;
    // Full scale is 1, so a peak of 0.9 or less leaves some headroom.
    EXPECT_LE(peak, 0.9f) << name;
  }
}

TEST_F(PlayerTest, ChangeSkinContinuesTheAnimationAndChangeColorPaintsTheNewModel) {
  StartRun();
  Frames(5);
  auto& models = Eng().SharedAssets().Get<game::ModelData>("ModelData");
  ASSERT_GE(models.CharacterModels().size(), 3u);
  engine::SceneObject* before = Runner().CurrentModel();
  ASSERT_NE(before, nullptr);
  // Skin 0 carries the cap; skin 1 lists it among its parts to strip.
  EXPECT_NE(before->GetTransform().FindChild("Cap"), nullptr);
  const game::CharacterModel& skin = models.CharacterModels()[1];
  // A copy, so the made-up part name below does not end up in the shared model data.
  std::vector<std::string> strip = skin.DeleteItems();
  strip.push_back("NoSuchPart");  // skipped with a warning
  Runner().ChangeSkin(*skin.Model(), game::CharacterSkins::Avatar(skin.Avatar()), strip);
  engine::SceneObject* after = Runner().CurrentModel();
  // The old model is compared by address only and is not used again after the change.
  ASSERT_NE(after, before);
  auto mat = game::CharacterSkins::MaterialNamed(skin.Materials()[1]);
  // Must come after ChangeSkin, as the colour goes to the model in place at the time of the call.
  Runner().ChangeColor(mat);
  Frames(1);
  EXPECT_EQ(Runner().CurrentModel(), after);
  EXPECT_EQ(after->GetTransform().Parent(), Runner().Transform()->ChildAt(0));
  EXPECT_EQ(after->GetTransform().FindChild("Cap"), nullptr);
  EXPECT_EQ(Logs().CountContaining("NoSuchPart"), 1);
  EXPECT_EQ(Runner().Animation()->EAnimState(), AnimState::MoveForward);
  // The new model may still be fading into the state, so either side of a cross-fade counts.
  EXPECT_TRUE(Runner().Animator()->CurrentState().HasName("MoveForward") ||
              Runner().Animator()->NextState().HasName("MoveForward"));
  ASSERT_NE(Runner().ModelRenderer(), nullptr);
  // The renderer must have been looked up again on the new model, or the colour would have gone to
  // the old one.
  EXPECT_EQ(&Runner().ModelRenderer()->Owner(), after);
  EXPECT_EQ(Runner().ModelRenderer()->MaterialIn(0)->Color(), mat->Color());
}

}  // namespace
