/*
 * Turns the four tuning tables into one StageTuning and builds from it the meshes and materials
 * the stage's pieces share. Each table is read through a Reader that applies bounds, and rules
 * that tie several values together are checked after the values are read. MakeStageLook then takes
 * over the tuning and stores the finished look in a single static pointer. Look() hands that out
 * and throws until it is set, so MakeStageLook must run before anything that builds from it.
 */
#include "app/scenes/StageLook.h"

#include <stdexcept>

#include "app/scenes/Authoring.h"
#include "engine/particles/ParticleEffectJson.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/Primitives.h"
#include "engine/render/SkyAndFog.h"
#include "engine/resources/ContentReader.h"
#include "game/data/ContentLimits.h"

namespace app {

namespace {

using engine::Material;

// The stage's tuning files read with their bounds (engine/resources/ContentReader.h).
struct Reader {
  // The table or list entry being read. Rules that span several values report through its Fail,
  // under the key the designer should change.
  engine::ContentNode J;
  // Without a second argument a value may be as low as -MAX_DISTANCE, which suits positions and
  // offsets. Callers pass 0 for lengths and heights that may be absent but not negative.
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
  // Unlike Vec3 this has no signed form: both components must be at least 1e-4, since it is used
  // for sizes.
  glm::vec2 Vec2(const std::string& key) const { return J.Vec2(key, 1e-4f, game::limits::MAX_DISTANCE); }
  // A share of a whole: above 0, at most 1.
  float Share(const std::string& key) const { return J.Number(key, 1e-4f, 1.f); }
};

// Works on its own copy of the mesh data and moves the positions alone; a shift leaves normals
// unchanged. A box spanning -0.5 to 0.5 on each axis, moved by (0, -0.5, 0.5), ends up spanning y
// -1 to 0 and z 0 to 1.
engine::MeshData Shifted(engine::MeshData m, glm::vec3 offset) {
  for (auto& p : m.Positions) p += offset;
  return m;
}

// Null until MakeStageLook has run. Another run replaces the whole look, so a reference kept from
// Look() does not survive it.
std::unique_ptr<StageLook> s_Look;

// StageLayout: the corridor's measures and where the gates, goal and buildings stand.
void ReadLayout(const Reader& l, StageTuning& t) {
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
  t.GoalCameraForward = l.Vec3("m_GoalCameraForward");
  // The bounds on each component let (0, 0, 0) through, but that gives the camera nothing to face,
  // so it is refused here.
  if (t.GoalCameraForward == glm::vec3(0.f)) l.J.Fail("m_GoalCameraForward", "expected a direction, found no length");
  t.GoalTriggerHeight = l.Positive("m_GoalTriggerHeight");
  t.GoalTriggerDepth = l.Positive("m_GoalTriggerDepth");
}

// QuizGate: the panels, the question board, the posts and the triggers.
void ReadGate(const Reader& g, StageTuning& t) {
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
  t.FrameEdgeWidth = g.Positive("m_FrameEdgeWidth");
  t.FrameEdgeExtraHeight = g.Number("m_FrameEdgeExtraHeight", 0.f);
  t.FrameEdgeExtraDepth = g.Number("m_FrameEdgeExtraDepth", 0.f);
  t.BoardGap = g.Number("m_BoardGap", 0.f);
  t.BoardMargin = g.Number("m_BoardMargin", 0.f);
  t.BoardDepth = g.Positive("m_BoardDepth");
  t.QuestionPictureOffset = g.Number("m_QuestionPictureOffset", 0.f);
  t.AnswerPictureOffset = g.Number("m_AnswerPictureOffset", 0.f);
  // Both offsets are measured from the gate, and equal ones are refused too.
  if (t.SetterOffset <= t.DecisionOffset)
    g.J.Fail("m_WallSetterOffset", "the slab setter must stand ahead of the answer-decision trigger");
  // Half of each depth is counted, as both boxes reach out from their centres. With a panel depth
  // of 0.5 and a decision depth of 1 the offset must be more than 0.25 + 0.5 = 0.75; exactly 0.75
  // would leave them touching and is refused.
  if (t.DecisionOffset <= t.PanelDepth * 0.5f + t.DecisionDepth * 0.5f)
    g.J.Fail("m_DecisionOffset", "the answer-decision trigger must stand clear in front of the panels");
}

// The shapes of the buildings beside the corridor.
std::vector<BuildingShape> ReadBuildings(const Reader& s) {
  std::vector<BuildingShape> buildings;
  for (const engine::ContentNode& node : s.J.List("m_Buildings", 64, 1)) {
    // Each entry gets a Reader of its own, so the same bounds apply and a problem is reported
    // against that entry.
    const Reader b{node.AsObject()};
    BuildingShape shape;
    shape.Name = b.J.Text("m_Name", 64);
    // Reports a name that is present as text but empty. A missing name or one of another kind is
    // not reported a second time here. The name matters because AddBuildingsGenerator looks up the
    // building's template by it.
    if (shape.Name.empty() && b.J.Member("m_Name").IsText()) b.J.Fail("m_Name", "expected a name");
    shape.Size = b.Vec3("m_Size", true);
    shape.Rows = b.Int("m_WindowRows", 0, 100);
    shape.Columns = b.Int("m_WindowColumns", 0, 100);
    // The top is optional. Without the key HasTop stays false and Top stays zero; with it, all
    // three sizes must be positive.
    if (b.J.Has("m_Top")) {
      shape.HasTop = true;
      shape.Top = b.Vec3("m_Top", true);
    }
    buildings.push_back(std::move(shape));
  }
  return buildings;
}

// StageScenery: the sky, light and fog, the floor, ground, walls and goal, the buildings' look.
void ReadScenery(const Reader& s, StageTuning& t) {
  t.SkyTint = s.Color("m_SkyTint");
  t.Ambient = s.Color("m_AmbientLight");
  t.SunColor = s.Color("m_SunColor");
  t.SunIntensity = s.Number("m_SunIntensity", 0.f);
  t.SunAngles = s.Vec3("m_SunAngles");
  t.FogStart = s.Number("m_FogStart", 0.f);
  t.FogEnd = s.Positive("m_FogEnd");
  // Equal distances are refused as well, since the fog needs a stretch to thicken over: a start of
  // 40 needs an end above 40.
  if (t.FogEnd <= t.FogStart) s.J.Fail("m_FogEnd", "the fog must end beyond its start");
  t.FloorColor = s.Color("m_FloorColor");
  t.StripeColor = s.Color("m_FloorStripeColor");
  t.GroundColor = s.Color("m_GroundColor");
  t.GroundSize = s.Vec2("m_GroundSize");
  t.SideWallColor = s.Color("m_SideWallColor");
  t.GoalColor = s.Color("m_GoalColor");
  // In a collect-all file a list of the wrong length is noted and reading goes on, so the size is
  // tested before indexing. The zero colours merely let the read finish.
  const std::vector<engine::ContentNode> finish = s.J.List("m_FinishColors", 2, 2);
  t.Finish0 = finish.size() == 2 ? finish[0].AsColor() : glm::vec4(0.f);
  t.Finish1 = finish.size() == 2 ? finish[1].AsColor() : glm::vec4(0.f);
  t.FinishSquareCount = s.Int("m_FinishSquareCount", 1, 64);
  t.FinishRowCount = s.Int("m_FinishRowCount", 1, 16);
  t.ArchPostGap = s.Number("m_ArchPostGap", 0.f);
  t.ArchPostSize = s.Vec3("m_ArchPostSize", true);
  t.ArchBannerHeight = s.Positive("m_ArchBannerHeight");
  t.ArchBannerSize = s.Vec2("m_ArchBannerSize");
  t.GroundBehind = s.Number("m_GroundBehind", 0.f);
  t.GroundDrop = s.Number("m_GroundDrop", 0.f);
  t.FloorStripeZ = s.Number("m_FloorStripeZ", 0.f);
  t.FloorStripeDepth = s.Positive("m_FloorStripeDepth");
  t.BuildingColor = s.Color("m_BuildingColor");
  t.WindowColor = s.Color("m_WindowColor");
  t.FogBankSize = s.Vec2("m_FogBankSize");
  t.FogBankDistance = s.Positive("m_FogBankDistance");
  t.FogBankSink = s.Number("m_FogBankSink", 0.f);
  t.FogBankOpacity = s.Share("m_FogBankOpacity");
  t.WindowHeightShare = s.Share("m_WindowHeightShare");
  t.WindowWidthShare = s.Share("m_WindowWidthShare");
  t.Buildings = ReadBuildings(s);
}

}  // namespace

// Reads the tables in the order layout, gate, scenery, effects. With files that throw, the first
// problem ends the read and no tuning is returned. With collect-all files the read carries on to
// gather more problems, so the result may hold fallback values and should not be used when a file
// has any.
StageTuning ReadStageTuning(const engine::ContentFile& layoutFile, const engine::ContentFile& gateFile,
                            const engine::ContentFile& sceneryFile, const engine::ContentFile& effectsFile) {
  StageTuning t;
  ReadLayout(Reader{layoutFile.Root().AsObject()}, t);
  ReadGate(Reader{gateFile.Root().AsObject()}, t);
  ReadScenery(Reader{sceneryFile.Root().AsObject()}, t);
  const engine::ContentNode effects = effectsFile.Root().AsObject();
  t.Break = engine::ReadParticleEffect(effects.Object("WallBreakParticle"));
  t.Hit = engine::ReadParticleEffect(effects.Object("WallHitParticle"));
  return t;
}

// Builds everything in a local look and stores it in s_Look as the last step. If a mesh or
// material throws on the way, the look that was there before stays in place.
void MakeStageLook(StageTuning tuning) {
  auto look = std::make_unique<StageLook>();
  look->Tuning = std::move(tuning);
  // Refers to the tuning inside the look; the parameter has been moved from and must not be read
  // below.
  const StageTuning& t = look->Tuning;
  // The box is kept as plain mesh data as well as a mesh, so BoxData has to be filled before Box
  // is made from it.
  look->BoxData = engine::Primitives::Box();
  look->Box = std::make_shared<engine::Mesh>(look->BoxData, "StageBox");
  // Scaling leaves the origin in place, so where it sits decides which way a part grows. The
  // tile's origin is on its top face at the near end: scaled to 10 in z and 0.5 in y it spans z 0
  // to 10 and y -0.5 to 0, and its top stays at floor level.
  look->Tile = std::make_shared<engine::Mesh>(Shifted(engine::Primitives::Box(), {0.f, -0.5f, 0.5f}), "FloorTile");
  // The origin lies on the bottom edge of the face towards the corridor. A thicker wall grows
  // outwards and a higher one upwards, without narrowing the path; the left wall mirrors this in
  // x.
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
  // Drawn after everything that stands on them or before them (the runner, the
  // gates, the walls, the windows), so only the part that shows is shaded.
  look->Floor->SetBackdrop(true);
  look->BuildingMaterial->SetBackdrop(true);
  look->Ground->SetBackdrop(true);  // under everything, seen only between the buildings
  // White: FogTint colours it with the stage's fog.
  look->Fog = std::make_shared<Material>("Fog", Material::ShaderKind::TransparentUnlit,
                                         glm::vec4(1.f, 1.f, 1.f, t.FogBankOpacity));
  s_Look = std::move(look);
}

// The reference belongs to s_Look and is good until MakeStageLook runs again. Throwing here makes
// a wrong start-up order show at once, rather than as a null pointer later.
const StageLook& Look() {
  if (!s_Look) throw std::logic_error("the stage's look is used before RegisterStageContent has run");
  return *s_Look;
}

// Lets a caller that can do without the look, such as StageLowViewHeight, ask first instead of
// catching the exception.
bool HasStageLook() { return s_Look != nullptr; }

}  // namespace app
