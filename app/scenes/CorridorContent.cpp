#include "app/scenes/CorridorContent.h"

#include <algorithm>
#include <memory>
#include <string>

#include "app/scenes/Authoring.h"
#include "app/scenes/StageLook.h"
#include "engine/core/ObjectTemplate.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshDrawer.h"
#include "engine/render/Primitives.h"
#include "game/stage/Floor.h"
#include "game/stage/FogTint.h"
#include "game/stage/Goal.h"
#include "game/stage/Quiz.h"
#include "game/walls/DivideWall.h"

namespace app {

namespace {

using engine::ObjectTemplate;
using engine::SceneObject;

// Where the goal waits until the quiz generator places it: past the far end of any stage.
constexpr float GOAL_WAITING_Z = 100000.f;
// How far the floor's stripe and the finish line stand above the floor, so
// that they draw over it.
constexpr float STRIPE_LIFT = 0.005f;
constexpr float FINISH_LIFT = 0.01f;
// The side walls' length before the stage generator stretches them to the corridor's.
constexpr float SIDE_WALL_AUTHORED_LENGTH = 10.f;

// Half the corridor's width out to the side walls' outer faces.
float CorridorHalfWidth() {
  const StageTuning& t = Look().Tuning;
  return t.FloorsWidth * 0.5f + t.SideWallThickness;
}

// A static strip of floor with its two side walls (start area, goal apron).
void FloorStrip(SceneObject& parent, const std::string& name, float z0, float length) {
  const StageLook& look = Look();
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

// The arch's two posts and its banner.
void AddArch(SceneObject& goal) {
  const StageLook& look = Look();
  const StageTuning& t = look.Tuning;
  for (float side : {-1.f, 1.f}) {
    SceneObject& post =
        Part(goal, side < 0.f ? "ArchLeft" : "ArchRight",
             {side * (t.FloorsWidth * 0.5f + t.ArchPostGap), t.ArchPostSize.y * 0.5f, 0.f}, t.ArchPostSize);
    Draw(post, look.Box, look.Goal);
  }
  // The banner spans the posts from outer face to outer face.
  const float bannerWidth = t.FloorsWidth + 2.f * (t.ArchPostGap + t.ArchPostSize.x * 0.5f);
  SceneObject& banner =
      Part(goal, "ArchBanner", {0.f, t.ArchBannerHeight, 0.f}, {bannerWidth, t.ArchBannerSize.x, t.ArchBannerSize.y});
  Draw(banner, look.Box, look.Goal);
}

// Rows of squares across the floor, centred on the goal, in the two finish
// colours by turns.
void AddFinishLine(SceneObject& goal) {
  const StageLook& look = Look();
  const StageTuning& t = look.Tuning;
  const int32_t squares = t.FinishSquareCount, rows = t.FinishRowCount;
  for (int32_t i = 0; i < squares; ++i)
    for (int32_t row = 0; row < rows; ++row) {
      const float size = t.FloorsWidth / float(squares);
      SceneObject& sq = Part(
          goal, "FinishLine",
          {-t.FloorsWidth * 0.5f + size * (float(i) + 0.5f), FINISH_LIFT, size * (float(row) - float(rows - 1) * 0.5f)},
          {size, 1.f, size});
      Draw(sq, look.Plane, (i + row) % 2 == 0 ? look.Finish0 : look.Finish1);
    }
}

// The fog bank that closes the corridor's far end, tinted with the stage's fog.
void AddFogBank(SceneObject& goal) {
  const StageLook& look = Look();
  const StageTuning& t = look.Tuning;
  SceneObject& fog = Part(goal, "Fog", {0.f, t.FogBankSize.y * 0.5f - t.FogBankSink, t.FogBankDistance});
  fog.GetTransform().SetLocalScale({t.FogBankSize.x, t.FogBankSize.y, 1.f});
  Draw(fog, std::make_shared<engine::Mesh>(engine::Primitives::Quad(), "FogBank"), look.Fog).SetReceivesShadows(false);
  fog.Add<game::FogTint>().SetFogMaterial(look.Fog);
}

}  // namespace

void BuildFloorTemplate(engine::Engine& e) {
  const StageLook& look = Look();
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
  stripe.GetTransform().SetLocalPosition({0.f, STRIPE_LIFT, t.FloorStripeZ});
  stripe.GetTransform().SetLocalScale({t.FloorsWidth, 1.f, t.FloorStripeDepth});
  Draw(stripe, look.Plane, look.Stripe).SetReceivesShadows(true);
}

void AddDividerPosts(ObjectTemplate& gate, game::Quiz& quiz) {
  const StageLook& look = Look();
  const StageTuning& t = look.Tuning;
  std::vector<engine::Ref<SceneObject>> dividers;
  for (float side : {-1.f, 1.f}) {
    SceneObject& post = gate.CreateChild(side < 0.f ? "PostLeft" : "PostRight");
    post.GetTransform().SetLocalPosition(
        {side * (t.FloorsWidth * 0.5f + t.PostSize.x * 0.5f), t.PostSize.y * 0.5f, 0.f});
    post.GetTransform().SetLocalScale(t.PostSize);
    Draw(post, look.Box, look.Post);
    Box(post, glm::vec3(1.f), glm::vec3(0.f), false);
    post.Add<game::DivideWall>().SetReflectPower(t.ReflectPower);
    dividers.emplace_back(&post);
  }
  quiz.SetDivideWalls(dividers);
}

void AddCourse(engine::Scene& scene) {
  const StageLook& look = Look();
  const StageTuning& t = look.Tuning;
  // The ground leaves out what the corridor covers: a strip each side from
  // the walls outwards, and the width of the corridor behind the start area
  // (beyond the goal's apron the goal brings its own).
  SceneObject& course = scene.CreateObject("Course");
  const float groundZ0 = -t.GroundBehind, groundZ1 = t.GroundSize.y - t.GroundBehind, groundY = -t.GroundDrop;
  const float corridorHalf = CorridorHalfWidth();
  const float sideWidth = std::max(t.GroundSize.x * 0.5f - corridorHalf, 1.f);
  for (float side : {-1.f, 1.f}) {
    SceneObject& strip = Part(course, side < 0.f ? "GroundLeft" : "GroundRight",
                              {side * (corridorHalf + sideWidth * 0.5f), groundY, (groundZ0 + groundZ1) * 0.5f},
                              {sideWidth, 1.f, groundZ1 - groundZ0});
    Draw(strip, look.Plane, look.Ground);
  }
  const float startArea = t.FloorStartZ - t.StartAreaLength;
  if (startArea > groundZ0) {
    SceneObject& behind = Part(course, "GroundBehind", {0.f, groundY, (groundZ0 + startArea) * 0.5f},
                               {corridorHalf * 2.f, 1.f, startArea - groundZ0});
    Draw(behind, look.Plane, look.Ground);
  }
  FloorStrip(course, "StartArea", startArea, t.StartAreaLength);
}

SideWalls AddSideWalls(engine::Scene& scene) {
  const StageLook& look = Look();
  const StageTuning& t = look.Tuning;
  SideWalls walls;
  for (int side = 0; side < 2; ++side) {
    const float sx = side == 0 ? 1.f : -1.f;
    SceneObject& wall = scene.CreateObject(side == 0 ? "RightWall" : "LeftWall");
    wall.GetTransform().SetPosition({sx * t.FloorsWidth * 0.5f, 0.f, t.FloorStartZ - t.TileLength});
    SceneObject& part =
        Part(wall, "Part", glm::vec3(0.f), {t.SideWallThickness, t.SideWallHeight, SIDE_WALL_AUTHORED_LENGTH});
    Draw(part, side == 0 ? look.RightWall : look.LeftWall, look.SideWall);
    Box(part, glm::vec3(1.f), {sx * 0.5f, 0.5f, 0.5f}, false);
    walls.Parts.emplace_back(&part.GetTransform());
    (side == 0 ? walls.Right : walls.Left) = &wall.GetTransform();
  }
  return walls;
}

GoalObjects AddGoal(engine::Scene& scene, game::StageEvents* events) {
  const StageLook& look = Look();
  const StageTuning& t = look.Tuning;
  SceneObject& goal = scene.CreateObject("Goal");
  // Authored past the far end of any stage: until the quiz generator moves it
  // (the first frames, with physics running) the runner at the start must not
  // stand in its trigger.
  goal.GetTransform().SetPosition({0.f, 0.f, GOAL_WAITING_Z});
  goal.Add<game::Goal>().SetStageEvents(events);
  Box(goal, {t.FloorsWidth, t.GoalTriggerHeight, t.GoalTriggerDepth}, {0.f, t.GoalTriggerHeight * 0.5f, 0.f}, true);
  AddArch(goal);
  AddFinishLine(goal);
  FloorStrip(goal, "GoalApron", 0.f, t.GoalApronLength);
  SceneObject& beyond = Part(goal, "GroundBeyond", {0.f, -t.GroundDrop, t.GoalApronLength + t.GroundSize.y * 0.5f},
                             {CorridorHalfWidth() * 2.f, 1.f, t.GroundSize.y});
  Draw(beyond, look.Plane, look.Ground);
  SceneObject& camera = Part(goal, "GoalCameraPoint", t.GoalCameraPoint);
  camera.GetTransform().SetForward(t.GoalCameraForward);
  AddFogBank(goal);
  return {&goal, &camera.GetTransform()};
}

}  // namespace app
