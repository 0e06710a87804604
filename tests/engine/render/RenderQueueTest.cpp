// What a frame draws, without GL: which camera draws, how renderers batch, how
// shared and per-object materials behave, culling (up to the fog's end) and
// switching renderers off, where shadow decals land, how particle effects and
// the sky are gathered.
#include <gtest/gtest.h>

#include <memory>

#include "engine/core/Engine.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/particles/ParticleEffect.h"
#include "engine/render/BlobShadow.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshDrawer.h"
#include "engine/render/ParticleDrawer.h"
#include "engine/render/Primitives.h"
#include "engine/render/RenderBackend.h"
#include "engine/render/SkyAndFog.h"
#include "engine/render/SpriteDrawer.h"

namespace {

using namespace engine;

// Fixture for tests that look at the render queue instead of pixels. It holds an engine with an
// empty scene, one mesh and one material for the boxes, and a NullRenderBackend whose LastQueue()
// shows what the last frame gathered. A test adds objects through the helpers, renders through
// OnlyPass() and checks the pass it gets back.
class RenderQueueTest : public ::testing::Test {
 protected:
  // The scene is registered before LoadNow looks it up by name, and it is loaded here because S()
  // dereferences the active scene.
  void SetUp() override {
    m_Engine = std::make_unique<Engine>();
    m_Engine->Scenes().Register("R", [](Scene&) {});
    m_Engine->Scenes().LoadNow("R");
    m_Mesh = std::make_shared<Mesh>(Primitives::Box(), "Box");
    m_Material = std::make_shared<Material>("Shared");
  }
  // Fog settings are static and outlive the engine, so without the reset the fog end set by one
  // test would cull boxes in the next.
  void TearDown() override { SkyAndFog::Reset(); }
  Scene& S() { return *m_Engine->Scenes().ActiveScene(); }
  Camera& AddCamera(const char* name, bool enabled) {
    SceneObject& go = S().CreateObject(name);
    auto& cam = go.Add<Camera>();
    cam.SetEnabled(enabled);
    return cam;
  }
  // Boxes made here hold the same mesh and material pointers, which is what lets them fall into
  // one batch. A test that needs a second batch swaps the material on the returned drawer.
  MeshDrawer& AddBox(glm::vec3 pos, glm::vec3 scale = glm::vec3(1.f)) {
    SceneObject& go = S().CreateObject("Box");
    go.GetTransform().SetPosition(pos);
    go.GetTransform().SetLocalScale(scale);
    go.Add<MeshHolder>().SetMesh(m_Mesh);
    auto& r = go.Add<MeshDrawer>();
    r.SetMaterial(m_Material);
    return r;
  }
  // Renders a new frame, then returns a reference into the backend's last queue. Read what you
  // need from it before calling again, since the next call renders over that queue. The size check
  // does not stop the test, but at(0) throws if no camera drew.
  const CameraPass& OnlyPass() {
    m_Backend.RenderFrame({540, 960}, {});
    EXPECT_EQ(m_Backend.LastQueue().Passes().size(), 1u);
    return m_Backend.LastQueue().Passes().at(0);
  }

  // Declared first, so it is destroyed last, after the backend and the fixture's own mesh and
  // material pointers.
  std::unique_ptr<Engine> m_Engine;
  std::shared_ptr<Mesh> m_Mesh;
  std::shared_ptr<Material> m_Material;
  NullRenderBackend m_Backend;
};

TEST_F(RenderQueueTest, OnlyTheEnabledCameraDrawsAndSwitchingMovesIt) {
  Camera* cams[3] = {&AddCamera("A", false), &AddCamera("B", true), &AddCamera("C", false)};
  EXPECT_EQ(OnlyPass().Source, cams[1]);
  EXPECT_EQ(Camera::Main(), cams[1]);
  // Switch the way the follow cameras do: enable one, disable the others.
  for (int a : {2, 0, 1}) {
    // The loop runs in index order, so the switch passes through both in-between states: going
    // from camera 2 to 0 has two enabled for a moment, going from 0 to 1 has none. The frame must
    // depend on the final state alone.
    for (int i = 0; i < 3; ++i) cams[i]->SetEnabled(i == a);
    EXPECT_EQ(OnlyPass().Source, cams[a]) << "camera " << a;
    EXPECT_EQ(Camera::Main(), cams[a]);
  }
  // A camera on an inactive object does not draw either.
  cams[1]->Owner().SetSwitchedOn(false);
  // Rendered directly because OnlyPass() expects exactly one pass. The loop above ended on camera
  // 1, so switching off its owner leaves no camera to draw.
  m_Backend.RenderFrame({540, 960}, {});
  EXPECT_TRUE(m_Backend.LastQueue().Passes().empty());
  EXPECT_EQ(Camera::Main(), nullptr);
}

TEST_F(RenderQueueTest, SharedMeshAndMaterialDrawAsOneBatchAndInstanceCopiesSplit) {
  AddCamera("Cam", true);
  std::vector<MeshDrawer*> boxes;
  // A grid of 10 by 10: x runs from -5 to 4 and z from 30 to 39, far enough ahead that the whole
  // grid is in view and 100 instances are expected.
  for (int i = 0; i < 100; ++i) boxes.push_back(&AddBox({float(i % 10) - 5.f, 0.f, 30.f + float(i / 10)}));
  const CameraPass& pass = OnlyPass();
  ASSERT_EQ(pass.Opaque.size(), 1u);
  EXPECT_EQ(pass.Opaque[0].Instances.size(), 100u);

  // Tinting one box's own material never reaches the shared one or the others.
  boxes[3]->OwnMaterialIn(0)->SetColor({1.f, 0.f, 0.f, 1.f});
  EXPECT_EQ(m_Material->Color(), glm::vec4(1.f));
  EXPECT_NE(boxes[3]->MaterialIn(0), m_Material);
  const CameraPass& split = OnlyPass();
  ASSERT_EQ(split.Opaque.size(), 2u);
  // The split is 99 and 1, but which batch comes first is not part of this check, so the sizes are
  // summed.
  EXPECT_EQ(split.Opaque[0].Instances.size() + split.Opaque[1].Instances.size(), 100u);

  // Changing the shared material shows on every user in the next frame.
  m_Material->SetColor({0.f, 1.f, 0.f, 1.f});
  // The tinted box now has its own material and sits in a batch of one, so the new shared colour
  // is looked for in the batch of 99.
  for (const MeshBatch& b : OnlyPass().Opaque) {
    if (b.Instances.size() == 99u) {
      EXPECT_EQ(b.DrawnMaterial->Color(), glm::vec4(0.f, 1.f, 0.f, 1.f));
    }
  }
}

TEST_F(RenderQueueTest, CopiedRendererMakesItsOwnMaterialCopy) {
  MeshDrawer& original = AddBox({0.f, 0.f, 5.f});
  // The original gets its own material before it is copied. That is the harder case: the copy must
  // not go on using the original's private material, or tinting one would tint the other.
  Material* own = original.OwnMaterialIn(0);
  SceneObject& copy = Spawn(original.Owner());
  Material* copyOwn = copy.Find<MeshDrawer>()->OwnMaterialIn(0);
  EXPECT_NE(own, copyOwn);
  copyOwn->SetColor({0.f, 0.f, 1.f, 1.f});
  EXPECT_EQ(own->Color(), glm::vec4(1.f));
}

TEST_F(RenderQueueTest, CullsWhatTheCameraCannotSeeAndSkipsDisabledRenderers) {
  AddCamera("Cam", true);  // at the origin looking along +z
  AddBox({0.f, 0.f, 10.f});
  AddBox({0.f, 0.f, -10.f});  // behind
  MeshDrawer& off = AddBox({1.f, 0.f, 10.f});
  off.SetEnabled(false);
  const CameraPass& pass = OnlyPass();
  // Three boxes exist but the counts add up to two: a disabled renderer is left out before culling
  // and counts as neither drawn nor culled.
  EXPECT_EQ(pass.DrawnRenderers, 1);
  EXPECT_EQ(pass.CulledRenderers, 1);
}

TEST_F(RenderQueueTest, WorldBoundsFollowTheTransform) {
  MeshDrawer& r = AddBox({2.f, 3.f, 4.f});
  r.GetTransform().SetLocalScale({2.f, 1.f, 6.f});
  Bounds b = r.GetBounds();
  EXPECT_EQ(b.Center(), glm::vec3(2.f, 3.f, 4.f));
  EXPECT_EQ(b.Size(), glm::vec3(2.f, 1.f, 6.f));
  // A quarter turn about y swaps the x and z extents, so 2 by 1 by 6 becomes 6 by 1 by 2. The
  // rotation goes through floats, hence the tolerance.
  r.GetTransform().SetRotation(glm::angleAxis(glm::radians(90.f), glm::vec3(0.f, 1.f, 0.f)));
  EXPECT_NEAR(r.GetBounds().Size().x, 6.f, 1e-4f);
  EXPECT_NEAR(r.GetBounds().Size().z, 2.f, 1e-4f);
}

TEST_F(RenderQueueTest, CameraLooksAlongPlusZWithXToTheRight) {
  Camera& cam = AddCamera("Cam", true);
  // A point straight ahead lands in the middle of the 540 by 960 screen, at 270 and 480, and its z
  // is the distance from the camera, 10. The second point shows that screen y grows upwards.
  glm::vec3 ahead = cam.ScreenPointOf({0.f, 0.f, 10.f}, {540.f, 960.f});
  glm::vec3 right = cam.ScreenPointOf({1.f, 1.f, 10.f}, {540.f, 960.f});
  EXPECT_NEAR(ahead.x, 270.f, 1e-3f);
  EXPECT_NEAR(ahead.y, 480.f, 1e-3f);
  EXPECT_NEAR(ahead.z, 10.f, 1e-4f);
  EXPECT_GT(right.x, 270.f);
  EXPECT_GT(right.y, 480.f);
}

TEST_F(RenderQueueTest, MalformedMeshDataIsRefusedAndMissingNormalsAreMade) {
  MeshData bad;
  bad.Positions = {{0.f, 0.f, 0.f}};
  // Indices 1 and 2 point past the single position, so the constructor must throw rather than keep
  // a mesh that would read outside its vertices.
  bad.Indices = {0, 1, 2};
  EXPECT_THROW(Mesh{bad}, std::invalid_argument);
  // A quad facing −z, counter-clockwise seen from a camera looking along +z.
  MeshData quad;
  quad.Positions = {{-1.f, -1.f, 0.f}, {1.f, -1.f, 0.f}, {1.f, 1.f, 0.f}};
  quad.Indices = {0, 1, 2};
  Mesh m(quad);
  // The plain cross product of the edges (2,0,0) and (2,2,0) points to +z. The normal made must be
  // the opposite one, facing the camera that sees these corners counter-clockwise.
  EXPECT_EQ(m.Data().Normals.at(0), glm::vec3(0.f, 0.f, -1.f));
}

TEST_F(RenderQueueTest, UnderFogTheFarPlaneIsTheFogEndAndTheHorizonTakesTheFogColour) {
  AddCamera("Cam", true);
  AddBox({0.f, 0.f, 40.f});
  AddBox({0.f, 0.f, 70.f});
  SkyAndFog::SetFogOn(true);
  SkyAndFog::SetFogTint({0.8f, 0.7f, 0.6f, 1.f});
  SkyAndFog::SetFogNear(10.f);
  SkyAndFog::SetFogFar(50.f);
  const CameraPass& fogged = OnlyPass();
  EXPECT_FLOAT_EQ(fogged.FarClip, 50.f);
  // With the fog ending at 50, the box at 40 is drawn and the one at 70 is culled, though it is
  // well inside the 1000 far plane used without fog.
  EXPECT_EQ(fogged.DrawnRenderers, 1);
  EXPECT_EQ(fogged.CulledRenderers, 1);
  EXPECT_EQ(m_Backend.LastQueue().Lighting().SkyHorizon, glm::vec3(0.8f, 0.7f, 0.6f));
  // The projection itself ends there: a point just past the fog's end is clipped.
  glm::vec4 clip = fogged.Projection * fogged.View * glm::vec4(0.f, 0.f, 50.5f, 1.f);
  // Clip z greater than w means the point lies beyond the far plane, here at 50.5 against 50.
  EXPECT_GT(clip.z, clip.w);

  SkyAndFog::SetFogOn(false);
  const CameraPass& clear = OnlyPass();
  EXPECT_FLOAT_EQ(clear.FarClip, 1000.f);
  EXPECT_EQ(clear.DrawnRenderers, 2);
}

TEST_F(RenderQueueTest, ShadowsLieOnTheHighestReceiverUnderThemAndNowhereElse) {
  AddCamera("Cam", true);                                                 // at the origin looking along +z
  AddBox({0.f, -0.5f, 10.f}, {10.f, 1.f, 10.f});                          // the floor, top at 0
  AddBox({3.f, 0.5f, 10.f}, {2.f, 1.f, 2.f});                             // a platform, top at 1
  AddBox({-3.f, 0.5f, 10.f}, {2.f, 1.f, 2.f}).SetReceivesShadows(false);  // a crate
  AddBox({0.f, 4.f, 10.f}, {10.f, 0.5f, 10.f});                           // a roof above them all
  // Adds a blob at a point and fixes its radius at 0.4, the value expected back as the decal's
  // softness. The footprint comes back as the half size.
  auto blob = [&](glm::vec3 p, glm::vec2 footprint) {
    SceneObject& go = S().CreateObject("Blob");
    go.GetTransform().SetPosition(p);
    auto& b = go.Add<BlobShadow>();
    b.SetFootprint(footprint);
    b.SetRadius(0.4f);
    return &b;
  };
  blob({0.f, 0.5f, 10.f}, {0.f, 0.f});    // on the floor
  blob({3.f, 1.5f, 10.f}, {0.5f, 0.5f});  // on the platform
  blob({-3.f, 1.5f, 10.f}, {0.f, 0.f});   // over the crate, which takes no shadows: the floor
  // The floor is 10 wide around x = 0 and so ends at x = 5, which leaves nothing under x = 30.
  blob({30.f, 1.f, 10.f}, {0.f, 0.f});    // over nothing: no shadow
  const CameraPass& pass = OnlyPass();
  // Four blobs give three decals, in the order the blobs were made. The roof's underside is at
  // 3.75, above the blobs, so it must not catch a shadow even though it is the highest box.
  ASSERT_EQ(pass.Shadows.size(), 3u);
  const std::vector<glm::vec3> centres = {{0.f, 0.f, 10.f}, {3.f, 1.f, 10.f}, {-3.f, 0.f, 10.f}};
  for (size_t i = 0; i < centres.size(); ++i) {
    EXPECT_NEAR(glm::distance(pass.Shadows[i].Center, centres[i]), 0.f, 1e-4f) << "shadow " << i;
    EXPECT_FLOAT_EQ(pass.Shadows[i].Softness, 0.4f);
  }
  EXPECT_EQ(pass.Shadows[1].HalfSize, glm::vec2(0.5f));
}

TEST_F(RenderQueueTest, TooManyShadowsKeepTheNearestToTheCamera) {
  AddCamera("Cam", true);
  // The floor's top is at 0 and it runs from z = 0 to 120, so the blobs have something to land on
  // and the limit is what drops them.
  AddBox({0.f, -0.5f, 60.f}, {40.f, 1.f, 120.f});
  const int n = BlobShadow::MAX_BLOB_SHADOWS + 6;
  for (int i = n - 1; i >= 0; --i) {  // farthest first, so registration order is not the answer
    SceneObject& go = S().CreateObject("Blob");
    go.GetTransform().SetPosition({0.f, 0.5f, 5.f + float(i)});
    go.Add<BlobShadow>();
  }
  const CameraPass& pass = OnlyPass();
  ASSERT_EQ(pass.Shadows.size(), size_t(BlobShadow::MAX_BLOB_SHADOWS));
  float farthest = 0.f;
  for (const ShadowDecal& d : pass.Shadows) farthest = std::max(farthest, d.Center.z);
  // Blob i stands at z = 5 + i, so the nearest MAX_BLOB_SHADOWS of them end at i =
  // MAX_BLOB_SHADOWS - 1. A farther value would mean a nearer blob was dropped.
  EXPECT_FLOAT_EQ(farthest, 5.f + float(BlobShadow::MAX_BLOB_SHADOWS - 1));
}

TEST_F(RenderQueueTest, AParticleEffectIsOneItemAddedByDefaultAndSortedInsideWhenBlended) {
  AddCamera("Cam", true);
  SceneObject& go = S().CreateObject("Burst");
  go.GetTransform().SetPosition({0.f, 0.f, 10.f});
  ParticleEffectTemplate t;
  t.Bursts = {ParticleBurst{0.f, 40}};
  // A lifetime of 5 outlasts the half second simulated below, so the 40 particles of the burst are
  // still alive. The differing speeds and wide spread put them at different depths, which gives
  // the sort something to do.
  t.StartLifetimeMin = t.StartLifetimeMax = 5.f;
  t.StartSpeedMin = 0.5f;
  t.StartSpeedMax = 2.f;
  t.SpreadAngle = 180.f;
  auto& effect = go.Add<ParticleEffect>();
  effect.SetTemplate(t);
  auto& renderer = go.Add<ParticleDrawer>();
  effect.Play();
  effect.Simulate(0.5f);
  ASSERT_EQ(effect.ParticleCount(), 40);

  const CameraPass& added = OnlyPass();
  ASSERT_EQ(added.Transparent.size(), 1u);
  const TransparentItem& item = added.Transparent[0];
  EXPECT_EQ(item.Kind, TransparentItem::ItemKind::Particles);
  EXPECT_TRUE(item.Additive);
  EXPECT_EQ(item.ParticleCount, 40u);
  EXPECT_EQ(added.Particles.size(), 40u);

  renderer.SetAdditive(false);
  const CameraPass& blended = OnlyPass();
  ASSERT_EQ(blended.Transparent.size(), 1u);
  EXPECT_FALSE(blended.Transparent[0].Additive);
  // The camera is at the origin looking along +z, so a larger z is farther away. Blending needs
  // far particles drawn first; equal depths may come in either order.
  for (size_t i = 1; i < blended.Particles.size(); ++i)
    EXPECT_GE(blended.Particles[i - 1].PositionSize.z, blended.Particles[i].PositionSize.z) << "far to near at " << i;
}

TEST_F(RenderQueueTest, BatchesComeNearestFirstAndLeaveWhenTheirRenderersDo) {
  AddCamera("Cam", true);
  auto farMaterial = std::make_shared<Material>("Far");
  // The far box is made first, so a queue that kept creation order would fail the check below.
  MeshDrawer& far = AddBox({0.f, 0.f, 40.f});
  far.SetMaterial(farMaterial);
  AddBox({0.f, 0.f, 5.f});
  const CameraPass& both = OnlyPass();
  ASSERT_EQ(both.Opaque.size(), 2u);
  EXPECT_EQ(both.Opaque[0].DrawnMaterial, m_Material);
  EXPECT_EQ(both.Opaque[1].DrawnMaterial, farMaterial);
  // Frames after frames give the same batches, each with its own instances only.
  for (int frame = 0; frame < 3; ++frame) {
    const CameraPass& again = OnlyPass();
    ASSERT_EQ(again.Opaque.size(), 2u);
    // Instances must not pile up from frame to frame: a batch that kept its old list would hold
    // more than one here.
    EXPECT_EQ(again.Opaque[0].Instances.size(), 1u);
    EXPECT_EQ(again.Opaque[1].Instances.size(), 1u);
  }
  far.SetEnabled(false);
  const CameraPass& one = OnlyPass();
  ASSERT_EQ(one.Opaque.size(), 1u);
  EXPECT_EQ(one.Opaque[0].DrawnMaterial, m_Material);
}

TEST_F(RenderQueueTest, ABackdropUnderEverythingComesAfterTheOtherOpaqueBatches) {
  AddCamera("Cam", true);
  // A ground plane the camera stands over (nearest of all by its bounds), a
  // box near and a box far.
  auto ground = std::make_shared<Material>("Ground");
  ground->SetBackdrop(true);
  // The plane spans z from -50 to 150 and x from -100 to 100, so the camera is over it. Sorted by
  // distance alone it would come first, and the backdrop flag is what moves it to the end.
  MeshDrawer& under = AddBox({0.f, -1.f, 50.f}, {200.f, 0.1f, 200.f});
  under.SetMaterial(ground);
  auto farMaterial = std::make_shared<Material>("Far");
  AddBox({0.f, 0.f, 60.f}).SetMaterial(farMaterial);
  AddBox({0.f, 0.f, 5.f});
  const CameraPass& pass = OnlyPass();
  ASSERT_EQ(pass.Opaque.size(), 3u);
  EXPECT_EQ(pass.Opaque[0].DrawnMaterial, m_Material);
  EXPECT_EQ(pass.Opaque[1].DrawnMaterial, farMaterial);
  EXPECT_EQ(pass.Opaque[2].DrawnMaterial, ground);
  // A renderer's own copy of a backdrop is a backdrop too.
  under.OwnMaterialIn(0)->SetColor({0.5f, 0.5f, 0.5f, 1.f});
  const CameraPass& copied = OnlyPass();
  ASSERT_EQ(copied.Opaque.size(), 3u);
  // The tint above gave the plane its own material, so this checks that the copy carries the
  // backdrop flag and still sorts last.
  EXPECT_TRUE(copied.Opaque[2].DrawnMaterial->IsBackdrop());
}

}  // namespace
