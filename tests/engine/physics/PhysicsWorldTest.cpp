// Real Bullet underneath: bodies fall, rest, pass triggers and collide; the
// event log is a recording component on each object.
#include <gtest/gtest.h>

#include <glm/gtc/quaternion.hpp>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Layers.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/core/SceneObject.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/PhysicsBody.h"
#include "engine/physics/PhysicsWorld.h"

namespace engine {
namespace {

constexpr float H = 0.02f;

// Writes every notification it receives as "<kind>:<other object's name>".
class EventLog final : public Component {
 public:
  ENGINE_COMPONENT(EventLog)
  std::vector<std::string>* Lines = nullptr;
  std::vector<Collision>* Collisions = nullptr;
  bool DestroySelfOnEnter = false;
  bool DisableOtherOnEnter = false;
  bool CopySelfOnEnter = false;

  void Note(const std::string& what, const SceneObject& other) {
    if (Lines) Lines->push_back(Name() + " " + what + ":" + other.Name());
  }
  void OnCollisionBegin(const Collision& c) override {
    Note("enter", *c.OtherObject);
    if (Collisions) Collisions->push_back(c);
    if (DestroySelfOnEnter) Destroy(Owner());
    if (DisableOtherOnEnter) c.OtherCollider->SetEnabled(false);
    if (CopySelfOnEnter) {
      CopySelfOnEnter = false;
      Spawn(Owner());
    }
  }
  void OnCollisionStay(const Collision& c) override { Note("stay", *c.OtherObject); }
  void OnCollisionEnd(const Collision& c) override { Note("exit", *c.OtherObject); }
  void OnTriggerBegin(Collider& o) override {
    Note("tenter", o.Owner());
    if (DestroySelfOnEnter) Destroy(Owner());
  }
  void OnTriggerStay(Collider& o) override { Note("tstay", o.Owner()); }
  void OnTriggerEnd(Collider& o) override { Note("texit", o.Owner()); }
};

class PhysicsTest : public ::testing::Test {
 protected:
  PhysicsTest() {
    engine.Scenes().Register("Test", [](Scene&) {});
    engine.Scenes().LoadNow("Test");
    world = &engine.AddSystem<PhysicsWorld>();
  }
  Scene& S() { return *engine.Scenes().ActiveScene(); }
  SceneObject& Box(const std::string& name, glm::vec3 pos, glm::vec3 size, bool dynamic, bool trigger = false) {
    SceneObject& go = S().CreateObject(name);
    go.GetTransform().SetPosition(pos);
    if (dynamic) go.Add<PhysicsBody>();
    auto& box = go.Add<BoxCollider>();
    box.SetSize(size);
    box.SetTrigger(trigger);
    auto& log = go.Add<EventLog>();
    log.Lines = &lines;
    return go;
  }
  // Whole fixed steps, one frame each.
  void Steps(int n) {
    for (int i = 0; i < n; ++i) engine.Step(H);
  }
  int Count(const std::string& line) const { return static_cast<int>(std::count(lines.begin(), lines.end(), line)); }

  Engine engine{EngineSettings{H, 8, 1.f / 3.f, 1}};
  PhysicsWorld* world = nullptr;
  std::vector<std::string> lines;
};

TEST_F(PhysicsTest, BodyFallsOntoFloorAndRests) {
  Box("Floor", {0, -0.5f, 0}, {20, 1, 20}, false);
  SceneObject& box = Box("Box", {0, 3, 0}, {1, 1, 1}, true);
  auto* rb = box.Find<PhysicsBody>();
  Steps(10);
  EXPECT_LT(box.GetTransform().Position().y, 3.f);
  EXPECT_LT(rb->Velocity().y, -1.f);
  Steps(200);
  EXPECT_NEAR(box.GetTransform().Position().y, 0.5f, 0.03f);
  EXPECT_NEAR(glm::length(rb->Velocity()), 0.f, 0.05f);
  EXPECT_EQ(Count("Box enter:Floor"), 1);
  EXPECT_EQ(Count("Floor enter:Box"), 1);
  EXPECT_EQ(Count("Box exit:Floor"), 0);
  EXPECT_GT(Count("Box stay:Floor"), 100);
}

TEST_F(PhysicsTest, TriggerReportsEnterOnceStayEachStepExitOnce) {
  world->SetGravity({0, 0, 0});
  Box("Gate", {0, 0, 5}, {4, 4, 0.5f}, false, true);
  SceneObject& runner = Box("Runner", {0, 0, 0}, {1, 1, 1}, true);
  runner.Find<PhysicsBody>()->SetVelocity({0, 0, 5});
  Steps(100);  // 10 units: through the gate and well past it
  EXPECT_EQ(Count("Gate tenter:Runner"), 1);
  EXPECT_EQ(Count("Runner tenter:Gate"), 1);
  EXPECT_EQ(Count("Runner texit:Gate"), 1);
  // Overlap while |z - 5| < 0.75 (half depths 0.25 + 0.5): 1.5 units at 0.1 per step.
  int stays = Count("Runner tstay:Gate");
  EXPECT_GE(stays, 12);
  EXPECT_LE(stays, 16);
  // Enter, then only stays, then exit: in order.
  std::vector<std::string> mine;
  for (auto& l : lines)
    if (l.rfind("Runner", 0) == 0) mine.push_back(l);
  ASSERT_GE(mine.size(), 3u);
  EXPECT_EQ(mine.front(), "Runner tenter:Gate");
  EXPECT_EQ(mine.back(), "Runner texit:Gate");
  EXPECT_EQ(runner.Find<PhysicsBody>()->Velocity().z, 5.f);  // a trigger never pushes
}

TEST_F(PhysicsTest, ContinuousDetectionCatchesThinTriggerAtHighSpeed) {
  world->SetGravity({0, 0, 0});
  Box("Decision", {0, 0, 5}, {4, 4, 0.05f}, false, true);
  SceneObject& runner = Box("Runner", {0, 0, 0}, {0.5f, 0.5f, 0.5f}, true);
  auto* rb = runner.Find<PhysicsBody>();
  rb->SetContinuousDetection(true);
  rb->SetVelocity({0, 0, 110});  // 2.2 units a step: z = 4.4, then 6.6 jumps the trigger
  Steps(6);
  EXPECT_EQ(Count("Runner tenter:Decision"), 1);
  EXPECT_EQ(Count("Runner texit:Decision"), 1);
}

TEST_F(PhysicsTest, ContinuousDetectionStopsAtThinPanel) {
  world->SetGravity({0, 0, 0});
  Box("Panel", {0, 0, 5}, {4, 4, 0.05f}, false);
  SceneObject& runner = Box("Runner", {0, 0, 0}, {0.5f, 0.5f, 0.5f}, true);
  auto* rb = runner.Find<PhysicsBody>();
  rb->SetContinuousDetection(true);
  rb->SetVelocity({0, 0, 110});
  Steps(6);
  EXPECT_LT(runner.GetTransform().Position().z, 5.f);
  EXPECT_EQ(Count("Runner enter:Panel"), 1);
}

TEST_F(PhysicsTest, CollisionBeginCarriesContactsAndRelativeVelocity) {
  world->SetGravity({0, 0, 0});
  std::vector<Collision> got;
  SceneObject& wall = Box("Wall", {0, 0, 2}, {4, 4, 0.4f}, false);
  SceneObject& mover = Box("Mover", {0, 0, 0}, {1, 1, 1}, true);
  mover.Find<EventLog>()->Collisions = &got;
  wall.Find<PhysicsBody>();
  mover.Find<PhysicsBody>()->SetVelocity({0, 0, 6});
  Steps(40);
  ASSERT_EQ(got.size(), 1u);
  const Collision& c = got[0];
  EXPECT_EQ(c.OtherObject, &wall);
  EXPECT_EQ(c.OtherTransform, &wall.GetTransform());
  EXPECT_EQ(c.OtherBody, nullptr);
  ASSERT_FALSE(c.Contacts.empty());
  for (auto& p : c.Contacts) {
    EXPECT_NEAR(p.Point.z, 1.8f, 0.1f);    // the wall's front face
    EXPECT_NEAR(p.Normal.z, -1.f, 1e-3f);  // from the wall towards the mover
    EXPECT_EQ(p.OtherCollider, wall.Find<BoxCollider>());
  }
  EXPECT_NEAR(c.RelativeVelocity.z, -6.f, 1e-3f);  // the wall's velocity minus the mover's
  EXPECT_EQ(Count("Wall enter:Mover"), 1);
}

TEST_F(PhysicsTest, RelativeVelocityOfTwoMovingBodies) {
  world->SetGravity({0, 0, 0});
  std::vector<Collision> got;
  SceneObject& a = Box("A", {0, 0, 0}, {1, 1, 1}, true);
  SceneObject& b = Box("B", {0, 0, 3}, {1, 1, 1}, true);
  b.Find<EventLog>()->Collisions = &got;
  a.Find<PhysicsBody>()->SetVelocity({0, 0, 4});
  b.Find<PhysicsBody>()->SetVelocity({1, 0, -2});
  Steps(40);
  ASSERT_FALSE(got.empty());
  EXPECT_NEAR(got[0].RelativeVelocity.x, -1.f, 1e-3f);
  EXPECT_NEAR(got[0].RelativeVelocity.z, 6.f, 1e-3f);
  EXPECT_EQ(got[0].OtherBody, a.Find<PhysicsBody>());
}

TEST_F(PhysicsTest, KinematicBodySwitchedToDynamicStartsFalling) {
  SceneObject& part = Box("Part", {0, 5, 0}, {1, 1, 1}, true);
  auto* rb = part.Find<PhysicsBody>();
  rb->SetIsKinematic(true);
  rb->Sleep();
  Steps(20);
  EXPECT_EQ(part.GetTransform().Position().y, 5.f);
  part.GetTransform().SetPosition({1, 6, 0});  // a kinematic body follows its transform
  Steps(1);
  EXPECT_EQ(part.GetTransform().Position(), glm::vec3(1, 6, 0));
  rb->SetIsKinematic(false);
  Steps(10);
  EXPECT_LT(part.GetTransform().Position().y, 5.9f);
  EXPECT_LT(rb->Velocity().y, -1.f);
}

TEST_F(PhysicsTest, AccelerationClosesFractionOfGapPerStep) {
  world->SetGravity({0, 0, 0});
  SceneObject& runner = Box("Runner", {0, 0, 0}, {1, 1, 1}, true);
  auto* rb = runner.Find<PhysicsBody>();
  rb->SetMass(70.f);  // the acceleration must not care
  const glm::vec3 target(3, 0, 10);
  const float a = 5.f;
  glm::vec3 v = rb->Velocity();
  for (int i = 0; i < 5; ++i) {
    rb->ApplyAcceleration(a * (target - rb->Velocity()));
    EXPECT_EQ(rb->Velocity(), v);  // acts in the coming step, not at once
    Steps(1);
    glm::vec3 expected = v + a * H * (target - v);
    EXPECT_NEAR(rb->Velocity().x, expected.x, 1e-4f);
    EXPECT_NEAR(rb->Velocity().z, expected.z, 1e-4f);
    v = rb->Velocity();
  }
}

TEST_F(PhysicsTest, ForceKinds) {
  world->SetGravity({0, 0, 0});
  auto* rb = Box("B", {0, 0, 0}, {1, 1, 1}, true).Find<PhysicsBody>();
  rb->SetMass(2.f);
  rb->ApplyImpulse({0, 0, 4});
  EXPECT_EQ(rb->Velocity(), glm::vec3(0, 0, 2));
  rb->SetVelocity({0, 0, 0});
  rb->ChangeVelocity({0, 0, -30});
  EXPECT_EQ(rb->Velocity(), glm::vec3(0, 0, -30));
  rb->SetVelocity({0, 0, 0});
  rb->ApplyForce({0, 0, 100});  // 50 units/s² over one step
  Steps(1);
  EXPECT_NEAR(rb->Velocity().z, 1.f, 1e-4f);
}

TEST_F(PhysicsTest, DisabledOrInactiveCollidersAreSilent) {
  for (int variant = 0; variant < 2; ++variant) {
    lines.clear();
    world->SetGravity({0, 0, 0});
    SceneObject& gate = Box("Gate" + std::to_string(variant), {0, 0, 3}, {4, 4, 1}, false, true);
    SceneObject& wall = Box("Wall" + std::to_string(variant), {0, 0, 6}, {4, 4, 1}, false);
    if (variant == 0) {
      gate.Find<BoxCollider>()->SetEnabled(false);
      wall.Find<BoxCollider>()->SetEnabled(false);
    } else {
      gate.SetSwitchedOn(false);
      wall.SetSwitchedOn(false);
    }
    SceneObject& runner = Box("Runner", {0, 0, 0}, {1, 1, 1}, true);
    runner.Find<PhysicsBody>()->SetVelocity({0, 0, 10});
    Steps(100);
    EXPECT_TRUE(lines.empty()) << "variant " << variant << ": " << lines.front();
    EXPECT_GT(runner.GetTransform().Position().z, 9.f) << "passed through the disabled wall";
    Destroy(runner);
    Destroy(gate);
    Destroy(wall);
    Steps(1);
  }
}

TEST_F(PhysicsTest, ColliderChangesTakeEffectNextStep) {
  world->SetGravity({0, 0, 0});
  SceneObject& gate = Box("Gate", {0, 0, 30}, {1, 1, 1}, false, true);
  SceneObject& runner = Box("Runner", {0, 0, 0}, {1, 1, 1}, true);
  Steps(2);
  EXPECT_TRUE(lines.empty());
  gate.GetTransform().SetPosition({0, 0, 0.5f});  // moved onto the runner
  Steps(1);
  EXPECT_EQ(Count("Runner tenter:Gate"), 1);
  gate.Find<BoxCollider>()->SetSize({0.01f, 0.01f, 0.01f});
  gate.Find<BoxCollider>()->SetCenter({0, 0, 20});
  Steps(1);
  EXPECT_EQ(Count("Runner texit:Gate"), 1);
  (void)runner;
}

TEST_F(PhysicsTest, ABodyAddedToOrRemovedFromAStaticColliderTakesEffectNextStep) {
  SceneObject& crate = Box("Crate", {0, 3, 0}, {1, 1, 1}, false);
  Steps(3);
  EXPECT_FLOAT_EQ(crate.GetTransform().Position().y, 3.f);  // static
  crate.Add<PhysicsBody>();
  Steps(3);
  EXPECT_LT(crate.GetTransform().Position().y, 3.f);
  engine::Destroy(*crate.Find<PhysicsBody>());
  Steps(1);
  const float stopped = crate.GetTransform().Position().y;
  Steps(3);
  EXPECT_FLOAT_EQ(crate.GetTransform().Position().y, stopped);  // static again
}

TEST_F(PhysicsTest, ABodysNextColliderTakesOverWhenTheFirstIsSwitchedOff) {
  // Alone, and with shards switching on and off elsewhere in the same steps
  // (which must not hide the change).
  Box("Floor", {0, -0.5f, 0}, {40, 1, 20}, false);
  auto crate = [this](const char* name, float x) -> SceneObject& {
    SceneObject& go = Box(name, {x, 0.5f, 0}, {1, 1, 1}, true);
    go.Add<BoxCollider>().SetCenter({0, 1, 0});  // a second shape above the first, carried along
    return go;
  };
  SceneObject& alone = crate("Alone", -5.f);
  SceneObject& busy = crate("Busy", 0.f);
  SceneObject& other = Box("Other", {5, 0.5f, 0}, {1, 1, 1}, true);
  Steps(20);
  EXPECT_NEAR(alone.GetTransform().Position().y, 0.5f, 0.05f);  // resting on the first
  EXPECT_NEAR(busy.GetTransform().Position().y, 0.5f, 0.05f);

  alone.Find<BoxCollider>()->SetEnabled(false);
  Steps(40);
  // Now the second drives the body: it falls until that shape rests on the floor.
  EXPECT_NEAR(alone.GetTransform().Position().y, -0.5f, 0.05f);
  EXPECT_NEAR(busy.GetTransform().Position().y, 0.5f, 0.05f);
  // Back on, the first drives it again: lifted just clear of the floor, the
  // body settles on the first shape.
  alone.Find<BoxCollider>()->SetEnabled(true);
  alone.GetTransform().SetPosition({-5.f, 0.6f, 0.f});
  Steps(40);
  EXPECT_NEAR(alone.GetTransform().Position().y, 0.5f, 0.05f);
  // An object's own shapes never touch each other.
  EXPECT_EQ(std::count(lines.begin(), lines.end(), "Alone enter:Alone"), 0);

  busy.Find<BoxCollider>()->SetEnabled(false);
  other.Find<BoxCollider>()->SetEnabled(false);
  other.Find<BoxCollider>()->SetEnabled(true);
  Steps(40);
  EXPECT_NEAR(busy.GetTransform().Position().y, -0.5f, 0.05f);
  EXPECT_NEAR(other.GetTransform().Position().y, 0.5f, 0.05f);
}

TEST_F(PhysicsTest, LayerMatrixFiltersPairs) {
  ASSERT_TRUE(Layers::Define(8, "WallPart"));
  world->SetLayersPassThrough("WallPart", "WallPart");
  EXPECT_TRUE(world->LayersPassThrough(8, 8));
  EXPECT_THROW(world->SetLayersPassThrough("WallPart", "NoSuchLayer"), std::invalid_argument);
  Box("Floor", {0, -0.5f, 0}, {20, 1, 20}, false);
  SceneObject& lower = Box("Lower", {0, 0.5f, 0}, {1, 1, 1}, true);
  SceneObject& upper = Box("Upper", {0, 2.f, 0}, {1, 1, 1}, true);
  lower.SetLayer(8);
  upper.SetLayer(8);
  Steps(100);
  EXPECT_EQ(Count("Upper enter:Lower"), 0);
  EXPECT_NEAR(upper.GetTransform().Position().y, 0.5f, 0.05f);  // fell through onto the floor
}

TEST_F(PhysicsTest, HandlerMayDestroyItsOwnObjectOrDisableOrCopy) {
  Box("Floor", {0, -0.5f, 0}, {20, 1, 20}, false);
  SceneObject& a = Box("Doomed", {-2, 1, 0}, {1, 1, 1}, true);
  a.Find<EventLog>()->DestroySelfOnEnter = true;
  a.Add<EventLog>().Lines = &lines;  // a second receiver after the destroying one
  SceneObject& c = Box("Copier", {2, 1, 0}, {1, 1, 1}, true);
  c.Find<EventLog>()->CopySelfOnEnter = true;
  SceneObject& b = Box("Disabler", {0, 1, 0}, {1, 1, 1}, true);
  b.Find<EventLog>()->DisableOtherOnEnter = true;
  SceneObject& late = Box("Late", {4, 1, 0}, {1, 1, 1}, true);
  Steps(120);
  EXPECT_EQ(Count("Doomed enter:Floor"), 1);  // the second receiver saw nothing
  EXPECT_EQ(Count("Copier enter:Floor"), 1);
  // Its pair comes after the disabler's in the same delivery: the floor is gone.
  EXPECT_EQ(Count("Late enter:Floor"), 0);
  EXPECT_LT(late.GetTransform().Position().y, -5.f);
  EXPECT_EQ(Scenes().ActiveScene()->FindRoot("Doomed"), nullptr);
  // The floor was disabled by the disabler: everything falls from then on.
  EXPECT_LT(b.GetTransform().Position().y, -5.f);
  EXPECT_EQ(world->ColliderCount(), 4);  // copier, disabler, late and the copy
}

TEST_F(PhysicsTest, MeshColliderHullFallsOntoTriangleMeshFloor) {
  SceneObject& floor = S().CreateObject("Floor");
  MeshData quad;
  quad.Positions = {{-10, 0, -10}, {10, 0, -10}, {10, 0, 10}, {-10, 0, 10}};
  quad.Indices = {0, 2, 1, 0, 3, 2};
  floor.Add<MeshCollider>().SetMesh(quad);
  // A shard: a prism whose vertices sit away from the object's origin.
  SceneObject& shard = S().CreateObject("Shard");
  shard.GetTransform().SetPosition({0, 2, 0});
  auto& rb = shard.Add<PhysicsBody>();
  rb.SetIsKinematic(true);  // held first: its mesh is a triangle mesh, then a hull once let go
  MeshData prism;
  for (float z : {0.f, 0.2f}) {
    prism.Positions.push_back({1.f, 0.f, z});
    prism.Positions.push_back({1.6f, 0.f, z});
    prism.Positions.push_back({1.3f, 0.5f, z});
  }
  prism.Indices = {0, 1, 2, 3, 5, 4};
  auto& mc = shard.Add<MeshCollider>();
  mc.SetMesh(prism);
  MeshData bad = prism;
  bad.Indices.push_back(99);
  EXPECT_THROW(mc.SetMesh(bad), std::invalid_argument);
  Steps(5);
  EXPECT_EQ(shard.GetTransform().Position().y, 2.f);
  rb.SetIsKinematic(false);
  Steps(150);
  // The lowest vertex rests on the floor, without tipping or drifting.
  Bounds b = mc.WorldBounds();
  EXPECT_NEAR(b.Min().y, 0.f, 0.03f);
  EXPECT_NEAR(b.Center().x, 1.3f, 0.05f);
}

TEST_F(PhysicsTest, GravityDragAndFrozenRotationPerBody) {
  struct Case {
    bool useGravity;
    float drag;
    glm::vec3 expectedVelocity;  // after one step from (0, 0, 10)
  };
  const Case cases[] = {
      {true, 0.f, {0, -9.81f * H, 10}},
      {false, 0.f, {0, 0, 10}},
      {false, 1.f, {0, 0, 10 / (1 + H)}},
  };
  float x = 0.f;
  for (const Case& c : cases) {
    auto* rb = Box("B", {x += 5.f, 10, 0}, {1, 1, 1}, true).Find<PhysicsBody>();
    rb->SetGravityEnabled(c.useGravity);
    rb->SetDrag(c.drag);
    rb->SetVelocity({0, 0, 10});
    Steps(1);
    EXPECT_NEAR(rb->Velocity().y, c.expectedVelocity.y, 1e-4f);
    EXPECT_NEAR(rb->Velocity().z, c.expectedVelocity.z, 1e-4f);
  }
  SceneObject& spinner = Box("Spinner", {0, 20, 0}, {1, 1, 1}, true);
  auto* rb = spinner.Find<PhysicsBody>();
  rb->SetLockedAxes(kLockTurnX | kLockTurnZ);
  rb->SetAngularVelocity({3, 2, 3});
  Steps(10);
  glm::vec3 euler = glm::degrees(glm::eulerAngles(spinner.GetTransform().Rotation()));
  EXPECT_NEAR(euler.x, 0.f, 1e-3f);
  EXPECT_NEAR(euler.z, 0.f, 1e-3f);
  EXPECT_GT(std::abs(euler.y), 10.f);  // the free axis turns
}

TEST_F(PhysicsTest, SleepHoldsABodyUntilWokenAndRestingBodiesFallAsleep) {
  SceneObject& floater = Box("Floater", {0, 5, 0}, {1, 1, 1}, true);
  auto* rb = floater.Find<PhysicsBody>();
  rb->Sleep();
  Steps(20);
  EXPECT_TRUE(rb->IsSleeping());
  EXPECT_EQ(floater.GetTransform().Position().y, 5.f);
  rb->Wake();
  Steps(5);
  EXPECT_FALSE(rb->IsSleeping());
  EXPECT_LT(floater.GetTransform().Position().y, 5.f);

  Box("Floor", {20, -0.5f, 0}, {4, 1, 4}, false);
  auto* rester = Box("Rester", {20, 0.6f, 0}, {1, 1, 1}, true).Find<PhysicsBody>();
  Steps(200);  // Bullet puts a body to rest after two still seconds
  EXPECT_TRUE(rester->IsSleeping());
  rester->ChangeVelocity({0, 5, 0});
  Steps(1);
  EXPECT_FALSE(rester->IsSleeping());
  EXPECT_GT(rester->Velocity().y, 4.f);
}

TEST_F(PhysicsTest, MovingTransformsMoveBodiesAndCollisionsEnd) {
  Box("Floor", {0, -0.5f, 0}, {20, 1, 20}, false);
  SceneObject& box = Box("Box", {0, 0.5f, 0}, {1, 1, 1}, true);
  Steps(5);
  EXPECT_EQ(Count("Box enter:Floor"), 1);
  box.GetTransform().SetPosition({3, 4, 0});  // the game lifts it: the body follows
  Steps(1);
  EXPECT_NEAR(box.GetTransform().Position().x, 3.f, 1e-5f);
  EXPECT_LT(box.GetTransform().Position().y, 4.f);
  EXPECT_GT(box.GetTransform().Position().y, 3.9f);
  EXPECT_EQ(Count("Box exit:Floor"), 1);
  EXPECT_EQ(Count("Floor exit:Box"), 1);
}

TEST_F(PhysicsTest, KinematicBodyPassesStaticTrigger) {
  Box("Goal", {0, 0, 3}, {4, 4, 0.5f}, false, true);
  SceneObject& k = Box("Carrier", {0, 0, 0}, {1, 1, 1}, true);
  k.Find<PhysicsBody>()->SetIsKinematic(true);
  for (int i = 0; i < 60; ++i) {
    k.GetTransform().SetPosition({0, 0, 0.1f * static_cast<float>(i)});
    Steps(1);
  }
  EXPECT_EQ(Count("Goal tenter:Carrier"), 1);
  EXPECT_EQ(Count("Goal texit:Carrier"), 1);
}

TEST_F(PhysicsTest, CollidersUnseenByTriggersStillCollide) {
  // A body moving through a trigger onto a solid wall, in each body mode and way of
  // crossing; unseen, it never meets the trigger but still stops at the wall.
  struct Case {
    const char* name;
    bool kinematic;
    bool continuous;
    bool seen;
  };
  const Case cases[] = {
      {"dynamic", false, false, true},   {"dynamic unseen", false, false, false},
      {"kinematic", true, false, true},  {"kinematic unseen", true, false, false},
      {"fast swept", false, true, true}, {"fast swept unseen", false, true, false},
  };
  // Either one may come first in the world (and so first in Bullet's pair).
  for (const bool moverFirst : {false, true})
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(c.name) + (moverFirst ? ", mover first" : ", trigger first"));
      lines.clear();
      world->SetGravity({0, 0, 0});
      SceneObject* first = moverFirst ? &Box("Mover", {0, 0, 0}, {0.5f, 0.5f, 0.5f}, true) : nullptr;
      SceneObject& trigger = Box("Zone", {0, 0, 3}, {4, 4, c.continuous ? 0.05f : 1.f}, false, true);
      SceneObject& wall = Box("Wall", {0, 0, 8}, {4, 4, 0.5f}, false);
      SceneObject& mover = first ? *first : Box("Mover", {0, 0, 0}, {0.5f, 0.5f, 0.5f}, true);
      auto* rb = mover.Find<PhysicsBody>();
      rb->SetIsKinematic(c.kinematic);
      rb->SetContinuousDetection(c.continuous);
      mover.Find<BoxCollider>()->SetSeenByTriggers(c.seen);
      const float speed = c.continuous ? 110.f : 10.f;
      rb->SetVelocity({0, 0, speed});
      for (int i = 0; i < 60; ++i) {
        if (c.kinematic) mover.GetTransform().SetPosition({0, 0, std::min(0.2f * static_cast<float>(i), 6.f)});
        Steps(1);
      }
      const int meetings = Count("Zone tenter:Mover") + Count("Mover tenter:Zone") + Count("Zone texit:Mover") +
                           Count("Mover texit:Zone") + Count("Zone tstay:Mover") + Count("Mover tstay:Zone");
      if (c.seen) {
        EXPECT_EQ(Count("Zone tenter:Mover"), 1);
        EXPECT_EQ(Count("Zone texit:Mover"), 1);
      } else {
        EXPECT_EQ(meetings, 0);
      }
      if (!c.kinematic) {
        EXPECT_EQ(Count("Mover enter:Wall"), 1);
      }
      EXPECT_LT(mover.GetTransform().Position().z, 8.f);
      for (SceneObject* o : {&trigger, &wall, &mover}) Destroy(*o);
      Steps(1);
    }
}

TEST_F(PhysicsTest, SeenByTriggersTakesEffectInsideATrigger) {
  // Turned off while inside, the overlap ends (one exit for each side, then silence);
  // turned back on, it begins again.
  world->SetGravity({0, 0, 0});
  Box("Zone", {0, 0, 0}, {4, 4, 4}, false, true);
  SceneObject& mover = Box("Mover", {0, 0, 0}, {1, 1, 1}, true);
  Steps(3);
  EXPECT_EQ(Count("Zone tenter:Mover"), 1);
  mover.Find<BoxCollider>()->SetSeenByTriggers(false);
  lines.clear();
  Steps(3);
  EXPECT_EQ(lines, (std::vector<std::string>{"Zone texit:Mover", "Mover texit:Zone"}));
  mover.Find<BoxCollider>()->SetSeenByTriggers(true);
  Steps(2);
  EXPECT_EQ(Count("Zone tenter:Mover"), 1);
  EXPECT_EQ(Count("Zone tstay:Mover"), 1);
  // A copy keeps the setting.
  SceneObject& copy = Spawn(mover);
  copy.Find<BoxCollider>()->SetSeenByTriggers(false);
  EXPECT_FALSE(Spawn(copy).Find<BoxCollider>()->SeenByTriggers());
}

TEST_F(PhysicsTest, KinematicBodyMovedByTransformHitsWithItsMoveSpeed) {
  world->SetGravity({0, 0, 0});
  std::vector<Collision> got;
  SceneObject& target = Box("Target", {0, 0, 3}, {1, 1, 1}, true);
  target.Find<EventLog>()->Collisions = &got;
  SceneObject& k = Box("Pusher", {0, 0, 0}, {1, 1, 1}, true);
  k.Find<PhysicsBody>()->SetIsKinematic(true);
  for (int i = 1; i < 40 && got.empty(); ++i) {
    k.GetTransform().SetPosition({0, 0, 0.1f * static_cast<float>(i)});  // 5 units/s
    Steps(1);
  }
  ASSERT_EQ(got.size(), 1u);
  EXPECT_NEAR(got[0].RelativeVelocity.z, 5.f, 1e-2f);
  Steps(3);
  EXPECT_GT(target.Find<PhysicsBody>()->Velocity().z, 1.f);  // pushed along
}

TEST_F(PhysicsTest, WorldBoundsFollowCentreScaleAndRotation) {
  SceneObject& go = Box("B", {1, 2, 3}, {2, 1, 4}, false);
  go.Find<BoxCollider>()->SetCenter({0, 0, 1});
  go.GetTransform().SetLocalScale({2, 2, 2});
  go.GetTransform().SetRotation(glm::angleAxis(glm::radians(90.f), glm::vec3(0, 1, 0)));
  Bounds b = go.Find<BoxCollider>()->WorldBounds();
  // Local box: x ±1, y ±0.5, z 1 ± 2; scaled ×2, then turned so local z is world x.
  EXPECT_NEAR(b.Center().x, 1.f + 2.f, 1e-4f);
  EXPECT_NEAR(b.Center().z, 3.f, 1e-4f);
  EXPECT_NEAR(b.Extents().x, 4.f, 1e-4f);
  EXPECT_NEAR(b.Extents().y, 1.f, 1e-4f);
  EXPECT_NEAR(b.Extents().z, 2.f, 1e-4f);
}

TEST_F(PhysicsTest, SameSceneGivesSameEventsAndPoses) {
  auto run = [&] {
    lines.clear();
    Box("Floor", {0, -0.5f, 0}, {20, 1, 20}, false);
    std::vector<SceneObject*> boxes;
    for (int i = 0; i < 6; ++i)
      boxes.push_back(&Box("Box" + std::to_string(i),
                           {0.3f * static_cast<float>(i), 1.f + 1.2f * static_cast<float>(i), 0}, {1, 1, 1}, true));
    Steps(80);
    std::vector<glm::vec3> poses;
    for (auto* b : boxes) poses.push_back(b->GetTransform().Position());
    for (auto& root : S().RootObjects()) Destroy(*root);
    Steps(1);
    return std::make_pair(lines, poses);
  };
  auto first = run();
  auto second = run();
  EXPECT_EQ(first.first, second.first);
  EXPECT_EQ(first.second, second.second);
  EXPECT_GT(first.first.size(), 20u);
}

TEST(PhysicsWorldLateTest, WorldAddedAfterTheSceneTakesItsColliders) {
  Engine engine{EngineSettings{H, 8, 1.f / 3.f, 1}};
  engine.Scenes().Register("Test", [](Scene&) {});
  engine.Scenes().LoadNow("Test");
  Scene& s = *engine.Scenes().ActiveScene();
  SceneObject& floor = s.CreateObject("Floor");
  floor.GetTransform().SetPosition({0, -0.5f, 0});
  floor.Add<BoxCollider>().SetSize({10, 1, 10});
  SceneObject& box = s.CreateObject("Box");
  box.GetTransform().SetPosition({0, 2, 0});
  box.Add<PhysicsBody>();
  box.Add<BoxCollider>();
  engine.Step(H);  // created and enabled, with no world yet
  auto& world = engine.AddSystem<PhysicsWorld>();
  EXPECT_EQ(world.ColliderCount(), 2);
  for (int i = 0; i < 150; ++i) engine.Step(H);
  EXPECT_NEAR(box.GetTransform().Position().y, 0.5f, 0.03f);
}

}  // namespace
}  // namespace engine

namespace engine {
namespace {

// Pulls its body's velocity towards a target each fixed step, as a runner does.
class VelocityDriver final : public Component {
 public:
  ENGINE_COMPONENT(VelocityDriver)
  glm::vec3 Target{0.f};
  uint32_t EnginePhases() const override { return kPhaseFixedStep; }
  void OnFixedStep() override {
    PhysicsBody* rb = Find<PhysicsBody>();
    rb->ApplyAcceleration(8.f * (Target - rb->Velocity()));
  }
};

// A corridor's floor tile: 6 wide, 10 long, its box off-centre in a scaled child.
void FloorTile(Scene& scene, glm::vec3 at) {
  SceneObject& tile = scene.CreateObject("Tile");
  tile.GetTransform().SetPosition(at);
  SceneObject& part = scene.CreateObject("Scale", &tile);
  part.GetTransform().SetLocalScale({6.f, 0.5f, 10.f});
  part.Add<BoxCollider>().SetCenter({0.f, -0.5f, 0.5f});
}

// A runner's body: heavy, upright, fast-moving, its box standing on its origin.
SceneObject& Runner(Scene& scene, glm::vec3 at) {
  SceneObject& runner = scene.CreateObject("Runner");
  runner.GetTransform().SetPosition(at);
  auto& rb = runner.Add<PhysicsBody>();
  rb.SetMass(60.f);
  rb.SetLockedAxes(kLockTurn);
  rb.SetContinuousDetection(true);
  auto& box = runner.Add<BoxCollider>();
  box.SetSize({0.7f, 1.7f, 0.5f});
  box.SetCenter({0.f, 0.85f, 0.f});
  return runner;
}

TEST_F(PhysicsTest, ABodyRestingOnTheFloorKeepsAStillVelocity) {
  // A "has it stopped?" test must not see it bob. The floor is a tile (an
  // off-centre box in a scaled child), the body's box off-centre too.
  FloorTile(S(), {0.f, 0.f, 0.f});
  SceneObject& runner = Runner(S(), {0.f, 0.3f, 5.f});
  auto& rb = *runner.Find<PhysicsBody>();
  Steps(50);
  float fastest = 0.f;
  for (int i = 0; i < 200; ++i) {
    Steps(1);
    fastest = std::max(fastest, glm::length(rb.Velocity()));
  }
  EXPECT_LT(fastest, 0.01f);
  EXPECT_NEAR(runner.GetTransform().Position().y, 0.f, 0.01f);
}

TEST_F(PhysicsTest, ARunnerDroppedOntoATiledFloorRunsOverEverySeam) {
  // Each runner has a lane of its own: a row of floor tiles. Runners land at different heights,
  // places and speeds; sharp box corners used to catch on a seam for good.
  constexpr int kTiles = 12;
  std::vector<SceneObject*> runners;
  for (float dropHeight : {0.2f, 0.5f})
    for (int i = 0; i < 40; ++i) {
      const float lane = 10.f * float(runners.size());
      for (int k = 0; k < kTiles; ++k) FloorTile(S(), {lane, 0.f, 10.f * float(k)});
      SceneObject& runner =
          Runner(S(), {lane - 1.f + 0.05f * float(i), dropHeight + 0.037f * float(i), 5.f + 0.071f * float(i)});
      runner.Add<VelocityDriver>().Target = {float(i % 3 - 1) * 0.3f, 0.f, 12.f + 0.15f * float(i)};
      runners.push_back(&runner);
    }
  Steps(600);  // 12 s: the slowest runs 144
  for (size_t i = 0; i < runners.size(); ++i)
    EXPECT_GT(runners[i]->GetTransform().Position().z, 10.f * kTiles - 20.f) << "runner " << i;
}

}  // namespace
}  // namespace engine
