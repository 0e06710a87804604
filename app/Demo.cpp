/*
 * Builds a fixed scene in code and loads it under the name "Demo". RegisterDemo hands BuildDemo to
 * the scene manager as the builder for that name; BuildDemo fills the scene it is given, using
 * small helpers for boxes, UI elements, a checker picture and a two-bone model. Meshes and
 * materials are shared pointers, so a change to one shows on each box that uses it. Nothing here
 * runs per frame: after the build, the code that still acts is the button's click handler, which
 * plays the particle effect made earlier in BuildDemo.
 */
#include "app/Demo.h"

#include <memory>

#include "engine/animation/SkinnedModel.h"
#include "engine/core/MathUtil.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/particles/ParticleEffect.h"
#include "engine/render/BlobShadow.h"
#include "engine/render/Camera.h"
#include "engine/render/CharacterDrawer.h"
#include "engine/render/Light.h"
#include "engine/render/MeshDrawer.h"
#include "engine/render/ParticleDrawer.h"
#include "engine/render/Primitives.h"
#include "engine/render/SkyAndFog.h"
#include "engine/render/SpriteDrawer.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/PointerHandlers.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiTransform.h"

namespace app {
namespace {

using namespace engine;

// The button's handler: a click replays the burst.
class DemoBurstButton final : public Component, public IClickReceiver {
 public:
  ENGINE_COMPONENT(DemoBurstButton)
  void SetEffect(ParticleEffect* e) { m_Effect.Reset(e); }
  void OnClick(const PointerEvent&) override {
    if (ParticleEffect* e = m_Effect.Get()) e->Play();
  }

 private:
  // The effect sits on another object, so it is held by Ref and looked up again at each click;
  // when Get gives null, the click does nothing.
  Ref<ParticleEffect> m_Effect;
};

// Paints the picture in memory, so the demo needs no image file for it. The 8-pixel border is
// tested first and overrides the tiles under it; inside, 16-pixel tiles alternate by the parity of
// column plus row. Pixel (40, 40) lies in tile 2, 2: the sum 4 is even, so it is red. Pixel (20,
// 40) lies in tile 1, 2: the sum 3 is odd, so it is near white.
std::shared_ptr<Picture> CheckerPicture() {
  const int n = 128;
  std::vector<uint8_t> px(size_t(n) * n * 4);
  for (int y = 0; y < n; ++y)
    for (int x = 0; x < n; ++x) {
      // Four bytes a pixel, row after row: pixel (20, 40) starts at byte (40 * 128 + 20) * 4 =
      // 20560.
      uint8_t* p = &px[(size_t(y) * n + x) * 4];
      bool border = x < 8 || y < 8 || x >= n - 8 || y >= n - 8;
      bool dark = ((x / 16) + (y / 16)) % 2 == 0;
      if (border) {
        p[0] = 255, p[1] = 220, p[2] = 0;
      } else if (dark) {
        p[0] = 200, p[1] = 20, p[2] = 40;
      } else {
        p[0] = p[1] = p[2] = 250;
      }
      p[3] = 255;
    }
  return std::make_shared<Picture>(n, n, std::move(px));
}

// Takes the mesh and material as shared pointers, so the 16 floor segments use one mesh between
// them. The returned reference lets the caller add more components, as the crates do.
SceneObject& Box(Scene& scene, const std::string& name, const std::shared_ptr<Mesh>& mesh,
                 const std::shared_ptr<Material>& material, glm::vec3 pos) {
  SceneObject& go = scene.CreateObject(name);
  go.GetTransform().SetPosition(pos);
  go.Add<MeshHolder>().SetMesh(mesh);
  go.Add<MeshDrawer>().SetMaterial(material);
  return go;
}

// Parent and Bone are indices into the bones vector: the head names bone 0, the hips, as its
// parent, and the head part hangs on bone 1. Reordering the bones means changing these numbers
// too.
std::shared_ptr<const SkinnedModel> RunnerModel() {
  std::vector<Bone> bones(2);
  bones[0].Name = "Hips";
  bones[0].BindPosition = glm::vec3(0.f, 0.5f, 0.f);
  bones[1].Name = "Head";
  bones[1].Parent = 0;
  bones[1].BindPosition = glm::vec3(0.f, 0.7f, 0.f);
  auto skeleton = std::make_shared<const Skeleton>("DemoRunner", std::move(bones));
  std::vector<ModelPart> parts(2);
  // Each part keeps its own colour (untinted).
  parts[0].Name = "Body";
  parts[0].Bone = 0;
  parts[0].Mesh = SkinnedModel::BoxMesh({0.5f, 1.0f, 0.3f}, {0.f, 0.f, 0.f});
  parts[0].Color = {0.9f, 0.2f, 0.25f, 1.f};
  parts[0].Tinted = false;
  parts[1].Name = "Head";
  parts[1].Bone = 1;
  parts[1].Mesh = SkinnedModel::BoxMesh({0.35f, 0.35f, 0.35f}, {0.f, 0.f, 0.f});
  parts[1].Color = {1.f, 0.85f, 0.7f, 1.f};
  parts[1].Tinted = false;
  return std::make_shared<const SkinnedModel>("DemoRunner", skeleton, std::move(parts));
}

// Where aMin and aMax differ on an axis, the element stretches along it and size is added to the
// span: on a canvas 540 wide the banner gets 540 - 40 = 500. Where they are equal, size is the
// element's own, as with the 180 x 80 button.
UiTransform& UiElement(Scene& scene, const std::string& name, SceneObject* parent, glm::vec2 aMin, glm::vec2 aMax,
                       glm::vec2 pivot, glm::vec2 size, glm::vec2 pos) {
  SceneObject& go = scene.CreateObject(name, parent);
  auto& rt = go.Add<UiTransform>();
  rt.SetAnchorMin(aMin);
  rt.SetAnchorMax(aMax);
  rt.SetPivot(pivot);
  rt.SetSizeOffset(size);
  rt.SetPositionOffset(pos);
  return rt;
}

void BuildDemo(Scene& scene) {
  Time::SetTargetFps(60);

  auto sky = std::make_shared<Material>("DemoSky", Material::ShaderKind::Sky);
  sky->SetColor(SkyAndFog::SKY_TINT, DEMO_SKY_TINT);
  SkyAndFog::SetSky(sky);
  SkyAndFog::SetAmbient({0.42f, 0.45f, 0.52f, 1.f});
  SkyAndFog::SetFogOn(true);
  SkyAndFog::SetFogTint(DEMO_FOG_COLOR);
  // The last corridor segment ends at z = 46.5 and the camera stands at z = -3.5, 50 units before
  // it, so the open end lies beyond the far distance of 48. A longer corridor or a nearer camera
  // needs these values checked again.
  SkyAndFog::SetFogNear(8.f);
  SkyAndFog::SetFogFar(48.f);

  SceneObject& cam = scene.CreateObject("Main Camera");
  cam.GetTransform().SetPosition({0.f, 2.6f, -3.5f});
  cam.GetTransform().SetRotation(EulerDegrees({10.f, 0.f, 0.f}));
  cam.Add<Camera>();

  SceneObject& sun = scene.CreateObject("Sun");
  sun.GetTransform().SetRotation(EulerDegrees({50.f, -30.f, 0.f}));
  sun.Add<Light>();

  // Sizes and positions depend on each other: the floor, 0.2 thick and centred at y = -0.1, has
  // its top at 0, where walls (1.6 tall, centre 0.8) and crates (0.9 tall, centre 0.45) stand.
  // Walls 0.4 thick at x = 2.7 have their inner face at 2.5, the edge of the 5-wide floor.
  auto floorMesh = std::make_shared<Mesh>(Primitives::Box({5.f, 0.2f, 3.f}), "Floor");
  auto wallMesh = std::make_shared<Mesh>(Primitives::Box({0.4f, 1.6f, 3.f}), "Wall");
  auto crateMesh = std::make_shared<Mesh>(Primitives::Box({0.9f, 0.9f, 0.9f}), "Crate");
  auto floorMat = std::make_shared<Material>("Floor", Material::ShaderKind::Lit, glm::vec4(0.75f, 0.75f, 0.78f, 1.f));
  auto wallMat = std::make_shared<Material>("Wall", Material::ShaderKind::Lit, glm::vec4(0.35f, 0.45f, 0.85f, 1.f));
  auto crateMat = std::make_shared<Material>("Crate", Material::ShaderKind::Lit, DEMO_CRATE_COLOR);
  // Crates sit in soft contact shadows on the floor.
  auto contactShadow = [](SceneObject& go, glm::vec2 footprint, float softness, float strength) {
    auto& shadow = go.Add<BlobShadow>();
    shadow.SetFootprint(footprint);
    shadow.SetRadius(softness);
    shadow.SetStrength(strength);
  };
  for (int i = 0; i < 16; ++i) {
    // The step equals the depth of the floor and wall meshes, so segments meet without a gap: the
    // first covers z -1.5 to 1.5, the second 1.5 to 4.5.
    float z = float(i) * 3.f;
    Box(scene, "Floor", floorMesh, floorMat, {0.f, -0.1f, z});
    for (float x : {-2.7f, 2.7f}) {
      Box(scene, x < 0.f ? "WallL" : "WallR", wallMesh, wallMat, {x, 0.8f, z});
    }
  }
  const glm::vec3 crates[] = {
      {-1.4f, 0.45f, 3.f}, {1.5f, 0.45f, 6.f}, {-0.8f, 0.45f, 12.f}, {1.2f, 0.45f, 18.f}, {-1.5f, 0.45f, 27.f}};
  for (const glm::vec3& p : crates) {
    SceneObject& crate = Box(scene, "Crate", crateMesh, crateMat, p);
    // Find needs no null check, since Box has just added the MeshDrawer.
    crate.Find<MeshDrawer>()->SetReceivesShadows(false);
    contactShadow(crate, {0.45f, 0.45f}, 0.35f, 0.45f);
  }

  SceneObject& sprite = scene.CreateObject("QuestionSprite");
  sprite.GetTransform().SetPosition({0.f, 2.9f, 9.f});
  auto& sr = sprite.Add<SpriteDrawer>();
  sr.SetSprite(CheckerPicture());
  sr.SetSize({2.4f, 2.4f});

  SceneObject& runner = scene.CreateObject("Runner");
  runner.GetTransform().SetPosition({0.f, 0.f, 1.5f});
  runner.Add<CharacterDrawer>().SetModel(RunnerModel());
  runner.Add<BlobShadow>().SetRadius(0.7f);

  SceneObject& burst = scene.CreateObject("Burst");
  burst.GetTransform().SetPosition({1.2f, 1.2f, 4.f});
  ParticleEffectTemplate t;
  t.Duration = 2.f;
  t.Loop = true;
  t.Bursts = {ParticleBurst{0.f, 80}};
  // No lifetime is longer than the 2 s loop, so the particles of one cycle are gone when the next
  // burst starts; longer ones would overlap it.
  t.StartLifetimeMin = 1.6f;
  t.StartLifetimeMax = 2.f;
  t.StartSpeedMin = 1.f;
  t.StartSpeedMax = 2.f;
  t.SpreadAngle = 180.f;
  t.StartSize = 0.45f;
  t.EndSize = 0.2f;
  t.StartColor = {1.f, 0.2f, 0.85f, 0.7f};
  // Alpha ends at 0, so particles fade out instead of vanishing at the end of their life.
  t.EndColor = {1.f, 0.75f, 0.2f, 0.f};
  t.GravityScale = 0.25f;
  auto& effect = burst.Add<ParticleEffect>();
  effect.SetTemplate(t);
  burst.Add<ParticleDrawer>();

  SceneObject& canvasGo = scene.CreateObject("Canvas");
  canvasGo.Add<UiTransform>();
  auto& canvas = canvasGo.Add<Canvas>();
  // Sizes and offsets of the elements below are in units of this design resolution, not in screen
  // pixels.
  canvas.SetDesignResolution({540.f, 960.f});
  canvas.SetHeightMatch(0.5f);

  UiTransform& banner =
      UiElement(scene, "Banner", &canvasGo, {0.f, 1.f}, {1.f, 1.f}, {0.5f, 1.f}, {-40.f, 90.f}, {0.f, -20.f});
  auto& bannerImage = banner.Owner().Add<Image>();
  bannerImage.SetColor(DEMO_BANNER_COLOR);
  bannerImage.SetCornerRadius(22.f);
  bannerImage.SetShadowSize(14.f);
  UiTransform& title =
      UiElement(scene, "Title", &banner.Owner(), {0.f, 0.f}, {1.f, 1.f}, {0.5f, 0.5f}, {0.f, 0.f}, {0.f, 0.f});
  auto& text = title.Owner().Add<Text>();
  text.SetText("QUIZ RUNNER");
  text.SetFontSize(44.f);
  text.SetHitTarget(false);

  UiTransform& button =
      UiElement(scene, "BurstButton", &canvasGo, {1.f, 0.f}, {1.f, 0.f}, {1.f, 0.f}, {180.f, 80.f}, {-20.f, 20.f});
  auto& buttonImage = button.Owner().Add<Image>();
  buttonImage.SetColor(DEMO_BUTTON_COLOR);
  buttonImage.SetCornerRadius(26.f);
  buttonImage.SetShadowSize(12.f);
  // The handler needs the effect's address, so the burst object has to be built before the button.
  button.Owner().Add<DemoBurstButton>().SetEffect(&effect);
  UiTransform& label =
      UiElement(scene, "Label", &button.Owner(), {0.f, 0.f}, {1.f, 1.f}, {0.5f, 0.5f}, {0.f, 0.f}, {0.f, 0.f});
  auto& labelText = label.Owner().Add<Text>();
  labelText.SetText("BURST");
  labelText.SetFontSize(30.f);
  labelText.SetColor({0.05f, 0.2f, 0.05f, 1.f});
}

}  // namespace

void RegisterDemo(engine::Engine& engine) {
  // The scene is loaded by name, so registration comes first and both strings must match.
  engine.Scenes().Register("Demo", BuildDemo);
  engine.Scenes().LoadNow("Demo");
}

}  // namespace app
