// The breakable surface on a correct panel, hit by the real runner (its controller,
// body and tuning as the game builds them): the panel's hit test decides first, and
// the runner runs on through the shards.
#include "engine/core/Layers.h"
#include "engine/core/Random.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/PhysicsBody.h"
#include "engine/render/MeshDrawer.h"
#include "engine/render/MeshHolder.h"
#include "game/player/PlayerFixture.h"
#include "game/walls/BreakableSurface.h"
#include "game/walls/CorrectWall.h"
#include "support/CallLog.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>
#include <glm/geometric.hpp>
#include <nlohmann/json.hpp>

#include <fstream>
#include <set>
#include <vector>

namespace game {
namespace {

// Places a correct wall at z = 12 with a breakable slab parented to it and lets the fixture's
// runner hit it. The wall reports the hit through PlayerEvents, where m_Events counts it, while
// the slab's own state and its shards show whether it broke. Building the scene doesn't set the
// runner moving, so a test has to call StartRun.
class BreakableSurfacePanelTest : public testsupport::PlayerFixture {
 protected:
  static constexpr float PANEL_Z = 12.0f;

  void BuildExtra(engine::Scene& s) override {
    // A fixed seed repeats the same random cut and pushes on every run, so the bounds checked
    // below don't depend on luck.
    engine::Random::Seed(77);
    const BreakableWallTuning tuning =
        BreakableWallTuning::Parse(engine::ContentFile::FromFolder(QR_CONTENT_DIR, "Tuning/BreakableWall.json").Root());

    engine::SceneObject& panel = s.CreateObject("CorrectWall");
    panel.GetTransform().SetPosition({0, 0, PANEL_Z});
    m_Wall = &panel.Add<CorrectWall>();
    m_Wall->SetPlayerEvents(&Eng().SharedAssets().Get<PlayerEvents>("PlayerEvents"));
    auto& box = panel.Add<engine::BoxCollider>();
    box.SetTrigger(true);
    box.SetSize({2, 2.6f, 0.4f});
    // The centre sits at half the height, so the box spans y from 0 to 2.6 and z from 11.8 to
    // 12.2. The slab below gets the same centre and size, so the two volumes coincide.
    box.SetCenter({0, 1.3f, 0});
    m_Wall->SetCorrectWallCollider(&box);

    engine::SceneObject& slab = s.CreateObject("BreakableSlab", &panel);
    slab.GetTransform().SetLocalPosition({0, 1.3f, 0});
    slab.GetTransform().SetLocalScale({2, 2.6f, 0.4f});
    m_Surface = &BreakableSurface::AddSlab(slab);
    m_Surface->PhysicsBody()->SetMass(5.0f);
    m_Surface->SetCorrectWall(m_Wall);
    m_Surface->ApplyTuning(tuning);
    m_Wall->SetBrakableWallTransform(&slab.GetTransform());
    m_Wall->SetBrakableCollider(m_Surface->MeshCollider());
  }

  void SetUp() override {
    PlayerFixture::SetUp();
    PEvents().OnCollideCorrectWall.Subscribe(m_Events.Note<Action>("correct"));
  }
  void TearDown() override {
    PEvents().OnCollideCorrectWall.Unsubscribe(m_Events.Note<Action>("correct"));
    PlayerFixture::TearDown();
  }

  // Shards are looked for beside the slab, among the panel's children. The generation test leaves
  // out the slab itself, and shards already queued for destruction are skipped.
  std::vector<BreakableSurface*> Shards() {
    std::vector<BreakableSurface*> all;
    for (engine::SceneObject* child : m_Wall->Owner().Children()) {
      if (BreakableSurface* s = child->Find<BreakableSurface>();
          s && s->Generation() >= 1 && !child->IsDestroyQueued()) {
        all.push_back(s);
      }
    }
    return all;
  }

  CorrectWall* m_Wall = nullptr;
  BreakableSurface* m_Surface = nullptr;
  testsupport::CallLog m_Events;
};

TEST_F(BreakableSurfacePanelTest, TheRunnerBreaksThePanelAndRunsOnAtItsSpeed) {
  StartRun();
  float speedBefore = 0.0f;
  int32_t frames = 0;
  while (Shards().empty() && frames < 150) {
    // Read before the step, so after the loop it holds the speed just ahead of the break. 150
    // steps of 0.02 s make up the 3 s limit.
    speedBefore = glm::length(Body().Velocity());
    Steps(1);
    ++frames;
  }
  const std::vector<BreakableSurface*> shards = Shards();
  ASSERT_FALSE(shards.empty()) << "no break within 3 s";
  EXPECT_EQ(m_Events.Count("correct"), 1);
  EXPECT_TRUE(m_Wall->IsCollide());
  EXPECT_GT(speedBefore, 10.0f);

  // Each shard keeps the slab's velocity from the hit and gets the same push forward,
  // half the runner's speed, and its own sideways push of at most half of it.
  const float v = Runner().CurrentMoveSpeed();
  EXPECT_GT(v, 10.0f);
  const glm::vec3 first = shards.front()->PhysicsBody()->Velocity();
  std::set<float> sideways;
  for (BreakableSurface* shard : shards) {
    EXPECT_EQ(shard->GetCorrectWall(), m_Wall);
    const glm::vec3 velocity = shard->PhysicsBody()->Velocity();
    EXPECT_NEAR(velocity.z, first.z, 1e-4f);
    EXPECT_GE(velocity.z, 0.5f * v - 1e-3f);
    // Two shards may be pushed to opposite sides by up to 0.5 v each, so their x velocities can
    // differ by as much as v.
    EXPECT_LE(std::fabs(velocity.x - first.x), v + 1e-3f);
    sideways.insert(velocity.x);
  }
  // More than one distinct value shows that the sideways push is drawn per shard and not once for
  // the whole break.
  EXPECT_GT(sideways.size(), 1u);

  Steps(10);  // 0.2 s
  EXPECT_GE(glm::length(Body().Velocity()), 0.97f * speedBefore);
  EXPECT_EQ(m_Events.Count("correct"), 1);
}

TEST_F(BreakableSurfacePanelTest, TooSlowAHitRaisesTheEventsAndTheSurfaceNeverBreaksAfterwards) {
  // Set after BuildExtra has applied the tuning, so this value stands. The runner stays below 100,
  // so its hit counts for the wall but not for the slab.
  m_Surface->MinImpactToBreak = 100.0f;
  StartRun();
  for (int32_t i = 0; i < 150 && m_Events.Count("correct") == 0; ++i) {
    Steps(1);
  }
  ASSERT_EQ(m_Events.Count("correct"), 1);
  Steps(5);
  EXPECT_FALSE(m_Surface->IsBreak());
  EXPECT_TRUE(Shards().empty());
  EXPECT_NEAR(m_Surface->GetTransform().Position().z, PANEL_Z, 1e-5f);

  // A later hard hit finds the panel's once-only flag set.
  m_Surface->MinImpactToBreak = 5.0f;
  engine::Collision hit;
  hit.OtherObject = &Runner().Owner();
  hit.OtherTransform = &Runner().GetTransform();
  hit.RelativeVelocity = {0, 0, 20};
  engine::Contact contact;
  // The slab's front face: 12 - 0.4 / 2 = 11.8. The relative speed of 20 is well over the lowered
  // threshold of 5, so speed is not what keeps the surface whole here.
  contact.Point = {0, 1.3f, PANEL_Z - 0.2f};
  hit.Contacts.push_back(contact);
  m_Surface->OnCollisionBegin(hit);
  Steps(2);
  EXPECT_FALSE(m_Surface->IsBreak());
  EXPECT_TRUE(Shards().empty());
  EXPECT_EQ(m_Events.Count("correct"), 1);
}

}  // namespace
}  // namespace game
