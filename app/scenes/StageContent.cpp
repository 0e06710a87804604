#include "app/scenes/StageContent.h"

#include "app/scenes/PlayerContent.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <functional>
#include <memory>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Layers.h"
#include "engine/core/MathUtil.h"
#include "engine/core/ObjectTemplate.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/particles/ParticleEffect.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/PhysicsBody.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshDrawer.h"
#include "engine/render/MeshHolder.h"
#include "engine/render/ParticleDrawer.h"
#include "engine/render/Primitives.h"
#include "engine/render/SkyAndFog.h"
#include "engine/render/SpriteDrawer.h"
#include "engine/resources/ApplicationPaths.h"
#include "engine/resources/ContentReader.h"
#include "engine/resources/HtmlColor.h"
#include "game/data/BackGroundColorDataTable.h"
#include "game/data/ContentLimits.h"
#include "game/data/DiamondPatternData.h"
#include "game/data/DiamondTable.h"
#include "game/data/GameProgressData.h"
#include "game/data/ModelData.h"
#include "game/data/PlayerData.h"
#include "game/data/QuizQuestionsDataTable.h"
#include "game/data/QuizRangeDataTable.h"
#include "game/data/SaveDataManager.h"
#include "game/data/SoundTable.h"
#include "game/data/TuningLoader.h"
#include "game/frame/PlayerEvents.h"
#include "game/frame/SceneEvents.h"
#include "game/frame/StageEvents.h"
#include "game/services/AnalyticsServiceInitialize.h"
#include "game/services/SocialServiceInitialize.h"
#include "game/stage/BuildingsGenerator.h"
#include "game/stage/FogTint.h"
#include "game/stage/GameInit.h"
#include "game/stage/Goal.h"
#include "game/stage/QuizGenerator.h"
#include "game/stage/QuizManager.h"
#include "game/stage/StageGenerator.h"
#include "game/stage/StageManager.h"
#include "game/walls/AnswerDecisionCollider.h"
#include "game/walls/AnswerWall.h"
#include "game/walls/BrakableWallSetter.h"
#include "game/walls/BreakableSurface.h"
#include "game/walls/CorrectWall.h"
#include "game/walls/DivideWall.h"
#include "game/walls/InCorrectWall.h"
#include "game/walls/SlotFrame.h"

namespace app {

namespace {

using engine::Material;
using engine::ObjectTemplate;
using engine::SceneObject;

// ---------------------------------------------------------------- tuning ----

// The stage's tuning files read with their bounds (engine/resources/ContentReader.h).
struct Reader {
  engine::ContentNode J;
  float Number(const std::string& key, float min = -game::limits::MAX_DISTANCE) const {
    return J.Number(key, min, game::limits::MAX_DISTANCE);
  }
  float Positive(const std::string& key) const { return J.Positive(key, game::limits::MAX_DISTANCE); }
  int32_t Int(const std::string& key, int32_t min, int32_t max) const { return J.Integer(key, min, max); }
  glm::vec4 Color(const std::string& key) const { return J.Color(key); }
  // Positive: every component above 0 (at least a ten-thousandth).
  glm::vec3 Vec3(const std::string& key, bool positive = false) const {
    return J.Vec3(key, positive ? 1e-4f : -game::limits::MAX_DISTANCE, game::limits::MAX_DISTANCE);
  }
  glm::vec2 Vec2(const std::string& key) const { return J.Vec2(key, 1e-4f, game::limits::MAX_DISTANCE); }
  Reader Sub(const std::string& key) const { return Reader{J.Object(key)}; }
};

struct ParticleLook {
  int32_t Count;
  float Lifetime, Speed, Size, Gravity;
  glm::vec4 Color;
};

struct BuildingShape {
  std::string Name;
  glm::vec3 Size;
  int32_t Rows, Columns;
  bool HasTop = false;
  glm::vec3 Top{0.f};
};

struct StageTuning {
  // StageLayout
  float StartOffset, GateInterval, GoalInterval, TileLength, FloorsWidth, FloorStartZ, FloorThickness;
  float StartAreaLength, GoalApronLength, SideWallHeight, SideWallThickness;
  float BuildingGap, BuildingScale, BuildingRowOffset, BuildingRowStartZ, BuildingFrontSight, BuildingFrontViewHeight;
  float BuildingFrontLowViewHeight;
  int32_t MaxStageCount;
  glm::vec3 GoalCameraPoint;
  // QuizGate
  float PanelHeight, PanelDepth, AnswerPictureHeight, QuestionPictureHeight;
  glm::vec4 PanelRight, PanelLeft, PanelFrame, BoardColor, PostColor;
  glm::vec2 AnswerPictureSize, QuestionPictureSize;
  glm::vec3 PostSize;
  float DecisionOffset, DecisionDepth, DecisionHeight, SetterOffset, SetterDepth, ReflectPower;
  ParticleLook Break, Hit;
  // StageScenery
  glm::vec4 SkyTint, Ambient, SunColor, FloorColor, StripeColor, SideWallColor, GoalColor, Finish0, Finish1;
  glm::vec4 BuildingColor, WindowColor, GroundColor;
  glm::vec2 GroundSize;
  glm::vec3 SunAngles;
  float SunIntensity, FogStart, FogEnd, DiamondSpacing, FogBankDistance;
  glm::vec2 FogBankSize;
  std::vector<BuildingShape> Buildings;
};

ParticleLook ReadParticle(const Reader& r) {
  return {r.Int("m_Count", 1, 10000), r.Positive("m_Lifetime"), r.Number("m_Speed", 0.f),
          r.Positive("m_Size"),       r.Number("m_Gravity"),    r.Color("m_Color")};
}

StageTuning ReadStageTuning(const engine::ContentFile& layoutFile, const engine::ContentFile& gateFile,
                            const engine::ContentFile& sceneryFile) {
  StageTuning t;
  const Reader l{layoutFile.Root().AsObject()};
  t.StartOffset = l.Number("m_GenerateStartOffset");
  t.GateInterval = l.Number("m_GenerateInterval");
  t.GoalInterval = l.Number("m_ToGoalInterval");
  t.TileLength = l.Positive("m_FloorTileLength");
  t.MaxStageCount = l.Int("m_MaxStageCount", 1, game::limits::MAX_STAGE_COUNT);
  t.FloorsWidth = l.Positive("m_FloorsWidth");
  t.FloorStartZ = l.Number("m_FloorStartZ");
  t.FloorThickness = l.Positive("m_FloorThickness");
  t.StartAreaLength = l.Number("m_StartAreaLength", 0.f);
  t.GoalApronLength = l.Number("m_GoalApronLength", 0.f);
  t.SideWallHeight = l.Positive("m_SideWallHeight");
  t.SideWallThickness = l.Positive("m_SideWallThickness");
  t.BuildingGap = l.Positive("m_BuildingGap");
  t.BuildingScale = l.Positive("m_BuildingScaleMultiply");
  t.BuildingRowOffset = l.Number("m_BuildingRowOffset", 0.f);
  t.BuildingRowStartZ = l.Number("m_BuildingRowStartZ");
  t.BuildingFrontSight = l.Number("m_BuildingFrontSight", 0.f);
  t.BuildingFrontViewHeight = l.Number("m_BuildingFrontViewHeight", 0.f);
  t.BuildingFrontLowViewHeight = l.Number("m_BuildingFrontLowViewHeight", 0.f);
  t.GoalCameraPoint = l.Vec3("m_GoalCameraPoint");

  const Reader g{gateFile.Root().AsObject()};
  t.PanelHeight = g.Positive("m_PanelHeight");
  t.PanelDepth = g.Positive("m_PanelDepth");
  t.PanelRight = g.Color("m_PanelColorRight");
  t.PanelLeft = g.Color("m_PanelColorLeft");
  t.PanelFrame = g.Color("m_PanelFrameColor");
  t.AnswerPictureSize = g.Vec2("m_AnswerPictureSize");
  t.AnswerPictureHeight = g.Number("m_AnswerPictureHeight", 0.f);
  t.QuestionPictureSize = g.Vec2("m_QuestionPictureSize");
  t.QuestionPictureHeight = g.Positive("m_QuestionPictureHeight");
  t.BoardColor = g.Color("m_BoardColor");
  t.PostColor = g.Color("m_PostColor");
  t.PostSize = g.Vec3("m_PostSize", true);
  t.DecisionOffset = g.Positive("m_DecisionOffset");
  t.DecisionDepth = g.Positive("m_DecisionDepth");
  t.DecisionHeight = g.Positive("m_DecisionHeight");
  t.SetterOffset = g.Positive("m_WallSetterOffset");
  t.SetterDepth = g.Positive("m_WallSetterDepth");
  t.ReflectPower = g.Number("m_ReflectPower", 0.f);
  t.Break = ReadParticle(g.Sub("m_BreakParticle"));
  t.Hit = ReadParticle(g.Sub("m_HitParticle"));
  if (t.SetterOffset <= t.DecisionOffset)
    g.J.Fail("m_WallSetterOffset", "the slab setter must stand ahead of the answer-decision trigger");
  if (t.DecisionOffset <= t.PanelDepth * 0.5f + t.DecisionDepth * 0.5f)
    g.J.Fail("m_DecisionOffset", "the answer-decision trigger must stand clear in front of the panels");

  const Reader s{sceneryFile.Root().AsObject()};
  t.SkyTint = s.Color("m_SkyTint");
  t.Ambient = s.Color("m_AmbientLight");
  t.SunColor = s.Color("m_SunColor");
  t.SunIntensity = s.Number("m_SunIntensity", 0.f);
  t.SunAngles = s.Vec3("m_SunAngles");
  t.FogStart = s.Number("m_FogStart", 0.f);
  t.FogEnd = s.Positive("m_FogEnd");
  if (t.FogEnd <= t.FogStart) s.J.Fail("m_FogEnd", "the fog must end beyond its start");
  t.FloorColor = s.Color("m_FloorColor");
  t.StripeColor = s.Color("m_FloorStripeColor");
  t.GroundColor = s.Color("m_GroundColor");
  t.GroundSize = s.Vec2("m_GroundSize");
  t.SideWallColor = s.Color("m_SideWallColor");
  t.GoalColor = s.Color("m_GoalColor");
  const std::vector<engine::ContentNode> finish = s.J.List("m_FinishColors", 2, 2);
  t.Finish0 = finish.size() == 2 ? finish[0].AsColor() : glm::vec4(0.f);
  t.Finish1 = finish.size() == 2 ? finish[1].AsColor() : glm::vec4(0.f);
  t.DiamondSpacing = s.Positive("m_DiamondSpacing");
  t.BuildingColor = s.Color("m_BuildingColor");
  t.WindowColor = s.Color("m_WindowColor");
  t.FogBankSize = s.Vec2("m_FogBankSize");
  t.FogBankDistance = s.Positive("m_FogBankDistance");
  for (const engine::ContentNode& node : s.J.List("m_Buildings", 64, 1)) {
    const Reader b{node.AsObject()};
    BuildingShape shape;
    shape.Name = b.J.Text("m_Name", 64);
    if (shape.Name.empty() && b.J.Member("m_Name").IsText()) b.J.Fail("m_Name", "expected a name");
    shape.Size = b.Vec3("m_Size", true);
    shape.Rows = b.Int("m_WindowRows", 0, 100);
    shape.Columns = b.Int("m_WindowColumns", 0, 100);
    if (b.J.Has("m_Top")) {
      shape.HasTop = true;
      shape.Top = b.Vec3("m_Top", true);
    }
    t.Buildings.push_back(std::move(shape));
  }
  return t;
}

// ----------------------------------------------------------------- looks ----

// Meshes, materials and pictures shared by every stage of the run.
struct StageLook {
  StageTuning Tuning;
  std::shared_ptr<engine::Mesh> Box;        // unit box centred on the origin
  std::shared_ptr<engine::Mesh> Tile;       // unit box spanning z 0..1, y -1..0
  std::shared_ptr<engine::Mesh> RightWall;  // unit box spanning x 0..1, y 0..1, z 0..1
  std::shared_ptr<engine::Mesh> LeftWall;   // unit box spanning x -1..0, y 0..1, z 0..1
  std::shared_ptr<engine::Mesh> Plane;      // unit plane facing +y
  engine::MeshData BoxData;
  std::shared_ptr<Material> Sky, Floor, Stripe, SideWall, Goal, Finish0, Finish1, Board, Post;
  std::shared_ptr<Material> PanelRight, PanelLeft, PanelFrame, BuildingMaterial, Window, Fog, Ground;
};

std::unique_ptr<StageLook> s_Look;

// Where the goal waits until the quiz generator places it: past the far end of any stage.
constexpr float GOAL_WAITING_Z = 100000.f;
// The ground: how far it reaches behind the start, and its height under the floor's top.
constexpr float GROUND_BEHIND = 200.f;
constexpr float GROUND_Y = -0.03f;

engine::MeshData Shifted(engine::MeshData m, glm::vec3 offset) {
  for (auto& p : m.Positions) p += offset;
  return m;
}

std::shared_ptr<Material> Lit(const std::string& name, glm::vec4 c) {
  return std::make_shared<Material>(name, Material::ShaderKind::Lit, c);
}

void MakeLook(StageTuning tuning) {
  auto look = std::make_unique<StageLook>();
  look->Tuning = std::move(tuning);
  const StageTuning& t = look->Tuning;
  look->BoxData = engine::Primitives::Box();
  look->Box = std::make_shared<engine::Mesh>(look->BoxData, "StageBox");
  look->Tile = std::make_shared<engine::Mesh>(Shifted(engine::Primitives::Box(), {0.f, -0.5f, 0.5f}), "FloorTile");
  look->RightWall = std::make_shared<engine::Mesh>(Shifted(engine::Primitives::Box(), {0.5f, 0.5f, 0.5f}), "SideWallR");
  look->LeftWall = std::make_shared<engine::Mesh>(Shifted(engine::Primitives::Box(), {-0.5f, 0.5f, 0.5f}), "SideWallL");
  look->Plane = std::make_shared<engine::Mesh>(engine::Primitives::Plane(), "StagePlane");
  look->Sky = std::make_shared<Material>("StageSky", Material::ShaderKind::Sky);
  look->Sky->SetColor(engine::SkyAndFog::SKY_TINT, t.SkyTint);
  look->Floor = Lit("Floor", t.FloorColor);
  look->Stripe = Lit("FloorStripe", t.StripeColor);
  look->SideWall = Lit("SideWall", t.SideWallColor);
  look->Goal = Lit("Goal", t.GoalColor);
  look->Finish0 = Lit("Finish0", t.Finish0);
  look->Finish1 = Lit("Finish1", t.Finish1);
  look->Board = Lit("QuestionBoard", t.BoardColor);
  look->Post = Lit("GatePost", t.PostColor);
  look->PanelRight = Lit("PanelRight", t.PanelRight);
  look->PanelLeft = Lit("PanelLeft", t.PanelLeft);
  look->PanelFrame = Lit("PanelFrame", t.PanelFrame);
  look->BuildingMaterial = Lit("Building", t.BuildingColor);
  look->Window = Lit("BuildingWindow", t.WindowColor);
  look->Ground = Lit("Ground", t.GroundColor);
  look->Ground->SetBackdrop(true);  // under everything, seen only between the buildings
  look->Fog =
      std::make_shared<Material>("Fog", Material::ShaderKind::TransparentUnlit, glm::vec4(1.f, 1.f, 1.f, 0.55f));
  s_Look = std::move(look);
}

// ------------------------------------------------------------ assembling ----

SceneObject& Part(SceneObject& parent, const std::string& name, glm::vec3 localPos,
                  glm::vec3 localScale = glm::vec3(1.f)) {
  SceneObject& go = parent.GetScene()->CreateObject(name, &parent);
  go.GetTransform().SetLocalPosition(localPos);
  go.GetTransform().SetLocalScale(localScale);
  return go;
}

engine::MeshDrawer& Draw(SceneObject& go, const std::shared_ptr<engine::Mesh>& mesh,
                         const std::shared_ptr<Material>& material) {
  go.Add<engine::MeshHolder>().SetMesh(mesh);
  auto& r = go.Add<engine::MeshDrawer>();
  r.SetMaterial(material);
  return r;
}

engine::BoxCollider& Box(SceneObject& go, glm::vec3 size, glm::vec3 center, bool trigger) {
  auto& c = go.Add<engine::BoxCollider>();
  c.SetSize(size);
  c.SetCenter(center);
  c.SetTrigger(trigger);
  return c;
}

engine::SpriteDrawer& Sprite(SceneObject& go, glm::vec2 size) {
  auto& s = go.Add<engine::SpriteDrawer>();
  s.SetSize(size);
  s.SetReceivesShadows(false);
  return s;
}

template <class T>
T& Asset(engine::Engine& e, const std::string& name) {
  if (T* t = e.SharedAssets().Find<T>(name)) return *t;
  return e.SharedAssets().Add<T>(name);
}

ObjectTemplate& Template(engine::Engine& e, const std::string& name) {
  return e.SharedAssets().Add<ObjectTemplate>(name, name);
}

ObjectTemplate& ParticleTemplate(engine::Engine& e, const std::string& name, const ParticleLook& look) {
  ObjectTemplate& tmpl = Template(e, name);
  engine::ParticleEffectTemplate p;
  p.Duration = 0.1f;
  p.Bursts = {engine::ParticleBurst{0.f, look.Count}};
  p.StartLifetimeMin = look.Lifetime * 0.7f;
  p.StartLifetimeMax = look.Lifetime;
  p.StartSpeedMin = look.Speed * 0.5f;
  p.StartSpeedMax = look.Speed;
  p.SpreadAngle = 180.f;
  p.StartSize = look.Size;
  p.EndSize = look.Size * 0.3f;
  p.StartColor = look.Color;
  p.EndColor = glm::vec4(glm::vec3(look.Color), 0.f);
  p.GravityScale = look.Gravity;
  p.WhenDone = engine::ParticleWhenDone::Destroy;
  tmpl.Root().Add<engine::ParticleEffect>().SetTemplate(p);
  tmpl.Root().Add<engine::ParticleDrawer>();
  return tmpl;
}

// Two thin posts on a panel's borders (placed by SlotFrame once the panel is sized).
void AddSlotFrame(ObjectTemplate& tmpl, SceneObject& panel, engine::BoxCollider& widthFrom) {
  const StageLook& look = *s_Look;
  const StageTuning& t = look.Tuning;
  engine::Transform* edges[2] = {};
  for (int side = 0; side < 2; ++side) {
    SceneObject& edge = tmpl.CreateChild(side == 0 ? "FrameLeft" : "FrameRight", &panel);
    edge.GetTransform().SetLocalPosition({0.f, t.PanelHeight * 0.5f, 0.f});
    edge.GetTransform().SetLocalScale({0.08f, t.PanelHeight + 0.04f, t.PanelDepth + 0.06f});
    Draw(edge, look.Box, look.PanelFrame);
    edges[side] = &edge.GetTransform();
  }
  auto& frame = panel.Add<game::SlotFrame>();
  frame.SetWidthFrom(&widthFrom);
  frame.SetEdges(edges[0], edges[1]);
}

// The quiz gate: question picture on a board between two posts, one correct
// panel (the box the hit test reads, and the slab "BreakableSlab" that the
// breakable surface shatters), one incorrect panel ("Body": trigger, mesh and
// scale), the answer-decision trigger in front and the slab setter ahead.
void BuildGateTemplate(engine::Engine& e, ObjectTemplate& breakFx, ObjectTemplate& hitFx,
                       const game::BreakableWallTuning& breakable) {
  const StageLook& look = *s_Look;
  const StageTuning& t = look.Tuning;
  auto& events = e.SharedAssets().Get<game::PlayerEvents>("PlayerEvents");
  ObjectTemplate& tmpl = Template(e, "QuizGate");
  SceneObject& root = tmpl.Root();
  auto& quiz = root.Add<game::Quiz>();
  const float h = t.PanelHeight, d = t.PanelDepth, W = t.FloorsWidth;
  const float slotW = W / 3.f;  // authored for three answers; SetWallSize resizes

  // Question picture, above the panels, facing the runner.
  const float boardZ = d * 0.5f + 0.1f;
  SceneObject& board = tmpl.CreateChild("QuestionBoard");
  board.GetTransform().SetLocalPosition({0.f, t.QuestionPictureHeight, boardZ});
  board.GetTransform().SetLocalScale({t.QuestionPictureSize.x + 0.3f, t.QuestionPictureSize.y + 0.3f, 0.15f});
  Draw(board, look.Box, look.Board);
  SceneObject& question = tmpl.CreateChild("QuestionSprite");
  question.GetTransform().SetLocalPosition({0.f, t.QuestionPictureHeight, boardZ - 0.09f});
  quiz.SetQuestionSprite(&Sprite(question, t.QuestionPictureSize));

  // Posts at the corridor's edges; they push the runner back into the corridor.
  std::vector<engine::Ref<SceneObject>> dividers;
  for (float side : {-1.f, 1.f}) {
    SceneObject& post = tmpl.CreateChild(side < 0.f ? "PostLeft" : "PostRight");
    post.GetTransform().SetLocalPosition({side * (W * 0.5f + t.PostSize.x * 0.5f), t.PostSize.y * 0.5f, 0.f});
    post.GetTransform().SetLocalScale(t.PostSize);
    Draw(post, look.Box, look.Post);
    Box(post, glm::vec3(1.f), glm::vec3(0.f), false);
    post.Add<game::DivideWall>().SetReflectPower(t.ReflectPower);
    dividers.emplace_back(&post);
  }
  quiz.SetDivideWalls(dividers);

  // Correct panel.
  SceneObject& correct = tmpl.CreateChild("CorrectWall");
  auto& correctWall = correct.Add<game::CorrectWall>();
  auto& correctAnswer = correct.Add<game::AnswerWall>();
  correctWall.SetPlayerEvents(&events);
  auto& correctBox = Box(correct, {slotW, h, d}, {0.f, h * 0.5f, 0.f}, true);
  correctWall.SetCorrectWallCollider(&correctBox);
  AddSlotFrame(tmpl, correct, correctBox);
  SceneObject& slab = tmpl.CreateChild("BreakableSlab", &correct);
  slab.GetTransform().SetLocalPosition({0.f, h * 0.5f, 0.f});
  slab.GetTransform().SetLocalScale({slotW, h, d});
  Draw(slab, look.Box, look.PanelLeft);
  auto& slabCollider = slab.Add<engine::MeshCollider>();
  slabCollider.SetMesh(look.BoxData);
  auto& slabBody = slab.Add<engine::PhysicsBody>();
  slabBody.SetIsKinematic(true);
  slabBody.SetGravityEnabled(false);
  auto& surface = slab.Add<game::BreakableSurface>();
  surface.SetRigidbody(&slabBody);
  surface.SetMeshCollider(&slabCollider);
  surface.SetMeshRenderer(slab.Find<engine::MeshDrawer>());
  surface.SetFilter(slab.Find<engine::MeshHolder>());
  surface.SetCorrectWall(&correctWall);
  surface.ApplyTuning(breakable);
  correctWall.SetBrakableWallTransform(&slab.GetTransform());
  correctWall.SetBrakableCollider(&slabCollider);
  correctWall.SetWallMaterials({look.PanelRight, look.PanelLeft});
  SceneObject& correctPicture = tmpl.CreateChild("AnswerSprite", &correct);
  correctPicture.GetTransform().SetLocalPosition({0.f, t.AnswerPictureHeight, -d * 0.5f - 0.03f});
  auto& correctSprite = Sprite(correctPicture, t.AnswerPictureSize);
  correctAnswer.SetAnswerSprite(&correctSprite);
  correctWall.SetAnswerSprite(&correctSprite);
  SceneObject& correctFx = tmpl.CreateChild("ParticlePoint", &correct);
  correctFx.GetTransform().SetLocalPosition({0.f, h * 0.5f, -d * 0.5f});
  correctWall.SetParticlePlayTransform(&correctFx.GetTransform());
  correctWall.SetWallBreakParticle(&breakFx);
  quiz.SetCorrectWall(&correct);

  // Incorrect panel (cloned for further wrong answers).
  SceneObject& incorrect = tmpl.CreateChild("InCorrectWall");
  incorrect.GetTransform().SetLocalPosition({slotW, 0.f, 0.f});
  auto& incorrectAnswer = incorrect.Add<game::AnswerWall>();
  SceneObject& body = tmpl.CreateChild("Body", &incorrect);
  body.GetTransform().SetLocalPosition({0.f, h * 0.5f, 0.f});
  body.GetTransform().SetLocalScale({slotW, h, d});
  Draw(body, look.Box, look.PanelRight);
  auto& incorrectWall = body.Add<game::InCorrectWall>();
  incorrectWall.SetPlayerEvents(&events);
  incorrectWall.SetWallTransform(&body.GetTransform());
  auto& incorrectBox = Box(body, glm::vec3(1.f), glm::vec3(0.f), true);
  incorrectWall.SetIncorrectCollider(&incorrectBox);
  AddSlotFrame(tmpl, incorrect, incorrectBox);
  incorrectWall.SetWallMaterials({look.PanelRight, look.PanelLeft});
  incorrectWall.SetWallHitParticle(&hitFx);
  SceneObject& incorrectPicture = tmpl.CreateChild("AnswerSprite", &incorrect);
  incorrectPicture.GetTransform().SetLocalPosition({0.f, t.AnswerPictureHeight, -d * 0.5f - 0.03f});
  incorrectAnswer.SetAnswerSprite(&Sprite(incorrectPicture, t.AnswerPictureSize));
  SceneObject& incorrectFx = tmpl.CreateChild("ParticlePoint", &incorrect);
  incorrectFx.GetTransform().SetLocalPosition({0.f, h * 0.5f, -d * 0.5f});
  incorrectWall.SetParticlePlayTransform(&incorrectFx.GetTransform());
  quiz.SetInCorrectWall(&incorrect);

  // Answer-decision trigger in front of the panels; SetQuiz widens it to the corridor.
  SceneObject& decision = tmpl.CreateChild("AnswerDecision");
  decision.GetTransform().SetLocalPosition({0.f, 0.f, -t.DecisionOffset});
  quiz.SetAnswerDecisionCollider(
      &Box(decision, {W * 0.5f, t.DecisionHeight, t.DecisionDepth}, {0.f, t.DecisionHeight * 0.5f, 0.f}, true));
  decision.Add<game::AnswerDecisionCollider>().SetPlayerEvents(&events);

  // Frees the slab's body as the runner approaches.
  SceneObject& setter = tmpl.CreateChild("WallSetter");
  setter.GetTransform().SetLocalPosition({0.f, 0.f, -t.SetterOffset});
  Box(setter, {W, t.DecisionHeight, t.SetterDepth}, {0.f, t.DecisionHeight * 0.5f, 0.f}, true);
  setter.Add<game::BrakableWallSetter>().SetWallRigidbody(&slabBody);
}

void BuildFloorTemplate(engine::Engine& e) {
  const StageLook& look = *s_Look;
  const StageTuning& t = look.Tuning;
  ObjectTemplate& tmpl = Template(e, "FloorTile");
  auto& floor = tmpl.Root().Add<game::Floor>();
  SceneObject& part = tmpl.CreateChild("Scale");
  part.GetTransform().SetLocalScale({t.FloorsWidth, t.FloorThickness, t.TileLength});
  Draw(part, look.Tile, look.Floor);
  Box(part, glm::vec3(1.f), {0.f, -0.5f, 0.5f}, false);
  floor.SetScaleTransform(&part.GetTransform());
  // A stripe across the tile's front edge, so speed reads on the floor.
  SceneObject& stripe = tmpl.CreateChild("Stripe");
  stripe.GetTransform().SetLocalPosition({0.f, 0.005f, 0.3f});
  stripe.GetTransform().SetLocalScale({t.FloorsWidth, 1.f, 0.4f});
  Draw(stripe, look.Plane, look.Stripe).SetReceivesShadows(true);
}

// Diamond groups: objects named "Diamond" (tag "Diamond") where the group
// wants them; the runner's part makes each a diamond (behaviour, trigger, gem).
void BuildDiamondGroup(engine::Engine& e, const std::string& name, const std::vector<glm::vec2>& xz) {
  const StageTuning& t = s_Look->Tuning;
  ObjectTemplate& tmpl = Template(e, name);
  for (const glm::vec2& p : xz) {
    SceneObject& d = tmpl.CreateChild("Diamond");
    d.SetTag("Diamond");
    d.GetTransform().SetLocalPosition({p.x, 0.5f, p.y * t.DiamondSpacing});
    AddDiamondParts(d);
  }
}

void BuildDiamondTemplates(engine::Engine& e) {
  BuildDiamondGroup(e, "DiamondGroup3Line", {{0.f, 0.f}, {0.f, 1.f}, {0.f, 2.f}});
  BuildDiamondGroup(e, "DiamondGroup3Arc", {{-1.6f, 0.f}, {0.f, 1.f}, {1.6f, 2.f}});
  BuildDiamondGroup(e, "DiamondGroup5Line", {{0.f, 0.f}, {0.f, 1.f}, {0.f, 2.f}, {0.f, 3.f}, {0.f, 4.f}});
  BuildDiamondGroup(e, "DiamondGroup5Zigzag", {{-1.2f, 0.f}, {1.2f, 1.f}, {-1.2f, 2.f}, {1.2f, 3.f}, {-1.2f, 4.f}});
  BuildDiamondGroup(
      e, "DiamondGroup8Double",
      {{-1.2f, 0.f}, {1.2f, 0.f}, {-1.2f, 1.f}, {1.2f, 1.f}, {-1.2f, 2.f}, {1.2f, 2.f}, {-1.2f, 3.f}, {1.2f, 3.f}});
}

// One flat face (centre c, outward normal n, up; half-sizes along right = n x
// up and along up), wound to be seen from outside.
void AddFace(engine::MeshData& m, glm::vec3 c, glm::vec3 n, glm::vec3 up, glm::vec2 half) {
  const glm::vec3 right = glm::cross(n, up);
  const auto first = uint32_t(m.Positions.size());
  for (const glm::vec2 k : {glm::vec2(-1.f, -1.f), glm::vec2(1.f, -1.f), glm::vec2(1.f, 1.f), glm::vec2(-1.f, 1.f)}) {
    m.Positions.push_back(c + right * (k.x * half.x) + up * (k.y * half.y));
    m.Normals.push_back(n);
    m.Uvs.emplace_back(k.x * 0.5f + 0.5f, 0.5f - k.y * 0.5f);
  }
  m.Indices.insert(m.Indices.end(), {first, first + 1, first + 2, first, first + 2, first + 3});
}

// Buildings: the root's renderer takes the shared building material (tinted
// per stage) on a body of four faces (the sides, the back and the roof; the
// bottom stands on the ground), the front (-z) is the child "Front" (a quad
// the generator may cut to what its neighbour leaves in sight), the windows
// flat panes just off the long sides ("Windows") and the front
// ("FrontWindows", cut with the front); an upper tier where authored.
void BuildBuildingTemplates(engine::Engine& e) {
  const StageLook& look = *s_Look;
  const auto front = std::make_shared<engine::Mesh>(engine::Primitives::Quad(1.f, 1.f), "BuildingFront");
  for (const BuildingShape& b : look.Tuning.Buildings) {
    ObjectTemplate& tmpl = Template(e, b.Name);
    SceneObject& root = tmpl.Root();
    root.GetTransform().SetLocalScale(glm::vec3(1.f));
    // The body is the root's own mesh, sized by its mesh (the root's scale stays
    // free for the generator's factor).
    const glm::vec3 h = b.Size * 0.5f, mid(0.f, h.y, 0.f), up(0.f, 1.f, 0.f);
    engine::MeshData body;
    AddFace(body, mid + glm::vec3(-h.x, 0.f, 0.f), {-1.f, 0.f, 0.f}, up, {h.z, h.y});
    AddFace(body, mid + glm::vec3(h.x, 0.f, 0.f), {1.f, 0.f, 0.f}, up, {h.z, h.y});
    AddFace(body, mid + glm::vec3(0.f, 0.f, h.z), {0.f, 0.f, 1.f}, up, {h.x, h.y});
    AddFace(body, mid + glm::vec3(0.f, h.y, 0.f), up, {0.f, 0.f, 1.f}, {h.x, h.z});
    Draw(root, std::make_shared<engine::Mesh>(std::move(body), b.Name), look.BuildingMaterial);
    SceneObject& face = tmpl.CreateChild("Front");
    face.GetTransform().SetLocalPosition(mid + glm::vec3(0.f, 0.f, -h.z));
    face.GetTransform().SetLocalScale({b.Size.x, b.Size.y, 1.f});
    Draw(face, front, look.BuildingMaterial).SetReceivesShadows(false);
    if (b.HasTop) {
      SceneObject& top = tmpl.CreateChild("Top");
      top.GetTransform().SetLocalPosition({0.f, b.Size.y + b.Top.y * 0.5f, 0.f});
      top.GetTransform().SetLocalScale(b.Top);
      Draw(top, look.Box, look.BuildingMaterial);
    }
    // The windows are a mesh for the long sides and one for the front (one
    // object to copy and draw each, not one per window; the generator may cut
    // the front's), each window a pane (two triangles) a little in front of
    // its face.
    constexpr float OUT = 0.02f;
    const float rowH = b.Size.y / float(b.Rows + 1), winH = rowH * 0.55f;
    engine::MeshData windows, frontWindows;
    for (int32_t r = 0; r < b.Rows; ++r) {
      const float y = rowH * float(r + 1);
      for (int32_t c = 0; c < b.Columns; ++c) {
        const float u = (float(c) + 0.5f) / float(b.Columns) - 0.5f;
        for (float side : {-1.f, 1.f})
          AddFace(windows, {side * (h.x + OUT), y, u * b.Size.z}, {side, 0.f, 0.f}, up,
                  {b.Size.z / float(b.Columns) * 0.3f, winH * 0.5f});
        AddFace(frontWindows, {u * b.Size.x, y, -(h.z + OUT)}, {0.f, 0.f, -1.f}, up,
                {b.Size.x / float(b.Columns) * 0.3f, winH * 0.5f});
      }
    }
    if (!windows.Positions.empty()) {
      SceneObject& w = tmpl.CreateChild("Windows");
      Draw(w, std::make_shared<engine::Mesh>(std::move(windows), b.Name + "Windows"), look.Window)
          .SetReceivesShadows(false);
      SceneObject& f = tmpl.CreateChild("FrontWindows");
      Draw(f, std::make_shared<engine::Mesh>(std::move(frontWindows), b.Name + "FrontWindows"), look.Window)
          .SetReceivesShadows(false);
    }
  }
}

// A static strip of floor with its two side walls (start area, goal apron).
void FloorStrip(SceneObject& parent, const std::string& name, float z0, float length) {
  const StageLook& look = *s_Look;
  const StageTuning& t = look.Tuning;
  if (length <= 0.f) return;
  SceneObject& strip = Part(parent, name, {0.f, 0.f, z0});
  SceneObject& floor = Part(strip, "Floor", {0.f, 0.f, 0.f}, {t.FloorsWidth, t.FloorThickness, length});
  Draw(floor, look.Tile, look.Floor);
  Box(floor, glm::vec3(1.f), {0.f, -0.5f, 0.5f}, false);
  for (float side : {-1.f, 1.f}) {
    SceneObject& wall = Part(strip, side < 0.f ? "LeftWall" : "RightWall", {side * t.FloorsWidth * 0.5f, 0.f, 0.f},
                             {t.SideWallThickness, t.SideWallHeight, length});
    Draw(wall, side < 0.f ? look.LeftWall : look.RightWall, look.SideWall);
    Box(wall, glm::vec3(1.f), {side * 0.5f, 0.5f, 0.5f}, false);
  }
}

}  // namespace

void DefineStageLayers(engine::Engine& e) {
  engine::Layers::Define(STAGE_WALL_PART_LAYER, "WallPart");
  engine::Layers::Define(STAGE_BUILDING_LAYER, "Building");
  engine::Layers::Define(STAGE_HIGH_VIEW_LAYER, "HighView");
  engine::PhysicsWorld* world = e.GetSystem<engine::PhysicsWorld>();
  if (!world) world = &e.AddSystem<engine::PhysicsWorld>();
  // Shards fall onto the floor and bounce off walls and the runner, but not
  // off each other (a burst of them would jam); buildings are scenery only.
  world->SetLayersPassThrough(STAGE_WALL_PART_LAYER, STAGE_WALL_PART_LAYER);
  for (int32_t layer = 0; layer < 32; ++layer) {
    world->SetLayersPassThrough(STAGE_BUILDING_LAYER, layer);
    world->SetLayersPassThrough(STAGE_HIGH_VIEW_LAYER, layer);
  }
}

float StageLowViewHeight() { return s_Look ? s_Look->Tuning.BuildingFrontLowViewHeight : 0.f; }

void RegisterStageContent(engine::Engine& e) {
  DefineStageLayers(e);
  Asset<game::GameProgressData>(e, game::GameProgressData::ASSET_NAME);
  Asset<game::PlayerData>(e, game::PlayerData::ASSET_NAME);
  Asset<game::ModelData>(e, game::ModelData::ASSET_NAME);
  Asset<game::SoundTable>(e, game::SoundTable::ASSET_NAME);
  Asset<game::DiamondPatternData>(e, game::DiamondPatternData::ASSET_NAME);

  using game::TuningLoader;
  MakeLook(ReadStageTuning(TuningLoader::ReadTable("StageLayout"), TuningLoader::ReadTable("QuizGate"),
                           TuningLoader::ReadTable("StageScenery")));
  ObjectTemplate& breakFx = ParticleTemplate(e, "WallBreakParticle", s_Look->Tuning.Break);
  ObjectTemplate& hitFx = ParticleTemplate(e, "WallHitParticle", s_Look->Tuning.Hit);
  BuildGateTemplate(e, breakFx, hitFx, game::BreakableWallTuning::Load());
  BuildFloorTemplate(e);
  BuildDiamondTemplates(e);
  BuildBuildingTemplates(e);
}

void BuildStageManagers(engine::Scene& scene) {
  engine::Engine& e = engine::Engine::Get();
  SceneObject& go = scene.CreateObject("SaveData");
  auto& save = go.Add<game::SaveDataManager>();
  save.SetIsDontDestory(true);
  save.SetGameProgressData(e.SharedAssets().Find<game::GameProgressData>(game::GameProgressData::ASSET_NAME));
}

void BuildStageInGameScene(engine::Scene& scene) {
  engine::Engine& e = engine::Engine::Get();
  auto& assets = e.SharedAssets();
  const StageLook& look = *s_Look;
  const StageTuning& t = look.Tuning;
  auto* progress = assets.Find<game::GameProgressData>(game::GameProgressData::ASSET_NAME);
  auto* sceneEvents = assets.Find<game::SceneEvents>("SceneEvents");
  auto* stageEvents = assets.Find<game::StageEvents>("StageEvents");

  // The world's look: sky, ambient light, distance fog, the sun.
  engine::SkyAndFog::SetSky(look.Sky);
  engine::SkyAndFog::SetAmbient(t.Ambient);
  engine::SkyAndFog::SetFogOn(true);
  engine::SkyAndFog::SetFogNear(t.FogStart);
  engine::SkyAndFog::SetFogFar(t.FogEnd);
  SceneObject& sun = scene.CreateObject("Sun");
  sun.GetTransform().SetRotation(engine::EulerDegrees(t.SunAngles));
  auto& light = sun.Add<engine::Light>();
  light.SetColor(t.SunColor);
  light.SetIntensity(t.SunIntensity);

  // The ground the corridor and the buildings stand on, and the start area
  // behind the first tile. The ground leaves out what the corridor covers: a
  // strip each side from the walls outwards, and the width of the corridor
  // behind the start area (beyond the goal's apron the goal brings its own).
  SceneObject& course = scene.CreateObject("Course");
  const float groundZ0 = -GROUND_BEHIND, groundZ1 = t.GroundSize.y - GROUND_BEHIND;
  const float corridorHalf = t.FloorsWidth * 0.5f + t.SideWallThickness;
  const float sideWidth = std::max(t.GroundSize.x * 0.5f - corridorHalf, 1.f);
  for (float side : {-1.f, 1.f}) {
    SceneObject& strip = Part(course, side < 0.f ? "GroundLeft" : "GroundRight",
                              {side * (corridorHalf + sideWidth * 0.5f), GROUND_Y, (groundZ0 + groundZ1) * 0.5f},
                              {sideWidth, 1.f, groundZ1 - groundZ0});
    Draw(strip, look.Plane, look.Ground);
  }
  const float startArea = t.FloorStartZ - t.StartAreaLength;
  if (startArea > groundZ0) {
    SceneObject& behind = Part(course, "GroundBehind", {0.f, GROUND_Y, (groundZ0 + startArea) * 0.5f},
                               {corridorHalf * 2.f, 1.f, startArea - groundZ0});
    Draw(behind, look.Plane, look.Ground);
  }
  FloorStrip(course, "StartArea", startArea, t.StartAreaLength);

  SceneObject& quizStart = scene.CreateObject("QuizStartPoint");
  SceneObject& gates = scene.CreateObject("Gates");
  SceneObject& floors = scene.CreateObject("Floors");
  SceneObject& floorStart = scene.CreateObject("FloorStartPoint");
  floorStart.GetTransform().SetPosition({0.f, 0.f, t.FloorStartZ});

  // Side walls: the wall objects stand at the corridor's edges; their "Part"
  // is stretched to the corridor's length.
  std::vector<engine::Ref<engine::Transform>> wallParts;
  engine::Transform* walls[2] = {};
  for (int side = 0; side < 2; ++side) {
    const float sx = side == 0 ? 1.f : -1.f;
    SceneObject& wall = scene.CreateObject(side == 0 ? "RightWall" : "LeftWall");
    wall.GetTransform().SetPosition({sx * t.FloorsWidth * 0.5f, 0.f, t.FloorStartZ - t.TileLength});
    SceneObject& part = Part(wall, "Part", glm::vec3(0.f), {t.SideWallThickness, t.SideWallHeight, 10.f});
    Draw(part, side == 0 ? look.RightWall : look.LeftWall, look.SideWall);
    Box(part, glm::vec3(1.f), {sx * 0.5f, 0.5f, 0.5f}, false);
    wallParts.emplace_back(&part.GetTransform());
    walls[side] = &wall.GetTransform();
  }

  // Goal: trigger, arch, finish line, the apron behind it, the goal view and
  // the fog bank that closes the corridor's far end.
  SceneObject& goalGo = scene.CreateObject("Goal");
  // Authored past the far end of any stage: the quiz generator moves it behind
  // the last gate, and until then (the first frames, with physics running)
  // the runner at the start must not stand in its trigger.
  goalGo.GetTransform().SetPosition({0.f, 0.f, GOAL_WAITING_Z});
  goalGo.Add<game::Goal>().SetStageEvents(stageEvents);
  Box(goalGo, {t.FloorsWidth, 4.f, 1.f}, {0.f, 2.f, 0.f}, true);
  for (float side : {-1.f, 1.f}) {
    SceneObject& post = Part(goalGo, side < 0.f ? "ArchLeft" : "ArchRight",
                             {side * (t.FloorsWidth * 0.5f + 0.3f), 2.5f, 0.f}, {0.5f, 5.f, 0.5f});
    Draw(post, look.Box, look.Goal);
  }
  SceneObject& banner = Part(goalGo, "ArchBanner", {0.f, 5.2f, 0.f}, {t.FloorsWidth + 1.1f, 0.8f, 0.5f});
  Draw(banner, look.Box, look.Goal);
  const int squares = 12;
  for (int i = 0; i < squares; ++i)
    for (int row = 0; row < 2; ++row) {
      const float size = t.FloorsWidth / float(squares);
      SceneObject& sq = Part(goalGo, "FinishLine",
                             {-t.FloorsWidth * 0.5f + size * (float(i) + 0.5f), 0.01f, size * (float(row) - 0.5f)},
                             {size, 1.f, size});
      Draw(sq, look.Plane, (i + row) % 2 == 0 ? look.Finish0 : look.Finish1);
    }
  FloorStrip(goalGo, "GoalApron", 0.f, t.GoalApronLength);
  SceneObject& beyond = Part(goalGo, "GroundBeyond", {0.f, GROUND_Y, t.GoalApronLength + t.GroundSize.y * 0.5f},
                             {corridorHalf * 2.f, 1.f, t.GroundSize.y});
  Draw(beyond, look.Plane, look.Ground);
  SceneObject& goalCamera = Part(goalGo, "GoalCameraPoint", t.GoalCameraPoint);
  goalCamera.GetTransform().SetForward({0.f, -0.25f, -1.f});
  SceneObject& fog = Part(goalGo, "Fog", {0.f, t.FogBankSize.y * 0.5f - 2.f, t.FogBankDistance});
  fog.GetTransform().SetLocalScale({t.FogBankSize.x, t.FogBankSize.y, 1.f});
  Draw(fog, std::make_shared<engine::Mesh>(engine::Primitives::Quad(), "FogBank"), look.Fog).SetReceivesShadows(false);
  fog.Add<game::FogTint>().SetFogMaterial(look.Fog);

  // The managers of the stage.
  SceneObject& quizGo = scene.CreateObject("QuizGenerator");
  auto& quizGen = quizGo.Add<game::QuizGenerator>();
  quizGo.Add<game::QuizManager>();
  quizGen.SetSceneEvents(sceneEvents);
  quizGen.SetGameProgressData(progress);
  quizGen.SetQuizObjectTemplate(assets.Find<ObjectTemplate>("QuizGate"));
  quizGen.SetGenerateStartPoint(&quizStart.GetTransform());
  quizGen.SetGenerateStartOffset(t.StartOffset);
  quizGen.SetGenerateInterval(t.GateInterval);
  quizGen.SetToGoalInterval(t.GoalInterval);
  quizGen.SetParentTransform(&gates.GetTransform());
  quizGen.SetGoalTransform(&goalGo.GetTransform());

  SceneObject& stageGo = scene.CreateObject("StageGenerator");
  auto& stage = stageGo.Add<game::StageGenerator>();
  stage.SetGameProgressData(progress);
  stage.SetDiamondTemplateData(assets.Find<game::DiamondPatternData>(game::DiamondPatternData::ASSET_NAME));
  stage.SetFloorTemplate(assets.Find<ObjectTemplate>("FloorTile"));
  stage.SetFloorsWidth(t.FloorsWidth);
  stage.SetRightWall(walls[0]);
  stage.SetLeftWall(walls[1]);
  stage.SetGoal(&goalGo.GetTransform());
  stage.SetQuizGenerator(&quizGen);
  stage.SetFloorGenerateStartTransform(&floorStart.GetTransform());
  stage.SetFloorsParentTransform(&floors.GetTransform());
  stage.SetWallTransformList(wallParts);

  SceneObject& buildingsGo = scene.CreateObject("Buildings");
  auto& buildings = buildingsGo.Add<game::BuildingsGenerator>();
  const float rowX = t.FloorsWidth * 0.5f + t.SideWallThickness + t.BuildingRowOffset;
  SceneObject& rightRow = Part(buildingsGo, "RightBuildings", {rowX, 0.f, t.BuildingRowStartZ});
  SceneObject& leftRow = Part(buildingsGo, "LeftBuildings", {-rowX, 0.f, t.BuildingRowStartZ});
  buildings.SetGameProgressData(progress);
  buildings.SetGenerateInterval(t.BuildingGap);
  buildings.SetUseMaterial(look.BuildingMaterial);
  buildings.SetFogMaterial(look.Fog);
  buildings.SetScaleMultiply(t.BuildingScale);
  buildings.SetFrontSight(t.BuildingFrontSight);
  buildings.SetFrontViewHeight(t.BuildingFrontViewHeight);
  buildings.SetFrontLowViewHeight(t.BuildingFrontLowViewHeight);
  std::vector<engine::Ref<ObjectTemplate>> list;
  for (const BuildingShape& b : t.Buildings) list.emplace_back(assets.Find<ObjectTemplate>(b.Name));
  buildings.SetBuildingList(list);
  buildings.SetRightBuildingsParent(&rightRow.GetTransform());
  buildings.SetLeftBuildingsParent(&leftRow.GetTransform());
  buildings.SetStageGenerator(&stage);

  SceneObject& managerGo = scene.CreateObject("StageManager");
  auto& manager = managerGo.Add<game::StageManager>();
  manager.SetGameProgressData(progress);
  manager.SetStageEvents(stageEvents);
  manager.SetGoalCameraPoint(&goalCamera.GetTransform());
  manager.SetMaxStageCount(t.MaxStageCount);

  SceneObject& services = scene.CreateObject("Services");
  services.Add<game::SocialServiceInitialize>();
  services.Add<game::AnalyticsServiceInitialize>();

  // Last: GameInit finds the generators above when it starts.
  SceneObject& init = scene.CreateObject("GameInit");
  init.Add<game::QuizRangeDataTable>();
  init.Add<game::QuizQuestionsDataTable>();
  init.Add<game::BackGroundColorDataTable>();
  init.Add<game::DiamondTable>();
  init.Add<game::GameInit>().SetSceneEvents(sceneEvents);
}

bool CheckStageContent(const std::string& contentDir, std::ostream& out) {
  const std::string dir = contentDir.empty() ? engine::ApplicationPaths::ContentDir() : contentDir;
  // Each file is read on its own: one broken file does not hide the others' problems.
  std::vector<engine::ContentFile> files;
  for (const char* table : {"StageLayout", "QuizGate", "StageScenery"})
    files.push_back(engine::ContentFile::FromFolder(dir, std::string("Tuning/") + table + ".json",
                                                    engine::ContentMode::CollectAll));
  ReadStageTuning(files[0], files[1], files[2]);
  bool ok = true;
  for (const engine::ContentFile& file : files)
    for (const auto& p : file.Problems()) {
      out << p.what() << "\n";
      ok = false;
    }
  return game::CheckBreakableWallTuning(dir, out) && ok;
}

}  // namespace app
