#pragma once
// The stage's authored look and measures, read once at start-up from
// content/Tuning (StageLayout, QuizGate, StageScenery, WallEffects) with their bounds, and
// the meshes and materials every stage of the run shares. The stage's pieces
// (GateContent, CorridorContent, BuildingContent, DiamondContent,
// StageScene) build from Look() after MakeStageLook has run.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include "engine/core/MeshData.h"
#include "engine/particles/ParticleEffectTemplate.h"

namespace engine {
class ContentFile;
class Material;
class Mesh;
}  // namespace engine

namespace app {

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
  glm::vec3 GoalCameraPoint, GoalCameraForward;
  float GoalTriggerHeight, GoalTriggerDepth;
  // QuizGate
  float PanelHeight, PanelDepth, AnswerPictureHeight, QuestionPictureHeight;
  glm::vec4 PanelRight, PanelLeft, PanelFrame, BoardColor, PostColor;
  glm::vec2 AnswerPictureSize, QuestionPictureSize;
  glm::vec3 PostSize;
  float DecisionOffset, DecisionDepth, DecisionHeight, SetterOffset, SetterDepth, ReflectPower;
  float FrameEdgeWidth, FrameEdgeExtraHeight, FrameEdgeExtraDepth;
  float BoardGap, BoardMargin, BoardDepth, QuestionPictureOffset, AnswerPictureOffset;
  // WallEffects
  engine::ParticleEffectTemplate Break, Hit;
  // StageScenery
  glm::vec4 SkyTint, Ambient, SunColor, FloorColor, StripeColor, SideWallColor, GoalColor, Finish0, Finish1;
  glm::vec4 BuildingColor, WindowColor, GroundColor;
  glm::vec2 GroundSize;
  glm::vec3 SunAngles;
  float SunIntensity, FogStart, FogEnd, FogBankDistance, FogBankSink, FogBankOpacity;
  glm::vec2 FogBankSize;
  float GroundBehind, GroundDrop, FloorStripeZ, FloorStripeDepth;
  float ArchPostGap, ArchBannerHeight;
  glm::vec3 ArchPostSize;
  glm::vec2 ArchBannerSize;  // height, depth (it spans the posts)
  int32_t FinishSquareCount, FinishRowCount;
  float WindowHeightShare, WindowWidthShare;
  std::vector<BuildingShape> Buildings;
};

// The tables the stage is built from, in the order ReadStageTuning takes them.
inline constexpr const char* STAGE_TUNING_TABLES[] = {"StageLayout", "QuizGate", "StageScenery", "WallEffects"};
// Reads the four tables; a problem is thrown (or, in a collect-all file,
// collected) naming the file and key.
StageTuning ReadStageTuning(const engine::ContentFile& layout, const engine::ContentFile& gate,
                            const engine::ContentFile& scenery, const engine::ContentFile& effects);

// Meshes, materials and measures shared by every stage of the run.
struct StageLook {
  StageTuning Tuning;
  std::shared_ptr<engine::Mesh> Box;        // unit box centred on the origin
  std::shared_ptr<engine::Mesh> Tile;       // unit box spanning z 0..1, y -1..0
  std::shared_ptr<engine::Mesh> RightWall;  // unit box spanning x 0..1, y 0..1, z 0..1
  std::shared_ptr<engine::Mesh> LeftWall;   // unit box spanning x -1..0, y 0..1, z 0..1
  std::shared_ptr<engine::Mesh> Plane;      // unit plane facing +y
  engine::MeshData BoxData;
  std::shared_ptr<engine::Material> Sky, Floor, Stripe, SideWall, Goal, Finish0, Finish1, Board, Post;
  std::shared_ptr<engine::Material> PanelRight, PanelLeft, PanelFrame, BuildingMaterial, Window, Fog, Ground;
};

// Builds the shared look from tuning (at start-up, once per registration).
void MakeStageLook(StageTuning tuning);
// The look MakeStageLook built; throws std::logic_error before it has run.
const StageLook& Look();
bool HasStageLook();

}  // namespace app
