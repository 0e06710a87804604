// What a frame draws, without GL: which camera draws, how renderers batch, how
// shared and per-object materials behave, culling and switching renderers off.
#include <gtest/gtest.h>

#include <memory>

#include "engine/core/Engine.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Primitives.h"
#include "engine/render/RenderBackend.h"
#include "engine/render/SpriteRenderer.h"

namespace {

using namespace engine;

class RenderQueueTest : public ::testing::Test {
 protected:
  void SetUp() override {
    m_Engine = std::make_unique<Engine>();
    m_Engine->Scenes().Register("R", [](Scene&) {});
    m_Engine->Scenes().LoadNow("R");
    m_Mesh = std::make_shared<Mesh>(Primitives::Box(), "Box");
    m_Material = std::make_shared<Material>("Shared");
  }
  Scene& S() { return *m_Engine->Scenes().ActiveScene(); }
  Camera& AddCamera(const char* name, bool enabled) {
    SceneObject& go = S().CreateObject(name);
    auto& cam = go.Add<Camera>();
    cam.SetEnabled(enabled);
    return cam;
  }
  MeshRenderer& AddBox(glm::vec3 pos) {
    SceneObject& go = S().CreateObject("Box");
    go.GetTransform().SetPosition(pos);
    go.Add<MeshHolder>().SetMesh(m_Mesh);
    auto& r = go.Add<MeshRenderer>();
    r.SetMaterial(m_Material);
    return r;
  }
  const CameraPass& OnlyPass() {
    m_Backend.RenderFrame({540, 960}, {});
    EXPECT_EQ(m_Backend.LastQueue().Passes().size(), 1u);
    return m_Backend.LastQueue().Passes().at(0);
  }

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
    for (int i = 0; i < 3; ++i) cams[i]->SetEnabled(i == a);
    EXPECT_EQ(OnlyPass().Source, cams[a]) << "camera " << a;
    EXPECT_EQ(Camera::Main(), cams[a]);
  }
  // A camera on an inactive object does not draw either.
  cams[1]->Owner().SetActive(false);
  m_Backend.RenderFrame({540, 960}, {});
  EXPECT_TRUE(m_Backend.LastQueue().Passes().empty());
  EXPECT_EQ(Camera::Main(), nullptr);
}

TEST_F(RenderQueueTest, SharedMeshAndMaterialDrawAsOneBatchAndInstanceCopiesSplit) {
  AddCamera("Cam", true);
  std::vector<MeshRenderer*> boxes;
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
  EXPECT_EQ(split.Opaque[0].Instances.size() + split.Opaque[1].Instances.size(), 100u);

  // Changing the shared material shows on every user in the next frame.
  m_Material->SetColor({0.f, 1.f, 0.f, 1.f});
  for (const MeshBatch& b : OnlyPass().Opaque) {
    if (b.Instances.size() == 99u) {
      EXPECT_EQ(b.DrawnMaterial->Color(), glm::vec4(0.f, 1.f, 0.f, 1.f));
    }
  }
}

TEST_F(RenderQueueTest, CopiedRendererMakesItsOwnMaterialCopy) {
  MeshRenderer& original = AddBox({0.f, 0.f, 5.f});
  Material* own = original.OwnMaterialIn(0);
  SceneObject& copy = Spawn(original.Owner());
  Material* copyOwn = copy.Find<MeshRenderer>()->OwnMaterialIn(0);
  EXPECT_NE(own, copyOwn);
  copyOwn->SetColor({0.f, 0.f, 1.f, 1.f});
  EXPECT_EQ(own->Color(), glm::vec4(1.f));
}

TEST_F(RenderQueueTest, CullsWhatTheCameraCannotSeeAndSkipsDisabledRenderers) {
  AddCamera("Cam", true);  // at the origin looking along +z
  AddBox({0.f, 0.f, 10.f});
  AddBox({0.f, 0.f, -10.f});  // behind
  MeshRenderer& off = AddBox({1.f, 0.f, 10.f});
  off.SetEnabled(false);
  const CameraPass& pass = OnlyPass();
  EXPECT_EQ(pass.DrawnRenderers, 1);
  EXPECT_EQ(pass.CulledRenderers, 1);
}

TEST_F(RenderQueueTest, WorldBoundsFollowTheTransform) {
  MeshRenderer& r = AddBox({2.f, 3.f, 4.f});
  r.GetTransform().SetLocalScale({2.f, 1.f, 6.f});
  Bounds b = r.GetBounds();
  EXPECT_EQ(b.Center(), glm::vec3(2.f, 3.f, 4.f));
  EXPECT_EQ(b.Size(), glm::vec3(2.f, 1.f, 6.f));
  r.GetTransform().SetRotation(glm::angleAxis(glm::radians(90.f), glm::vec3(0.f, 1.f, 0.f)));
  EXPECT_NEAR(r.GetBounds().Size().x, 6.f, 1e-4f);
  EXPECT_NEAR(r.GetBounds().Size().z, 2.f, 1e-4f);
}

TEST_F(RenderQueueTest, CameraLooksAlongPlusZWithXToTheRight) {
  Camera& cam = AddCamera("Cam", true);
  glm::vec3 ahead = cam.WorldToScreenPoint({0.f, 0.f, 10.f}, {540.f, 960.f});
  glm::vec3 right = cam.WorldToScreenPoint({1.f, 1.f, 10.f}, {540.f, 960.f});
  EXPECT_NEAR(ahead.x, 270.f, 1e-3f);
  EXPECT_NEAR(ahead.y, 480.f, 1e-3f);
  EXPECT_NEAR(ahead.z, 10.f, 1e-4f);
  EXPECT_GT(right.x, 270.f);
  EXPECT_GT(right.y, 480.f);
}

TEST_F(RenderQueueTest, MalformedMeshDataIsRefusedAndMissingNormalsAreMade) {
  MeshData bad;
  bad.Positions = {{0.f, 0.f, 0.f}};
  bad.Indices = {0, 1, 2};
  EXPECT_THROW(Mesh{bad}, std::invalid_argument);
  // A quad facing −z, counter-clockwise seen from a camera looking along +z.
  MeshData quad;
  quad.Positions = {{-1.f, -1.f, 0.f}, {1.f, -1.f, 0.f}, {1.f, 1.f, 0.f}};
  quad.Indices = {0, 1, 2};
  Mesh m(quad);
  EXPECT_EQ(m.Data().Normals.at(0), glm::vec3(0.f, 0.f, -1.f));
}

}  // namespace
