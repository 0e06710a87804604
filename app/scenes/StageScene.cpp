// BuildStageInGameScene: the stage's objects in every load of the game scene,
// in the order the game relies on (GameInit last: it finds the generators
// above it when it starts).
#include "app/scenes/StageContent.h"

#include <vector>

#include "app/scenes/Authoring.h"
#include "app/scenes/CorridorContent.h"
#include "app/scenes/StageLook.h"
#include "engine/core/Engine.h"
#include "engine/core/MathUtil.h"
#include "engine/core/ObjectTemplate.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/render/Light.h"
#include "engine/render/SkyAndFog.h"
#include "game/data/BackGroundColorDataTable.h"
#include "game/data/DiamondPatternData.h"
#include "game/data/DiamondTable.h"
#include "game/data/GameProgressData.h"
#include "game/data/QuizQuestionsDataTable.h"
#include "game/data/QuizRangeDataTable.h"
#include "game/frame/SceneEvents.h"
#include "game/frame/StageEvents.h"
#include "game/services/AnalyticsServiceInitialize.h"
#include "game/services/SocialServiceInitialize.h"
#include "game/stage/BuildingsGenerator.h"
#include "game/stage/GameInit.h"
#include "game/stage/QuizGenerator.h"
#include "game/stage/QuizManager.h"
#include "game/stage/StageGenerator.h"
#include "game/stage/StageManager.h"

namespace app {

namespace {

using engine::ObjectTemplate;
using engine::SceneObject;

// The shared data the stage's managers read and raise.
struct StageAssets {
  // Kept for looking up templates by name later. The three pointers below are resolved once per
  // scene build, so the generators and managers share the same progress data and event channels.
  engine::Assets& All;
  game::GameProgressData* Progress;
  game::SceneEvents* SceneChannel;
  game::StageEvents* StageChannel;
};

// The world's look: sky, ambient light, distance fog, the sun.
void AddWorldLook(engine::Scene& scene) {
  // Needs RegisterStageContent to have run, as Look() throws otherwise. The sky and fog go through
  // static setters and not onto an object of this scene, so they are set anew at each load, while
  // the sun is an object created in it.
  const StageLook& look = Look();
  const StageTuning& t = look.Tuning;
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
}

// The points the generators build from and the parents they build under.
struct GeneratorPoints {
  // References to objects the scene has created; the struct does not own them, so it must not be
  // used after they are destroyed. It serves only while the scene is being built.
  SceneObject& QuizStart;
  SceneObject& Gates;
  SceneObject& Floors;
  SceneObject& FloorStart;
};

GeneratorPoints AddGeneratorPoints(engine::Scene& scene) {
  // A braced list is evaluated from left to right, so the objects are created in the order of the
  // members. Changing the order of the fields means changing this list as well: all four have the
  // same type, and the compiler would not notice a swap.
  GeneratorPoints points{scene.CreateObject("QuizStartPoint"), scene.CreateObject("Gates"),
                         scene.CreateObject("Floors"), scene.CreateObject("FloorStartPoint")};
  // Only the floor's start is moved, along z; the other three stay where CreateObject puts them.
  points.FloorStart.GetTransform().SetPosition({0.f, 0.f, Look().Tuning.FloorStartZ});
  return points;
}

// Sets up the generator of the gates. It takes the goal's transform, as AddStageGenerator does
// too, so both work with the same goal object; the goal must therefore exist before either is
// made.
game::QuizGenerator& AddQuizGenerator(engine::Scene& scene, const StageAssets& a, const GeneratorPoints& points,
                                      SceneObject& goal) {
  const StageTuning& t = Look().Tuning;
  SceneObject& quizGo = scene.CreateObject("QuizGenerator");
  auto& quizGen = quizGo.Add<game::QuizGenerator>();
  quizGo.Add<game::QuizManager>();
  quizGen.SetSceneEvents(a.SceneChannel);
  quizGen.SetGameProgressData(a.Progress);
  // The template is found by name, so it must have been registered under exactly this one at
  // start-up.
  quizGen.SetQuizObjectTemplate(a.All.Find<ObjectTemplate>("QuizGate"));
  quizGen.SetGenerateStartPoint(&points.QuizStart.GetTransform());
  quizGen.SetGenerateStartOffset(t.StartOffset);
  quizGen.SetGenerateInterval(t.GateInterval);
  quizGen.SetToGoalInterval(t.GoalInterval);
  quizGen.SetParentTransform(&points.Gates.GetTransform());
  quizGen.SetGoalTransform(&goal.GetTransform());
  return quizGen;
}

// Ties the earlier pieces together: the floor's start and parent, both side walls, the goal and
// the quiz generator are passed in, so all of them have to be created first. The result is
// returned because the buildings' generator needs it.
game::StageGenerator& AddStageGenerator(engine::Scene& scene, const StageAssets& a, const GeneratorPoints& points,
                                        const SideWalls& walls, SceneObject& goal, game::QuizGenerator& quizGen) {
  SceneObject& stageGo = scene.CreateObject("StageGenerator");
  auto& stage = stageGo.Add<game::StageGenerator>();
  stage.SetGameProgressData(a.Progress);
  stage.SetDiamondTemplateData(a.All.Find<game::DiamondPatternData>(game::DiamondPatternData::ASSET_NAME));
  stage.SetFloorTemplate(a.All.Find<ObjectTemplate>("FloorTile"));
  stage.SetFloorsWidth(Look().Tuning.FloorsWidth);
  stage.SetRightWall(walls.Right);
  stage.SetLeftWall(walls.Left);
  stage.SetGoal(&goal.GetTransform());
  stage.SetQuizGenerator(&quizGen);
  stage.SetFloorGenerateStartTransform(&points.FloorStart.GetTransform());
  stage.SetFloorsParentTransform(&points.Floors.GetTransform());
  stage.SetWallTransformList(walls.Parts);
  return stage;
}

void AddBuildingsGenerator(engine::Scene& scene, const StageAssets& a, game::StageGenerator& stage) {
  const StageLook& look = Look();
  const StageTuning& t = look.Tuning;
  SceneObject& buildingsGo = scene.CreateObject("Buildings");
  auto& buildings = buildingsGo.Add<game::BuildingsGenerator>();
  // The corridor is centred on x = 0, so a row starts at half the floor's width plus the wall and
  // the extra offset. With a width of 6, a wall of 0.5 and an offset of 2 that is 3 + 0.5 + 2 =
  // 5.5, and the rows stand at x 5.5 and -5.5.
  const float rowX = t.FloorsWidth * 0.5f + t.SideWallThickness + t.BuildingRowOffset;
  SceneObject& rightRow = Part(buildingsGo, "RightBuildings", {rowX, 0.f, t.BuildingRowStartZ});
  SceneObject& leftRow = Part(buildingsGo, "LeftBuildings", {-rowX, 0.f, t.BuildingRowStartZ});
  buildings.SetGameProgressData(a.Progress);
  buildings.SetGenerateInterval(t.BuildingGap);
  buildings.SetUseMaterial(look.BuildingMaterial);
  buildings.SetFogMaterial(look.Fog);
  buildings.SetScaleMultiply(t.BuildingScale);
  buildings.SetFrontSight(t.BuildingFrontSight);
  buildings.SetFrontViewHeight(t.BuildingFrontViewHeight);
  buildings.SetFrontLowViewHeight(t.BuildingFrontLowViewHeight);
  std::vector<engine::Ref<ObjectTemplate>> list;
  // Keeps the order of the tuning file. Each shape's name doubles as the name of its template, so
  // a name must match what BuildBuildingTemplates registered; two shapes with one name would both
  // find the same template.
  for (const BuildingShape& b : t.Buildings) list.emplace_back(a.All.Find<ObjectTemplate>(b.Name));
  buildings.SetBuildingList(list);
  buildings.SetRightBuildingsParent(&rightRow.GetTransform());
  buildings.SetLeftBuildingsParent(&leftRow.GetTransform());
  buildings.SetStageGenerator(&stage);
}

// Takes the camera point by reference and hands on its address, so the goal's objects must be
// there first. The stage limit comes from the tuning, where it is held to at least 1.
void AddStageManager(engine::Scene& scene, const StageAssets& a, engine::Transform& goalCameraPoint) {
  SceneObject& managerGo = scene.CreateObject("StageManager");
  auto& manager = managerGo.Add<game::StageManager>();
  manager.SetGameProgressData(a.Progress);
  manager.SetStageEvents(a.StageChannel);
  manager.SetGoalCameraPoint(&goalCameraPoint);
  manager.SetMaxStageCount(Look().Tuning.MaxStageCount);
}

// Last: GameInit finds the generators above when it starts.
void AddGameInit(engine::Scene& scene, const StageAssets& a) {
  SceneObject& init = scene.CreateObject("GameInit");
  // The four tables sit on the same object as GameInit and are added before it, so they are
  // already in place when it is added.
  init.Add<game::QuizRangeDataTable>();
  init.Add<game::QuizQuestionsDataTable>();
  init.Add<game::BackGroundColorDataTable>();
  init.Add<game::DiamondTable>();
  init.Add<game::GameInit>().SetSceneEvents(a.SceneChannel);
}

}  // namespace

// Builds the scene in order of need: the points, walls and goal come first, the quiz generator
// uses the points and the goal, the stage generator uses all of these and the quiz generator, and
// the buildings' generator uses the stage generator. Moving a step up would leave it without the
// reference it takes.
void BuildStageInGameScene(engine::Scene& scene) {
  engine::Assets& assets = engine::Engine::Get().SharedAssets();
  // Both event channels must be in the shared assets under exactly these names before the scene is
  // built. The progress data is the object RegisterStageContent added, so it carries over from one
  // load to the next.
  const StageAssets a{assets, assets.Find<game::GameProgressData>(game::GameProgressData::ASSET_NAME),
                      assets.Find<game::SceneEvents>("SceneEvents"), assets.Find<game::StageEvents>("StageEvents")};
  AddWorldLook(scene);
  AddCourse(scene);
  const GeneratorPoints points = AddGeneratorPoints(scene);
  const SideWalls walls = AddSideWalls(scene);
  // The goal gets the same stage channel as the StageManager below, so what one raises on it can
  // reach the other.
  const GoalObjects goal = AddGoal(scene, a.StageChannel);

  game::QuizGenerator& quizGen = AddQuizGenerator(scene, a, points, *goal.Goal);
  game::StageGenerator& stage = AddStageGenerator(scene, a, points, walls, *goal.Goal, quizGen);
  AddBuildingsGenerator(scene, a, stage);
  AddStageManager(scene, a, *goal.CameraPoint);
  // The services go in before GameInit, which has to remain the last object created; a new object
  // belongs above that call.
  SceneObject& services = scene.CreateObject("Services");
  services.Add<game::SocialServiceInitialize>();
  services.Add<game::AnalyticsServiceInitialize>();
  AddGameInit(scene, a);
}

}  // namespace app
