// qr-runner: the runner on a practice track (a floor, side walls, a row of
// diamonds), with the game's events raised on a fixed timetable, for looking
// at the character, its animations, the cameras and the effects without a
// stage:
//   qr-runner --offscreen --frames 330 --screenshot-at 60,130,150,175,320 --screenshot-dir out
// Timetable (frames at 30 per second): 10 start tap, 45 decision trigger
// (parkour), 95 wrong wall (fall, stand-up), 165 correct wall, 240 goal
// (victory dance, goal flight). Steer with --touch-script ("hold Left 20").
// --skin N and --color N pick the skin and colour of the tuning table.
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "app/scenes/DiamondContent.h"
#include "app/scenes/PlayerContent.h"
#include "engine/core/Engine.h"
#include "engine/core/MathUtil.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/host/CommandLine.h"
#include "engine/host/Host.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshDrawer.h"
#include "engine/render/MeshHolder.h"
#include "engine/render/Primitives.h"
#include "engine/render/SkyAndFog.h"
#include "game/data/ModelData.h"
#include "game/frame/CoroutineManager.h"
#include "game/frame/PauseManager.h"
#include "game/frame/PlayerEvents.h"
#include "game/frame/SceneEvents.h"
#include "game/frame/StageEvents.h"
#include "game/frame/UIEvents.h"
#include "game/frame/UpdateManager.h"

namespace {

using namespace engine;

// Raises the game's events on the timetable above.
class Timetable final : public Component {
 public:
  ENGINE_COMPONENT(Timetable)
  uint32_t EnginePhases() const override { return kPhaseFrame; }
  // Keeps no state of its own: the frame number alone selects the event, so an event goes out on
  // the one frame that equals its case. The assets are fetched by name and must have been added
  // under the same names in main before the first frame runs. At 30 frames per second, case 45
  // falls at 1.5 seconds and case 240 at 8.
  void OnFrame() override {
    auto& a = Engine::Get().SharedAssets();
    auto& p = a.Get<game::PlayerEvents>("PlayerEvents");
    switch (Time::FrameNumber()) {
      case 10:
        a.Get<game::UIEvents>("UIEvents").OnTouchGameStartArea.Invoke();
        break;
      case 45:
        p.OnCollideAnswerDecisionWall.Invoke();
        break;
      case 95:
        p.OnCollideInCorrectWall.Invoke();
        break;
      case 165:
        p.OnCollideCorrectWall.Invoke();
        break;
      case 240:
        a.Get<game::StageEvents>("StageEvents").OnGoal.Invoke();
        break;
      default:
        break;
    }
  }
};

// The mesh and the collider get the same size, so what is drawn and what is solid agree; change
// them together. Each call builds its own mesh, while the material is shared between blocks.
void Block(Scene& s, const char* name, glm::vec3 pos, glm::vec3 size, const std::shared_ptr<Material>& mat) {
  SceneObject& go = s.CreateObject(name);
  go.GetTransform().SetPosition(pos);
  go.Add<MeshHolder>().SetMesh(std::make_shared<Mesh>(Primitives::Box(size), name));
  go.Add<MeshDrawer>().SetMaterial(mat);
  go.Add<BoxCollider>().SetSize(size);
}

// Sky, ambient light and fog are set through static calls and do not belong to the scene passed
// in; the sun, track, diamonds and timetable are objects of that scene.
void BuildTrack(Scene& s) {
  auto sky = std::make_shared<Material>("Sky", Material::ShaderKind::Sky);
  sky->SetColor(SkyAndFog::SKY_TINT, {0.55f, 0.78f, 1.f, 1.f});
  SkyAndFog::SetSky(sky);
  SkyAndFog::SetAmbient({0.5f, 0.52f, 0.6f, 1.f});
  SkyAndFog::SetFogOn(true);
  SkyAndFog::SetFogTint({0.8f, 0.9f, 1.f, 1.f});
  SkyAndFog::SetFogNear(30.f);
  SkyAndFog::SetFogFar(120.f);
  SceneObject& sun = s.CreateObject("Sun");
  sun.GetTransform().SetRotation(EulerDegrees({50.f, -30.f, 0.f}));
  sun.Add<Light>();
  auto floorA = std::make_shared<Material>("FloorA", Material::ShaderKind::Lit, glm::vec4(0.92f, 0.9f, 0.85f, 1.f));
  auto floorB = std::make_shared<Material>("FloorB", Material::ShaderKind::Lit, glm::vec4(0.8f, 0.84f, 0.9f, 1.f));
  auto wall = std::make_shared<Material>("Wall", Material::ShaderKind::Lit, glm::vec4(0.45f, 0.55f, 0.95f, 1.f));
  // 40 segments of 10 units, the first starting at z = -10, so there is floor behind the origin.
  // The last starts at 380 and the track ends at 390, far beyond the fog's far value of 120.
  for (int i = 0; i < 40; ++i) {
    const float z = -10.f + float(i) * 10.f;
    Block(s, "Floor", {0.f, -0.5f, z + 5.f}, {8.f, 1.f, 10.f}, i % 2 ? floorA : floorB);
    // With positions as box centres, the floor spans x = -4 to 4 and has its top at y = 0. A wall
    // 0.5 wide centred at 4.25 spans 4 to 4.5, and its height of 1.2 centred at 0.6 spans 0 to
    // 1.2, so it stands flush with the floor's edge. Changing one size means moving the others.
    Block(s, "WallL", {-4.25f, 0.6f, z + 5.f}, {0.5f, 1.2f, 10.f}, wall);
    Block(s, "WallR", {4.25f, 0.6f, z + 5.f}, {0.5f, 1.2f, 10.f}, wall);
  }
  for (int i = 0; i < 6; ++i) {
    SceneObject& d = s.CreateObject("Diamond");
    // The row runs diagonally across the track: the first diamond is at x = -1.5, z = 24 and the
    // last (i = 5) at x = 1.5, z = 36.5.
    d.GetTransform().SetPosition({-1.5f + 0.6f * float(i), 0.6f, 24.f + 2.5f * float(i)});
    d.GetTransform().SetLocalScale(glm::vec3(0.6f));
    app::AddDiamondParts(d);
  }
  s.CreateObject("Timetable").Add<Timetable>();
}

}  // namespace

// Parses the options, then hands RunHost a setup callback that registers the shared assets,
// applies the chosen skin and colour, and loads the two scenes. Bad options return 2 and help
// returns 0, both before the host starts.
int main(int argc, char** argv) {
  HostOptions options;
  bool help = false;
  int64_t skin = 0, color = 0;
  CommandTable table = HostOptionTable(options);
  table.push_back(IntOption("--skin", "N", "skin of the skin catalogue (ModelData)", 0, 99, skin));
  table.push_back(IntOption("--color", "N", "colour of that skin", 0, 99, color));
  table.push_back(SwitchOption("--help", "this text", help));
  std::string error;
  // The host options are checked only after a successful parse. Both steps report through the same
  // string, and a non-empty result of the check counts as a failure. As this comes before the help
  // test, --help next to a bad option prints the error.
  if (!ParseCommandLine(table, std::vector<std::string>(argv + 1, argv + argc), error) ||
      !(error = CheckHostOptions(options)).empty()) {
    std::fprintf(stderr, "qr-runner: %s\nTry 'qr-runner --help' for the options.\n", error.c_str());
    return 2;
  }
  if (help) {
    std::printf("usage: qr-runner [options]\n%s", CommandLineUsage(table).c_str());
    return 0;
  }
  return RunHost(options, [&](Engine& e) {
    auto& a = e.SharedAssets();
    a.Add<game::PlayerEvents>("PlayerEvents");
    a.Add<game::SceneEvents>("SceneEvents");
    a.Add<game::StageEvents>("StageEvents");
    a.Add<game::UIEvents>("UIEvents");
    app::RegisterPlayerContent(e);
    // ModelData is looked up only after RegisterPlayerContent has run, and the indices are set
    // before the Track scene builds the player.
    auto& models = a.Get<game::ModelData>("ModelData");
    models.SetCurrentSkinIndex(int32_t(skin));
    models.SetCurrentColorIndex(int32_t(color));
    e.Scenes().Register("Managers", [](Scene& s) {
      SceneObject& m = s.CreateObject("Managers");
      m.Add<game::PauseManager>().SetIsDontDestory(true);
      m.Add<game::UpdateManager>().SetIsDontDestory(true);
      m.Add<game::CoroutineManager>().SetIsDontDestory(true);
    });
    e.Scenes().Register("Track", [](Scene& s) {
      BuildTrack(s);
      app::BuildPlayerInGameScene(s);
    });
    e.Scenes().LoadNow("Managers");
    // Additive keeps the Managers scene loaded beside the track.
    e.Scenes().LoadNow("Track", LoadMode::Additive);
  });
}
