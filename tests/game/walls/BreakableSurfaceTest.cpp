// The breakable slab with real physics: a box "runner" driven into it at various speeds,
// UpdateManager driving the surface's three passes, and the shards that come out.
#include "game/walls/BreakableSurface.h"
#include "support/ContentOf.h"

#include "engine/core/Layers.h"
#include "engine/core/Random.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/PhysicsBody.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/render/MeshDrawer.h"
#include "engine/render/MeshHolder.h"
#include "game/frame/FrameFixture.h"
#include "game/geometry/Geom.h"
#include "game/geometry/VectorExtensions.h"

#include <gtest/gtest.h>
#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>
#include <set>
#include <sstream>
#include <string>
#include <tuple>
#include <vector>

namespace game {
namespace {

// SetUp gives these numbers their names. Shards are later expected on WALL_PART, while the test
// runner is put on RUNNER_LAYER so that the two can pass through each other.
constexpr int32_t WALL_PART = 8;
constexpr int32_t RUNNER_LAYER = 9;

// Counts the overlaps a trigger reports, by the other object's name.
class OverlapCounter final : public engine::Component {
 public:
  // Begin and stay both append, so one lasting overlap fills Seen with repeats. Its names are
  // meaningful, its length is not a count of objects.
  ENGINE_COMPONENT(OverlapCounter)
  std::vector<std::string> Seen;
  void OnTriggerBegin(engine::Collider& other) override { Seen.push_back(other.Owner().Name()); }
  void OnTriggerStay(engine::Collider& other) override { Seen.push_back(other.Owner().Name()); }
};

// Supplies a physics world, a slab at z = 3 and a box runner that starts at the origin's side and
// moves along +z. Tests advance time with Frames, either to let a real collision happen or to let
// the slab start before Break or OnCollisionBegin is called directly. Shards then collects the
// pieces from the scenes.
class BreakableSurfaceTest : public testsupport::FrameFixture {
 protected:
  void SetUp() override {
    FrameFixture::SetUp();
    // The layers need their names before SetLayersPassThrough below, which looks them up by name.
    engine::Layers::Define(WALL_PART, "WallPart");
    engine::Layers::Define(RUNNER_LAYER, "Runner");
    m_World = &Eng().AddSystem<engine::PhysicsWorld>();
    // Shards fly about among themselves and on the floor, but never into the runner.
    m_World->SetLayersPassThrough("WallPart", "Runner");
    engine::Random::Seed(1234);
  }

  // A panel slab as the gate authors it: scale (2, 3, 0.5) turned into the outline at
  // start, its own body (gravity off until it breaks), collider, mesh and renderer.
  BreakableSurface& Slab(glm::vec3 position = {0, 1.5f, 3}, glm::vec3 scale = {2, 3, 0.5f}) {
    // With the default position and scale the front face lies at z = 3 - 0.25 = 2.75. The outline
    // is made when the object starts, so a test that calls Break itself has to run a frame first.
    engine::SceneObject& go = Game().CreateObject("Slab");
    go.GetTransform().SetPosition(position);
    go.GetTransform().SetLocalScale(scale);
    auto& surface = BreakableSurface::AddSlab(go);
    // Very light, so that hitting it costs the runner almost no speed. Tests about shard mass set
    // their own value.
    surface.PhysicsBody()->SetMass(0.02f);
    surface.MinImpactToBreak = 5.0f;
    surface.SetDivideCount(12);
    return surface;
  }

  // A 1 x 2 x 1 body moving along +z without gravity, tagged as the runner.
  engine::PhysicsBody& Runner(float speed, glm::vec3 position = {0, 1.5f, 0}) {
    // The front of the box is 0.5 ahead of its position, leaving a gap of 2.25 to a default slab.
    // At speed 12 that takes about 0.19 s, or 6 frames of 1/30 s; at speed 3 it takes 0.75 s, or
    // 23 frames.
    engine::SceneObject& go = Game().CreateObject("Runner");
    go.SetTag("Player");
    go.SetLayer(RUNNER_LAYER);
    go.GetTransform().SetPosition(position);
    auto& body = go.Add<engine::PhysicsBody>();
    body.SetGravityEnabled(false);
    body.SetLockedAxes(engine::kLockTurn);
    // Continuous detection keeps a fast box from skipping past the thin slab between two physics
    // steps.
    body.SetContinuousDetection(true);
    body.SetVelocity({0, 0, speed});
    go.Add<engine::BoxCollider>().SetSize({1, 2, 1});
    return body;
  }

  std::vector<BreakableSurface*> Shards() {
    // A root object's copies go to the active scene.
    std::vector<BreakableSurface*> all;
    // A set, because the game scene may itself be the active one; its shards would otherwise be
    // listed twice.
    std::set<engine::Scene*> scenes{&Game(), Eng().Scenes().ActiveScene()};
    for (engine::Scene* scene : scenes) {
      for (engine::SceneObject* o : scene->RootObjects()) {
        if (BreakableSurface* s = o->Find<BreakableSurface>(); s && s->Generation() >= 1 && !o->IsDestroyQueued()) {
          all.push_back(s);
        }
      }
    }
    return all;
  }

  // Frames until the surface has counted its first fixed steps, so a hit can break it.
  void Settle() { Frames(8); }

  engine::PhysicsWorld* m_World = nullptr;
};

// The scale of 2 by 3 becomes corners at half of that on either side of the centre, and z becomes
// the thickness. The scale must then go back to 1, or the size would be applied twice. The
// collider holds 2 x 4 = 8 corners without triangles.
TEST_F(BreakableSurfaceTest, StartTurnsTheScaleIntoTheOutline) {
  BreakableSurface& slab = Slab({0, 1.5f, 3}, {2, 3, 0.5f});
  Frames(1);
  EXPECT_EQ(slab.Polygon, (std::vector<glm::vec2>{{-1, -1.5f}, {1, -1.5f}, {1, 1.5f}, {-1, 1.5f}}));
  EXPECT_FLOAT_EQ(slab.Thickness, 0.5f);
  EXPECT_EQ(slab.GetTransform().LocalScale(), glm::vec3(1, 1, 1));
  EXPECT_FLOAT_EQ(slab.Area(), 6.0f);
  ASSERT_NE(slab.MeshCollider(), nullptr);
  EXPECT_EQ(slab.MeshCollider()->SharedMesh().Positions.size(), 8u);
  EXPECT_TRUE(slab.MeshCollider()->SharedMesh().Indices.empty());
  ASSERT_NE(slab.Filter()->SharedMesh(), nullptr);
}

TEST(BreakableSurfaceMesh, PrismLayout) {
  struct Case {
    std::vector<glm::vec2> outline;
    std::size_t vertices;
    std::size_t indices;
  };
  // An outline of n corners gives 2n cap vertices and 4n side vertices, so 6n in all. The indices
  // are 3(n - 2) for each cap plus 6 for each side. For n = 4 that is 24 vertices and 12 + 24 = 36
  // indices.
  const Case cases[] = {
      {{{-1, -1.5f}, {1, -1.5f}, {1, 1.5f}, {-1, 1.5f}}, 24, 36},
      {{{0, 0}, {2, 0}, {0, 1}}, 18, 24},
      {{{0, 0}, {3, 0}, {4, 2}, {2, 4}, {-1, 2}}, 30, 48},
  };
  for (const Case& c : cases) {
    const engine::MeshData mesh = BreakableSurface::MeshFromPolygon(c.outline, 0.5f);
    const auto n = static_cast<uint32_t>(c.outline.size());
    ASSERT_EQ(mesh.Positions.size(), c.vertices);
    ASSERT_EQ(mesh.Normals.size(), c.vertices);
    ASSERT_EQ(mesh.Indices.size(), c.indices);
    EXPECT_TRUE(mesh.Uvs.empty());
    EXPECT_TRUE(mesh.IsValid());
    for (uint32_t i = 0; i < n; ++i) {
      const glm::vec2 p = c.outline[i];
      const glm::vec2 q = c.outline[(i + 1) % n];
      EXPECT_EQ(mesh.Positions[i], glm::vec3(p, 0.25f));
      EXPECT_EQ(mesh.Normals[i], glm::vec3(0, 0, 1));
      EXPECT_EQ(mesh.Positions[n + i], glm::vec3(p, -0.25f));
      EXPECT_EQ(mesh.Normals[n + i], glm::vec3(0, 0, -1));
      // Side quad i starts after both caps and the i quads before it: with n = 4, the second quad
      // starts at 8 + 4 = 12. Sides don't share vertices with the caps or each other, since every
      // face needs its own normal.
      const uint32_t s = 2 * n + 4 * i;
      EXPECT_EQ(mesh.Positions[s], glm::vec3(p, 0.25f));
      EXPECT_EQ(mesh.Positions[s + 1], glm::vec3(p, -0.25f));
      EXPECT_EQ(mesh.Positions[s + 2], glm::vec3(q, -0.25f));
      EXPECT_EQ(mesh.Positions[s + 3], glm::vec3(q, 0.25f));
      // The edge turned a quarter to the right, which points outward for a counter-clockwise
      // outline. The bottom edge from (-1, -1.5) to (1, -1.5) gives (0, -2), normalized to (0,
      // -1).
      const glm::vec3 outward = glm::normalize(glm::vec3(q.y - p.y, p.x - q.x, 0));
      for (uint32_t k = 0; k < 4; ++k) {
        EXPECT_NEAR(glm::distance(mesh.Normals[s + k], outward), 0.0f, 1e-6f);
      }
    }
    // The collider's corners: each distinct corner of the drawn prism once, no triangles.
    const engine::MeshData hull = BreakableSurface::HullFromPolygon(c.outline, 0.5f);
    ASSERT_EQ(hull.Positions.size(), 2 * c.outline.size());
    EXPECT_TRUE(hull.Indices.empty());
    EXPECT_TRUE(hull.IsValid());
    const auto key = [](const glm::vec3& v) { return std::tuple(v.x, v.y, v.z); };
    std::set<std::tuple<float, float, float>> drawn, corners;
    for (const glm::vec3& v : mesh.Positions) drawn.insert(key(v));
    for (const glm::vec3& v : hull.Positions) corners.insert(key(v));
    EXPECT_EQ(corners, drawn);
    // Equal sizes mean that the hull holds no corner twice; the set comparison alone would let
    // duplicates through.
    EXPECT_EQ(corners.size(), hull.Positions.size());
    // Fans first (front, then back), then the side quads, in edge order.
    EXPECT_EQ(mesh.Indices[0], 0u);
    // Each fan has n - 2 triangles. For n = 4 the back fan starts at index 6 with vertex 4, and
    // the sides start at index 12 with vertex 8.
    EXPECT_EQ(mesh.Indices[3 * (n - 2)], n);
    EXPECT_EQ(mesh.Indices[6 * (n - 2)], 2 * n);
    // Every triangle turns the engine's way for its face: the corners' cross product
    // points against the face's outward normal.
    for (std::size_t t = 0; t < mesh.Indices.size(); t += 3) {
      const glm::vec3 a = mesh.Positions[mesh.Indices[t]];
      const glm::vec3 b = mesh.Positions[mesh.Indices[t + 1]];
      const glm::vec3 d = mesh.Positions[mesh.Indices[t + 2]];
      const glm::vec3 normal = mesh.Normals[mesh.Indices[t]];
      EXPECT_LT(glm::dot(glm::cross(b - a, d - a), normal), 0.0f) << "triangle " << t / 3;
    }
  }
}

// Three slabs separate the conditions: one is held kinematic, one has an area of 0.05 x 0.1 =
// 0.005, under its limit of 0.01, and one meets every condition. The held slab prepares in the
// first step after its release, so its age has gone on counting while it was held.
TEST_F(BreakableSurfaceTest, PreparesItsDiagramOnceFreeToMoveAndBreakable) {
  BreakableSurface& held = Slab({-10, 1.5f, 3});
  held.PhysicsBody()->SetIsKinematic(true);  // as a gate's slab until its setter frees it
  BreakableSurface& small = Slab({10, 1.5f, 3}, {0.05f, 0.1f, 0.5f});
  small.MinBreakArea = 0.01f;
  BreakableSurface& free = Slab();
  const float step = Eng().Settings().FixedStep;
  while (free.Age() < BreakableSurface::STEPS_BEFORE_BREAKABLE) {
    // Frames exactly one fixed step long raise the age one at a time, so the loop stops right at
    // the limit and the next frame shows the change.
    Frames(1, step);
  }
  EXPECT_FALSE(free.IsBreakPrepared());  // not yet breakable
  Frames(1, step);
  EXPECT_TRUE(free.IsBreakPrepared());
  Frames(10);
  EXPECT_FALSE(held.IsBreakPrepared());
  EXPECT_FALSE(small.IsBreakPrepared());
  held.PhysicsBody()->SetIsKinematic(false);
  Frames(1, step);
  EXPECT_TRUE(held.IsBreakPrepared());
  // The break uses it up; the shards never prepare one.
  Runner(12.0f);
  for (int i = 0; i < 30 && Shards().empty(); ++i) {
    Frames(1);
  }
  ASSERT_FALSE(Shards().empty());
  Frames(10);
  for (BreakableSurface* shard : Shards()) {
    EXPECT_FALSE(shard->IsBreakPrepared());
  }
}

TEST_F(BreakableSurfaceTest, PreparedBreakCutsTheCellsOfABreakDrawnAtTheHit) {
  // Two equal slabs from the same random state: one draws its diagram ahead and moves it
  // to the point of impact, the other draws around the point of impact at the break.
  // Kinematic, so neither prepares by itself.
  std::vector<std::vector<glm::vec2>> cells[2];
  for (int prepared = 0; prepared < 2; ++prepared) {
    BreakableSurface& slab = Slab({prepared ? 10.0f : -10.0f, 20, 3});
    slab.PhysicsBody()->SetIsKinematic(true);
    // Lets the slab start, so its outline exists before the diagram is drawn or cut.
    Frames(1);
    // Seeded after the slab has started, so anything drawn earlier can't shift the sequence. Both
    // passes then take the same numbers for their sites.
    engine::Random::Seed(77);
    if (prepared) {
      slab.PrepareBreak();
      ASSERT_TRUE(slab.IsBreakPrepared());
    }
    slab.Break({0.3f, -0.4f});
    for (BreakableSurface* shard : Shards()) {
      cells[prepared].push_back(shard->Polygon);
      // The first pass's shards must go before the second breaks its slab, otherwise Shards()
      // would mix the two sets of cells.
      engine::Destroy(shard->Owner());
    }
    Frames(1);
  }
  ASSERT_EQ(cells[0].size(), cells[1].size());
  ASSERT_GE(cells[0].size(), 3u);
  // Cells are compared by position in the list, so both ways must also yield their cells and
  // corners in the same order. The small tolerance covers the rounding from moving the prepared
  // diagram.
  for (std::size_t c = 0; c < cells[0].size(); ++c) {
    ASSERT_EQ(cells[0][c].size(), cells[1][c].size()) << "cell " << c;
    for (std::size_t i = 0; i < cells[0][c].size(); ++i) {
      EXPECT_NEAR(glm::distance(cells[0][c][i], cells[1][c][i]), 0.0f, 1e-5f) << "cell " << c;
    }
  }
}

TEST_F(BreakableSurfaceTest, ShardsAreSmallestAroundThePointOfImpact) {
  // The sites gather around the hit, so the small shards do too: near a corner, not
  // in the middle of the panel. With and without the diagram drawn ahead.
  const glm::vec2 impact{0.7f, 1.1f};
  for (uint32_t seed : {3u, 4u, 5u}) {
    for (bool prepared : {false, true}) {
      SCOPED_TRACE(std::to_string(seed) + (prepared ? " prepared" : " drawn at the hit"));
      BreakableSurface& slab = Slab({0, 20, 3});
      slab.PhysicsBody()->SetIsKinematic(true);
      Frames(1);
      engine::Random::Seed(seed);
      if (prepared) {
        slab.PrepareBreak();
      }
      slab.Break(impact);
      std::vector<std::pair<float, glm::vec2>> shards;  // area, centroid
      for (BreakableSurface* shard : Shards()) {
        glm::vec2 centroid(0.0f);
        // The plain mean of the corners, not weighted by area; close enough to tell which part of
        // the panel a shard comes from.
        for (const glm::vec2& p : shard->Polygon) {
          centroid += p / static_cast<float>(shard->Polygon.size());
        }
        shards.push_back({shard->Area(), centroid});
        engine::Destroy(shard->Owner());
      }
      Frames(1);
      // Six or more shards keep the four smallest a real selection and not simply the whole panel.
      ASSERT_GE(shards.size(), 6u);
      std::sort(shards.begin(), shards.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
      glm::vec2 small(0.0f);
      for (std::size_t i = 0; i < 4; ++i) {
        small += shards[i].second / 4.0f;
      }
      // The outline is centred on the origin, so length(small) is the distance from the panel's
      // middle. The four smallest shards must lie nearer to the impact than to that middle.
      EXPECT_LT(glm::distance(small, impact), glm::length(small));
    }
  }
}

TEST_F(BreakableSurfaceTest, SlowHitLeavesTheSurfaceWholeAndHeld) {
  BreakableSurface& slab = Slab();
  Settle();
  Runner(3.0f);
  // The runner needs about 23 frames to arrive, so 30 frames include the contact. Its speed of 3
  // is under the threshold of 5, and the exact comparisons below show that the slab isn't even
  // nudged.
  Frames(30);
  EXPECT_FALSE(slab.IsBreak());
  EXPECT_TRUE(Shards().empty());
  EXPECT_EQ(slab.GetTransform().Position(), glm::vec3(0, 1.5f, 3));
  EXPECT_EQ(slab.GetTransform().Rotation(), glm::quat(1, 0, 0, 0));
}

TEST_F(BreakableSurfaceTest, HitInTheFirstFixedStepsNeverBreaks) {
  // The runner starts a hair in front of the slab and reaches it in the first steps,
  // when `age` is still at most 5.
  Runner(12.0f, {0, 1.5f, 2.2f});
  // The runner's front is at 2.7 and the slab's face at 2.75, so the gap of 0.05 closes in about 4
  // ms at speed 12.
  BreakableSurface& slab = Slab();
  Frames(2);
  EXPECT_LE(slab.Age(), 5);
  // The runner stays against the slab well past the fifth step. An early hit that was turned down
  // must not take effect later.
  Frames(20);
  EXPECT_TRUE(Shards().empty());
  EXPECT_FALSE(slab.IsBreak());
}

TEST_F(BreakableSurfaceTest, BreaksOnlyAfterMoreThanFiveFixedSteps) {
  BreakableSurface& slab = Slab();
  engine::SceneObject& ram = Game().CreateObject("Ram");
  // The collision is built by hand and passed straight to the surface, so the age at the moment of
  // the hit is exact. The speed of 12 is over the threshold and the contact lies on the front
  // face, which leaves the age as the deciding condition: 5 is refused, 6 breaks.
  engine::Collision hit;
  hit.OtherObject = &ram;
  hit.OtherTransform = &ram.GetTransform();
  hit.RelativeVelocity = {0, 0, 12};
  engine::Contact contact;
  contact.Point = {0.2f, 1.4f, 2.75f};
  hit.Contacts.push_back(contact);
  const float step = Eng().Settings().FixedStep;
  while (slab.Age() < 5) {
    Frames(1, step);
  }
  ASSERT_EQ(slab.Age(), 5);
  slab.OnCollisionBegin(hit);
  EXPECT_FALSE(slab.IsBreak());
  Frames(1, step);
  ASSERT_EQ(slab.Age(), 6);
  slab.OnCollisionBegin(hit);
  EXPECT_TRUE(slab.IsBreak());
  EXPECT_FALSE(Shards().empty());
}

TEST_F(BreakableSurfaceTest, HardHitBreaksIntoShardsThatTileThePanel) {
  BreakableSurface& slab = Slab();
  // The break destroys the slab's object, so the reference `slab` must not be used after the loop.
  // This handle can still be asked whether the object lives.
  const engine::Ref<engine::SceneObject> slabObject(&slab.Owner());
  Settle();
  engine::PhysicsBody& runner = Runner(12.0f);
  const float before = glm::length(runner.Velocity());
  for (int i = 0; i < 30 && Shards().empty(); ++i) {
    Frames(1);
  }
  const std::vector<BreakableSurface*> shards = Shards();
  ASSERT_FALSE(shards.empty());
  // Twelve sites give at most one cell each.
  EXPECT_LE(static_cast<int32_t>(shards.size()), 12);
  // The whole slab is gone at the end of the frame of the break.
  EXPECT_FALSE(slabObject.IsAlive());

  double area = 0;
  // Sets of addresses reveal sharing: if two shards pointed to the same component, the set would
  // end up smaller than the number of shards.
  std::set<const void*> bodies, colliders, holders, renderers;
  for (BreakableSurface* shard : shards) {
    EXPECT_EQ(shard->Generation(), 1);
    EXPECT_TRUE(shard->IsBreak());
    EXPECT_EQ(shard->Owner().Layer(), WALL_PART);
    EXPECT_FLOAT_EQ(shard->Thickness, 0.5f);
    EXPECT_GE(shard->Polygon.size(), 3u);
    for (const glm::vec2& p : shard->Polygon) {
      EXPECT_TRUE(VectorExtensions::IsReal(p));
    }
    EXPECT_GT(Geom::Area(shard->Polygon), 0.0f);
    area += shard->Area();
    // Each shard has components of its own.
    ASSERT_NE(shard->PhysicsBody(), nullptr);
    EXPECT_EQ(&shard->PhysicsBody()->Owner(), &shard->Owner());
    EXPECT_EQ(&shard->MeshCollider()->Owner(), &shard->Owner());
    EXPECT_EQ(&shard->Filter()->Owner(), &shard->Owner());
    EXPECT_EQ(&shard->MeshDrawer()->Owner(), &shard->Owner());
    bodies.insert(shard->PhysicsBody());
    colliders.insert(shard->MeshCollider());
    holders.insert(shard->Filter());
    renderers.insert(shard->MeshDrawer());
    EXPECT_TRUE(shard->PhysicsBody()->GravityEnabled());
    EXPECT_GE(shard->PhysicsBody()->Mass(), BreakableSurface::MIN_SHARD_MASS);
  }
  EXPECT_EQ(bodies.size(), shards.size());
  EXPECT_EQ(colliders.size(), shards.size());
  EXPECT_EQ(holders.size(), shards.size());
  EXPECT_EQ(renderers.size(), shards.size());
  // Cells that overlapped or left gaps would change the sum, so it must match the panel's 2 x 3 =
  // 6 to within 0.0006.
  EXPECT_NEAR(area, 6.0, 6.0 * 1e-4);

  // The shards build their meshes when they start, and then fall.
  Frames(1);
  for (BreakableSurface* shard : Shards()) {
    EXPECT_EQ(shard->MeshCollider()->SharedMesh().Positions.size(), 2 * shard->Polygon.size());
    EXPECT_EQ(shard->Filter()->SharedMesh()->Data().Positions.size(), 6 * shard->Polygon.size());
  }
  // The runner passes on at its speed: the slab is light and the shards ignore it.
  Frames(6);  // 0.2 s
  EXPECT_GE(glm::length(runner.Velocity()), before * 0.97f);
  // Starts above every expected height, so if no shards were left the check below would fail and
  // not pass by default.
  float lowest = 10;
  Frames(10);
  for (BreakableSurface* shard : Shards()) {
    lowest = std::min(lowest, shard->GetTransform().Position().y);
  }
  EXPECT_LT(lowest, 1.5f);
}

TEST_F(BreakableSurfaceTest, TriggersSeeTheRunnerButNeitherTheSlabNorItsShards) {
  // The panel's hit box around the slab, as a gate has it.
  engine::SceneObject& zone = Game().CreateObject("Zone");
  zone.GetTransform().SetPosition({0, 1.5f, 3});
  auto& box = zone.Add<engine::BoxCollider>();
  // Reaches 0.1 past the slab on every side, so the slab lies inside the zone from the start. An
  // empty list after settling therefore shows that it is being ignored, not missed.
  box.SetSize({2.2f, 3.2f, 0.7f});
  box.SetTrigger(true);
  auto& counter = zone.Add<OverlapCounter>();
  BreakableSurface& slab = Slab();
  Settle();
  EXPECT_FALSE(slab.MeshCollider()->SeenByTriggers());
  EXPECT_TRUE(counter.Seen.empty());
  Runner(12.0f);
  for (int i = 0; i < 30 && Shards().empty(); ++i) {
    Frames(1);
  }
  ASSERT_FALSE(Shards().empty());
  Frames(10);
  for (BreakableSurface* shard : Shards()) {
    EXPECT_FALSE(shard->MeshCollider()->SeenByTriggers());
  }
  // Without this check the loop over the names would pass on an empty list.
  ASSERT_FALSE(counter.Seen.empty());
  for (const std::string& name : counter.Seen) {
    EXPECT_EQ(name, "Runner");
  }
}

TEST_F(BreakableSurfaceTest, ShardsExpireAfterTheirLifetimeAndNeverBreakAgain) {
  Slab();
  Settle();
  Runner(12.0f);
  for (int i = 0; i < 30 && Shards().empty(); ++i) {
    Frames(1);
  }
  const std::size_t count = Shards().size();
  ASSERT_GT(count, 0u);
  // A second fast body through the shards (on a layer they collide with) breaks none.
  engine::SceneObject& ram = Game().CreateObject("Ram");
  ram.GetTransform().SetPosition({0, 1.5f, 0});
  auto& body = ram.Add<engine::PhysicsBody>();
  body.SetGravityEnabled(false);
  body.SetVelocity({0, 0, 20});
  // Wider and taller than the panel, so it sweeps the whole area the shards came from. It keeps
  // the default layer, since the Runner layer would pass through them.
  ram.Add<engine::BoxCollider>().SetSize({3, 4, 1});
  Frames(12);
  // Shards may disappear but not multiply, and their generation stays at 1; a second break would
  // show up in one of the two.
  EXPECT_LE(Shards().size(), count);
  for (BreakableSurface* shard : Shards()) {
    EXPECT_EQ(shard->Generation(), 1);
  }
  // 2 s of frame time from the break, then they go.
  Frames(36);
  // 12 + 36 frames are 1.6 s after the break, still within the lifetime of 2 s. The next 20 bring
  // it to about 2.27 s, when they must be gone.
  EXPECT_FALSE(Shards().empty());
  Frames(20);
  EXPECT_TRUE(Shards().empty());
}

// An area below MinBreakArea takes the other way out of a hard hit: the surface is marked broken
// and released to gravity, but it stays one object and no shards are made.
TEST_F(BreakableSurfaceTest, SmallSurfaceFallsWhole) {
  BreakableSurface& slab = Slab({0, 1.5f, 3}, {0.05f, 0.1f, 0.5f});  // area 0.005
  slab.MinBreakArea = 0.01f;
  Settle();
  Runner(12.0f, {0, 1.5f, 0});
  Frames(20);
  EXPECT_TRUE(Shards().empty());
  EXPECT_TRUE(slab.IsBreak());
  EXPECT_FALSE(slab.Owner().IsDestroyQueued());
  EXPECT_TRUE(slab.PhysicsBody()->GravityEnabled());
  EXPECT_LT(slab.GetTransform().Position().y, 1.5f);
}

TEST_F(BreakableSurfaceTest, ShardMassesFollowTheAreaDownToAFloor) {
  struct Case {
    float slabMass;
    bool floored;
  };
  // A shard gets its share of the slab's mass by area, so with 60 a piece of area 1.5 weighs 60 x
  // 1.5 / 6 = 15. With 0.001 every share falls under the minimum, and each shard weighs exactly
  // MIN_SHARD_MASS.
  for (const Case c : {Case{60.0f, false}, Case{0.001f, true}}) {
    SCOPED_TRACE(c.slabMass);
    BreakableSurface& slab = Slab({10, 1.5f, 3});
    slab.PhysicsBody()->SetMass(c.slabMass);
    Frames(1);
    slab.Break({0.2f, 0.1f});
    Frames(1);
    float total = 0;
    for (BreakableSurface* shard : Shards()) {
      const float mass = shard->PhysicsBody()->Mass();
      if (c.floored) {
        EXPECT_FLOAT_EQ(mass, BreakableSurface::MIN_SHARD_MASS);
      } else {
        EXPECT_NEAR(mass, std::max(c.slabMass * shard->Area() / 6.0f, BreakableSurface::MIN_SHARD_MASS), 1e-4f);
      }
      total += shard->Area();
      // Clears this case's shards, so the next case sums the areas of its own slab alone.
      engine::Destroy(shard->Owner());
    }
    EXPECT_NEAR(total, 6.0f, 6e-4f);
    Frames(1);
  }
}

TEST_F(BreakableSurfaceTest, WithoutARunnerSpeedShardsGetNoPushAndFall) {
  // Still kinematic, as a slab is until its setter frees it.
  BreakableSurface& slab = Slab({0, 20, 3});
  slab.PhysicsBody()->SetIsKinematic(true);
  Frames(1);
  slab.Break({0, 0});
  ASSERT_FALSE(Shards().empty());
  for (BreakableSurface* shard : Shards()) {
    // Exactly zero: the slab was at rest and Break was called without a hit, so there is neither a
    // velocity to inherit nor a runner's speed to derive a push from.
    EXPECT_EQ(shard->PhysicsBody()->Velocity(), glm::vec3(0.0f));
    EXPECT_FALSE(shard->PhysicsBody()->IsKinematic());
  }
  Frames(5);
  for (BreakableSurface* shard : Shards()) {
    EXPECT_LT(shard->PhysicsBody()->Velocity().y, -1.0f);
    EXPECT_NEAR(shard->PhysicsBody()->Velocity().z, 0.0f, 0.3f);  // neighbours touch, nothing pushes
  }
}

// Two sites are too few for a diagram, so Break throws. By the time the exception leaves, gravity
// is on, while the object is still switched on and has no shards; a caller that catches it is left
// with a whole, falling slab.
TEST_F(BreakableSurfaceTest, FewerThanThreeSitesLeaveTheSurfaceReleasedAndWhole) {
  BreakableSurface& slab = Slab();
  slab.SetDivideCount(2);
  Frames(1);
  slab.SetIsBreak(true);
  EXPECT_THROW(slab.Break({0, 0}), std::logic_error);
  EXPECT_TRUE(slab.PhysicsBody()->GravityEnabled());
  EXPECT_TRUE(Shards().empty());
  EXPECT_TRUE(slab.Owner().IsSwitchedOn());
}

TEST_F(BreakableSurfaceTest, SurfaceFarFromTheOriginIsRemoved) {
  // Handles are taken because the far slab is destroyed during the frames and a plain reference to
  // it would dangle. The pair at 1001 and 999 brackets the distance limit.
  const engine::Ref<engine::SceneObject> far(&Slab({0, 0, 1001}).Owner());
  const engine::Ref<engine::SceneObject> near(&Slab({0, 0, 999}).Owner());
  Frames(2);
  EXPECT_FALSE(far.IsAlive());
  EXPECT_TRUE(near.IsAlive());
}

TEST(BreakableSurfaceRandom, NormalDrawsStayFiniteAndDistributed) {
  // A uniform draw of 0 would make the logarithm infinite, so the function has to keep the result
  // finite for it.
  EXPECT_TRUE(std::isfinite(BreakableSurface::NormalFromUniforms(0.0f, 0.25f, 0.5f, 0.5f)));
  EXPECT_FLOAT_EQ(BreakableSurface::NormalFromUniforms(1.0f, 0.3f, 0.5f, 0.5f), 0.5f);
  // The Box-Muller form: exp(-0.5) gives sqrt(-2 ln u) = 1, and a quarter turn gives a sine of 1,
  // so the result is 0.5 + 2 x 1 x 1 = 2.5. In the line above, u = 1 gives a radius of 0 and
  // leaves just the mean.
  EXPECT_NEAR(BreakableSurface::NormalFromUniforms(std::exp(-0.5f), 0.25f, 0.5f, 2.0f), 2.5f, 1e-5f);
  engine::Random::Seed(99);
  double sum = 0;
  double squares = 0;
  constexpr int N = 20000;
  for (int i = 0; i < N; ++i) {
    const double v = BreakableSurface::NormalizedRandom(0.5f, 0.5f);
    sum += v;
    squares += v * v;
  }
  const double mean = sum / N;
  // With 20000 draws the mean's standard error is 0.5 / sqrt(20000), about 0.0035, so a tolerance
  // of 0.02 leaves ample room while a wrong mean or spread still shows.
  EXPECT_NEAR(mean, 0.5, 0.02);
  EXPECT_NEAR(std::sqrt(squares / N - mean * mean), 0.5, 0.02);
}

TEST(BreakableWallTuning, ShippedFileChecksAndFaultsAreNamed) {
  std::ostringstream out;
  EXPECT_TRUE(CheckBreakableWallTuning(QR_CONTENT_DIR, out)) << out.str();
  // A folder that doesn't exist is reported by the return value; no exception comes out.
  EXPECT_FALSE(CheckBreakableWallTuning("/nonexistent", out));

  const nlohmann::json good = {{"MinImpactToBreak", 5},
                               {"MinBreakArea", 0.01},
                               {"m_DivideCount", 12},
                               {"m_ForwardBrakeForcePowerRate", 0.5},
                               {"m_SideBrakeForcePowerRate", 0.5},
                               {"m_LifeTime", 2}};
  const BreakableWallTuning t = BreakableWallTuning::Parse(testsupport::ContentOf(good).Root());
  EXPECT_FLOAT_EQ(t.MinImpactToBreak, 5.0f);
  EXPECT_EQ(t.DivideCount, 12);
  struct Fault {
    const char* key;
    nlohmann::json value;
    const char* message;
  };
  // Each entry spoils one key and expects a message with the key, the allowed range and the value
  // found. 2 is just under the lower bound, while 10.5 lies inside the range but isn't whole.
  const Fault faults[] = {
      {"m_DivideCount", 2, "m_DivideCount: expected a whole number from 3 to 200, found 2"},
      {"m_DivideCount", 10.5, "m_DivideCount: expected a whole number from 3 to 200, found 10.5"},
      {"MinImpactToBreak", "fast", "MinImpactToBreak: expected a number from 0 to 1000, found \"fast\""},
      {"m_LifeTime", -1, "m_LifeTime: expected a number from 0 to 3600, found -1"},
  };
  for (const Fault& f : faults) {
    // A fresh copy of the good values for each case, so one fault can't hide behind another.
    nlohmann::json bad = good;
    bad[f.key] = f.value;
    try {
      BreakableWallTuning::Parse(testsupport::ContentOf(bad).Root());
      ADD_FAILURE() << f.key;
    } catch (const std::runtime_error& e) {
      EXPECT_NE(std::string(e.what()).find(f.message), std::string::npos) << e.what();
    }
  }
  nlohmann::json missing = good;
  // A missing key is an error too; no default is filled in for it.
  missing.erase("m_LifeTime");
  EXPECT_THROW(BreakableWallTuning::Parse(testsupport::ContentOf(missing).Root()), engine::ContentError);
}

}  // namespace
}  // namespace game
