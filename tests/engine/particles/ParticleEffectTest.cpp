// The particle simulation: emission, motion and looks over life, the end of an
// effect and its self-removal.
#include <gtest/gtest.h>

#include <glm/gtc/quaternion.hpp>

#include "engine/core/Engine.h"
#include "engine/core/Random.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/particles/ParticleEffect.h"
#include "engine/particles/ParticleEffectJson.h"

#include <nlohmann/json.hpp>
#include <stdexcept>
#include <vector>

namespace engine {
namespace {

// Each test gets a fresh fixture, so an engine with one empty active scene. Time passes in one of
// two ways: engine.Step runs the effect as part of the scene, creation and removal included, while
// Simulate advances just the effect by hand.
class ParticleTest : public ::testing::Test {
 protected:
  ParticleTest() {
    engine.Scenes().Register("Test", [](Scene&) {});
    engine.Scenes().LoadNow("Test");
    // The fixed seed makes the random draws of each test repeatable; the cone test seeds with the
    // same 7 again to replay its burst.
    Random::Seed(7);
  }
  // Needs the active scene loaded by the constructor. The scene object owns the returned effect,
  // so the reference dies with that object.
  ParticleEffect& Effect(const ParticleEffectTemplate& t, glm::vec3 pos = glm::vec3(0.f)) {
    SceneObject& go = engine.Scenes().ActiveScene()->CreateObject("Effect");
    go.GetTransform().SetPosition(pos);
    auto& e = go.Add<ParticleEffect>();
    e.SetTemplate(t);
    return e;
  }
  Engine engine;
};

TEST_F(ParticleTest, BurstLivesItsLifetimeThenTheEffectRemovesItself) {
  ParticleEffectTemplate t;
  t.Bursts = {{0.f, 20}, {0.5f, 5}};
  t.Duration = 0.6f;
  t.StartLifetimeMin = t.StartLifetimeMax = 1.f;
  t.WhenDone = ParticleWhenDone::Destroy;
  ParticleEffect& e = Effect(t);
  // Watches the object through a Ref, which turns false once the object is gone; the plain
  // reference e must not be used after that.
  Ref<SceneObject> obj(e.Owner());
  engine.Step(0.f);  // Start: plays on created, the first burst at once
  EXPECT_EQ(e.ParticleCount(), 20);
  // At 0.6 s both bursts are out and the older is 0.6 s into its 1 s life, hence 20 + 5.
  for (int i = 0; i < 6; ++i) engine.Step(0.1f);
  EXPECT_EQ(e.ParticleCount(), 25);
  for (int i = 0; i < 6; ++i) engine.Step(0.1f);  // 1.2 s: the first burst is gone
  EXPECT_EQ(e.ParticleCount(), 5);
  EXPECT_FALSE(e.IsPlaying());
  // Emission ended at 0.6 s, but the object has to stay while the second burst lives, until 0.5 +
  // 1 = 1.5 s. The five steps below reach 1.7 s.
  EXPECT_TRUE(obj);
  for (int i = 0; i < 5; ++i) engine.Step(0.1f);
  EXPECT_FALSE(obj) << "an ended effect with the Destroy when-done action removes its object";
}

TEST_F(ParticleTest, ContinuousRateAndCap) {
  struct Case {
    float rate;
    int32_t cap;
    int32_t expected;
  };
  // Particles live 5 s and the run takes 2 s, so the count is all that was emitted. At 33 per
  // second a step of 1/30 s owes 1.1 particles: the fraction must carry over, or only 30 would
  // appear. The last case would emit 200 but is held at its cap.
  for (Case c : {Case{50.f, 500, 50}, Case{33.f, 500, 33}, Case{200.f, 120, 120}}) {
    ParticleEffectTemplate t;
    t.EmissionRate = c.rate;
    t.Duration = 1.f;
    t.MaxParticles = c.cap;
    t.StartLifetimeMin = t.StartLifetimeMax = 5.f;
    t.PlayOnCreate = false;
    ParticleEffect& e = Effect(t);
    e.Play();
    for (int i = 0; i < 60; ++i) e.Simulate(1.f / 30.f);  // 2 s: past the duration
    EXPECT_EQ(e.ParticleCount(), c.expected) << c.rate;
    EXPECT_FALSE(e.IsPlaying());
  }
}

TEST_F(ParticleTest, MotionSizeAndColourOverLife) {
  ParticleEffectTemplate t;
  t.Bursts = {{0.f, 1}};
  t.SpreadAngle = 0.f;  // straight up the emitter's axis
  t.StartSpeedMin = t.StartSpeedMax = 10.f;
  t.StartLifetimeMin = t.StartLifetimeMax = 2.f;
  t.GravityScale = 1.f;
  t.StartSize = 1.f;
  t.EndSize = 0.f;
  t.StartColor = {1, 0, 0, 1};
  t.EndColor = {0, 0, 1, 0};
  t.PlayOnCreate = false;
  ParticleEffect& e = Effect(t, {1, 2, 3});
  e.Play();
  // Play itself emits the burst at time 0, before any Simulate.
  ASSERT_EQ(e.ParticleCount(), 1);
  const Particle& p0 = e.Particles()[0];
  EXPECT_EQ(p0.Position, glm::vec3(1, 2, 3));
  for (int i = 0; i < 100; ++i) e.Simulate(0.01f);  // 1 s: half its life
  const Particle& p = e.Particles()[0];
  EXPECT_NEAR(p.Velocity.y, 10.f - 9.81f, 1e-3f);
  // Each step moves by the already updated velocity, so the fall is 9.81 * 0.01² * 5050 = 4.954
  // instead of 4.905. That drift of 0.049 fits the tolerance of 0.06.
  EXPECT_NEAR(p.Position.y, 2.f + 10.f - 0.5f * 9.81f, 0.06f);  // semi-implicit steps drift a little
  EXPECT_NEAR(p.Position.x, 1.f, 1e-5f);
  EXPECT_NEAR(p.Size, 0.5f, 1e-4f);
  EXPECT_NEAR(p.Color.x, 0.5f, 1e-4f);
  EXPECT_NEAR(p.Color.z, 0.5f, 1e-4f);
  EXPECT_NEAR(p.Color.w, 0.5f, 1e-4f);
}

TEST_F(ParticleTest, SpreadStaysInsideTheConeAroundTheEmitterAxisAndRepeats) {
  ParticleEffectTemplate t;
  t.Bursts = {{0.f, 200}};
  t.SpreadAngle = 30.f;
  t.PlayOnCreate = false;
  ParticleEffect& e = Effect(t);
  // Turned so that its up axis points along +z (the running direction).
  e.GetTransform().SetRotation(glm::angleAxis(glm::radians(90.f), glm::vec3(1, 0, 0)));
  e.Play();
  float widest = 0.f;
  for (auto& p : e.Particles()) {
    // With the axis on +z, the z of the unit velocity is the cosine of the angle to it. The clamp
    // keeps rounding just past 1 from making acos return NaN.
    float angle = glm::degrees(std::acos(glm::clamp(glm::normalize(p.Velocity).z, -1.f, 1.f)));
    EXPECT_LE(angle, 30.01f);
    widest = std::max(widest, angle);
  }
  EXPECT_GT(widest, 20.f);  // it does spread
  // A copy, because Clear and Play replace the particles. The replay matches only if nothing draws
  // a random number between seeding and the burst.
  glm::vec3 first = e.Particles()[0].Velocity;
  Random::Seed(7);
  e.Clear();
  e.Play();
  EXPECT_EQ(e.Particles()[0].Velocity, first);
}

TEST_F(ParticleTest, LoopingEffectKeepsEmittingUntilStopped) {
  ParticleEffectTemplate t;
  t.Loop = true;
  t.Duration = 0.5f;
  t.Bursts = {{0.f, 3}};
  t.StartLifetimeMin = t.StartLifetimeMax = 10.f;
  t.WhenDone = ParticleWhenDone::Destroy;
  t.PlayOnCreate = false;
  ParticleEffect& e = Effect(t);
  e.Play();
  for (int i = 0; i < 20; ++i) e.Simulate(0.1f);  // 2 s: four cycles, the fifth begins
  // Cycles begin at 0, 0.5, 1, 1.5 and 2 s with 3 particles each, and a 10 s life lets none
  // expire.
  EXPECT_EQ(e.ParticleCount(), 15);
  e.Stop();
  // Another second of looping would have added particles. Stop ends emission but leaves the living
  // ones, so the effect counts as alive and its Destroy action has to wait.
  e.Simulate(1.f);
  EXPECT_EQ(e.ParticleCount(), 15);
  EXPECT_TRUE(e.IsAlive());
}

}  // namespace
}  // namespace engine

// Authored looks: every field by its name, defaults for keys left out, and a
// clear error for a typo or a value of the wrong kind.
TEST(ParticleEffectJsonTest, ReadsFieldsByNameAndRefusesWhatItDoesNotKnow) {
  const auto t = engine::ReadParticleEffect(engine::ContentFile("Look.json", R"({"Duration": 0.5, "Loop": true,
        "Bursts": [[0.0, 3], [0.25, 7]], "StartColor": [1, 0.5, 0, 1], "WhenDone": "Destroy", "MaxParticles": 4})")
                                                .Root());
  EXPECT_FLOAT_EQ(t.Duration, 0.5f);
  EXPECT_TRUE(t.Loop);
  ASSERT_EQ(t.Bursts.size(), 2u);
  EXPECT_EQ(t.Bursts[1].Count, 7);
  EXPECT_FLOAT_EQ(t.Bursts[1].Time, 0.25f);
  EXPECT_EQ(t.StartColor, glm::vec4(1.f, 0.5f, 0.f, 1.f));
  EXPECT_EQ(t.WhenDone, engine::ParticleWhenDone::Destroy);
  EXPECT_EQ(t.MaxParticles, 4);
  // Compared with a default template instead of a number, so changing the default does not break
  // the test.
  EXPECT_FLOAT_EQ(t.SpreadAngle, engine::ParticleEffectTemplate{}.SpreadAngle);
  // A colour may be an HTML colour too, with or without its alpha.
  const auto html = engine::ReadParticleEffect(
      engine::ContentFile("Look.json", R"({"StartColor": "#FF8000", "EndColor": "#FF800000"})").Root());
  // Hex 80 is 128 of 255. Six digits leave alpha at 1; the eight-digit form below takes it from
  // the last pair, 00.
  EXPECT_EQ(html.StartColor, glm::vec4(1.f, 128.f / 255.f, 0.f, 1.f));
  EXPECT_EQ(html.EndColor, glm::vec4(1.f, 128.f / 255.f, 0.f, 0.f));

  struct Case {
    const char* json;
    // A part of the expected message: file name, path to the value, then the reason. An error at
    // the root has no key, so its path is a dash.
    const char* says;
  };
  for (const Case& c :
       std::vector<Case>{{R"({"Durtion": 1})", "Look.json: Durtion: unknown key"},
                         {R"({"Duration": "long"})", "Look.json: Duration: expected a number"},
                         {R"({"Bursts": [[0, -1]]})", "Look.json: Bursts[0][1]: expected a whole number"},
                         {R"({"EndColor": [1, 1, 1]})", "Look.json: EndColor: expected 4 numbers, found an array of 3"},
                         {R"({"StartColor": [1, 1, 1, 7]})", "Look.json: StartColor: expected a number from 0 to 1"},
                         {R"({"EndColor": "#12345"})", "Look.json: EndColor: expected an HTML colour"},
                         {R"({"WhenDone": "Explode"})", "Look.json: WhenDone: expected"},
                         {R"([1, 2])", "Look.json: -: expected an object"}}) {
    try {
      engine::ReadParticleEffect(engine::ContentFile("Look.json", c.json).Root());
      // Reached only when the read did not throw. It records the failure without ending the loop,
      // so the remaining cases still run.
      ADD_FAILURE() << "accepted " << c.json;
    } catch (const std::runtime_error& e) {
      EXPECT_NE(std::string(e.what()).find(c.says), std::string::npos) << e.what();
    }
  }
}
