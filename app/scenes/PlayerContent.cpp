/*
 * Loads what the runner needs, builds the runner and its cameras into a scene, and checks the same
 * content for mistakes. RegisterPlayerContent must run first: it fills the shared assets and keeps
 * the parsed rig and the animation controller in Content(), from which BuildPlayerInGameScene then
 * reads. The scene builder creates the objects and passes pointers between their components.
 * CheckPlayerContent reads the tables again on its own and gathers the problems as text.
 */
#include "app/scenes/PlayerContent.h"

#include "app/scenes/Authoring.h"
#include "app/scenes/DiamondContent.h"
#include "app/scenes/StageContent.h"

#include <optional>
#include <string>
#include <vector>

#include "engine/animation/Animator.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/Hearing.h"
#include "engine/audio/SoundEmitter.h"
#include "engine/core/Engine.h"
#include "engine/core/Layers.h"
#include "engine/core/Log.h"
#include "engine/core/MathUtil.h"
#include "engine/core/ObjectTemplate.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/particles/ParticleEffect.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsBody.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/render/BlobShadow.h"
#include "engine/render/Camera.h"
#include "engine/render/CharacterDrawer.h"
#include "engine/render/MeshDrawer.h"
#include "engine/render/MeshHolder.h"
#include "engine/render/ParticleDrawer.h"
#include "engine/resources/Resources.h"
#include "game/data/GameProgressData.h"
#include "game/data/SoundClips.h"
#include "game/data/TuningLoader.h"
#include "game/frame/PlayerEvents.h"
#include "game/frame/SceneEvents.h"
#include "game/frame/StageEvents.h"
#include "game/frame/UIEvents.h"
#include "game/player/Cameras.h"
#include "game/player/CharacterSkins.h"
#include "game/player/Diamond.h"
#include "game/player/FollowCamera.h"
#include "game/player/GemMesh.h"
#include "game/player/Player.h"
#include "game/player/PlayerAnimation.h"
#include "game/player/PlayerEffects.h"
#include "game/player/PlayerRig.h"

namespace app {
namespace {

constexpr const char* CONTROLLER = "Animations/RunnerController";
// How far above the floor the runner's feet get (a parkour jump, a knock-back), with room to spare.
constexpr float RUNNER_REACH = 2.5f;

// What registration loads once and every scene build reuses. The state table is shared and const,
// so the animators of several scenes can use the same one.
struct Loaded {
  game::PlayerRig Rig;
  std::shared_ptr<const engine::AnimationStateTable> Controller;
};
// Empty until RegisterPlayerContent fills it; BuildPlayerInGameScene tests for that before reading
// it.
std::optional<Loaded>& Content() {
  static std::optional<Loaded> loaded;
  return loaded;
}

// Finds the controller's file by its resource name and throws with that name when there is none.
// Registration lets the exception out, while the content check turns it into a problem line.
std::shared_ptr<const engine::AnimationStateTable> LoadController() {
  auto path = engine::Resources::Resolve(CONTROLLER, {".json"});
  if (!path) throw std::runtime_error(std::string("resource \"") + CONTROLLER + "\" is missing");
  return engine::AnimationStateTable::Load(*path);
}

// The current skin of ModelData, or null when the catalogue is empty.
const game::CharacterModel* CurrentSkin(const game::ModelData& models) {
  const auto& list = models.CharacterModels();
  if (list.empty()) return nullptr;
  const int32_t i = models.CurrentSkinIndex();
  // An index outside the list falls back to the first skin: with three skins, both -1 and 5 give
  // skin 0.
  return &list[size_t(i >= 0 && i < int32_t(list.size()) ? i : 0)];
}

// Makes a particle effect as a child of parent, so that localPosition stays fixed relative to it;
// under a camera the effect moves and turns with the view. With additive on, overlapping particles
// brighten each other; without it they keep their own colours.
engine::ParticleEffect& AddEffect(engine::Scene& scene, engine::SceneObject& parent, const char* name,
                                  glm::vec3 localPosition, const engine::ParticleEffectTemplate& look, bool additive) {
  engine::SceneObject& fx = scene.CreateObject(name, &parent);
  fx.GetTransform().SetLocalPosition(localPosition);
  auto& effect = fx.Add<engine::ParticleEffect>();
  effect.SetTemplate(look);
  fx.Add<engine::ParticleDrawer>().SetAdditive(additive);
  return effect;
}

// Makes one camera with its follow behaviour and its two lens effects. The rig holds what differs
// between the cameras, and all holds what they share, such as the effect offsets and the goal move
// time.
game::FollowCameraBase& AddFollowCamera(engine::Scene& scene, const char* name, bool birdView,
                                        const game::PlayerRig::CameraRig& rig, glm::vec3 playerStart,
                                        const game::PlayerRig& all, engine::Assets& assets) {
  engine::SceneObject& go = scene.CreateObject(name);
  // The offset is added along the world's axes and is not turned by the rig's rotation: a start of
  // (0, 0, 2) and an offset of (0, 5, -7) put the camera at (0, 5, -5).
  go.GetTransform().SetPose(playerStart + rig.Offset, engine::EulerDegrees(rig.Rotation));
  auto& camera = go.Add<engine::Camera>();
  // A camera that stays below the stage's low view height (its height over the
  // runner, plus the runner's highest reach) leaves out what only a higher
  // camera can see.
  if (const int32_t high = engine::Layers::LayerIndex("HighView");
      high >= 0 && !birdView && rig.Offset.y + RUNNER_REACH < StageLowViewHeight())
    camera.SetVisibleLayers(camera.VisibleLayers() & ~(1u << uint32_t(high)));
  camera.SetFieldOfView(rig.FieldOfView);
  camera.SetLeastWidthFieldOfView(rig.LeastWidthFieldOfView);
  go.Add<engine::Hearing>();
  // The cast gives both branches the common base type, which the conditional operator needs, as
  // neither camera class is named as the other's base.
  game::FollowCameraBase& follow = birdView ? static_cast<game::FollowCameraBase&>(go.Add<game::PlayerBirdViewCamera>())
                                            : go.Add<game::PlayerCamera>();
  follow.SetAddLateUpdateList(true);
  follow.SetChannels(&assets.Get<game::StageEvents>("StageEvents"), &assets.Get<game::PlayerEvents>("PlayerEvents"));
  follow.SetCamera(&camera, &go.GetTransform());
  follow.SetGoalCameraMoveTime(all.GoalCameraMoveTime);
  follow.SetSideFollow(rig.SideFollow, rig.SideFollowTime);
  follow.SetHitShake(rig.HitShakeAmplitude, rig.HitShakeTime, rig.HitShakeFrequency);
  // Effects in front of the lens: sparkles for a correct wall, confetti at the goal view.
  auto& correct =
      AddEffect(scene, go, "CorrectEffect", all.CorrectEffectOffset, game::PlayerEffects::CorrectSparkles(), true);
  auto& result =
      AddEffect(scene, go, "ResultEffect", all.ResultEffectOffset, game::PlayerEffects::GoalConfetti(), false);
  // The goal effect comes first and the correct-wall effect second, the reverse of the order in
  // which they are made above.
  follow.SetEffects(&result, &correct);
  return follow;
}

// The runner's root "Player": its body, box, sound, shadow, animation and behaviour.
struct Runner {
  // References to parts that belong to the scene's object, so a Runner must not be used after that
  // object is gone.
  engine::SceneObject& Root;
  engine::PhysicsBody& Body;
  engine::SoundEmitter& Sound;
  game::PlayerAnimation& Animation;
  game::Player& Player;
};

Runner AddRunner(engine::Scene& scene, const game::PlayerRig& rig) {
  engine::SceneObject& root = scene.CreateObject("Player");
  root.SetTag("Player");
  root.GetTransform().SetPosition(rig.StartPosition);
  auto& body = root.Add<engine::PhysicsBody>();
  body.SetMass(rig.BodyMass);
  body.SetDrag(rig.BodyDrag);
  // Physics may move the runner but not turn it, so a hit cannot tip the box over.
  body.SetLockedAxes(engine::kLockTurn);
  // Tests the path between two steps and not just the end points, so a fast runner does not skip
  // through a thin collider.
  body.SetContinuousDetection(true);
  body.SetInterpolated(true);  // drawn evenly between 50 Hz steps at any frame rate
  auto& box = root.Add<engine::BoxCollider>();
  box.SetSize(rig.ColliderSize);
  box.SetCenter(rig.ColliderCenter);
  auto& audio = root.Add<engine::SoundEmitter>();
  root.Add<engine::BlobShadow>().SetRadius(rig.ShadowRadius);
  auto& animation = root.Add<game::PlayerAnimation>();
  auto& player = root.Add<game::Player>();
  // Filled by position, so the order must match the fields of Runner.
  return {root, body, audio, animation, player};
}

// The model of the skin the runner wears, under holder, in its colour, with
// the parts the skin strips taken away (none when the catalogue is empty).
struct WornSkin {
  engine::SceneObject* Model = nullptr;
  engine::CharacterDrawer* Drawer = nullptr;
};

WornSkin AddWornSkin(engine::Scene& scene, engine::SceneObject& holder, engine::Animator& animator,
                     const game::ModelData& models) {
  WornSkin worn;
  const game::CharacterModel* skin = CurrentSkin(models);
  // Both pointers stay null here and the animator gets no skeleton, so a caller must accept a
  // runner without a model.
  if (!skin || !skin->Model()) return worn;
  animator.SetSkeleton(game::CharacterSkins::Avatar(skin->Avatar()));
  // The scene gets its own copy, so removing parts below leaves the skin's template whole for the
  // next build.
  worn.Model = &engine::CopyHierarchy(skin->Model()->Root(), scene, &holder);
  // Names the model does not have are passed over here; CheckSkinCatalogue is what reports them.
  for (const std::string& item : skin->DeleteItems())
    if (engine::Transform* part = worn.Model->GetTransform().FindChild(item)) engine::Destroy(part->Owner());
  worn.Drawer = worn.Model->FindInTree<engine::CharacterDrawer>(true);
  const auto& materials = skin->Materials();
  const int32_t ci = models.CurrentColorIndex();
  // A colour index outside the list, or a name with no material, leaves the model with the
  // material it came with. With three colours, index 3 changes nothing. Otherwise the drawer gets
  // a copy of the material, so changes to the runner's own do not reach the shared one.
  if (worn.Drawer && ci >= 0 && ci < int32_t(materials.size()))
    if (auto mat = game::CharacterSkins::MaterialNamed(materials[size_t(ci)]))
      worn.Drawer->SetMaterial(std::make_shared<engine::Material>(*mat));
  return worn;
}

// The skins the catalogue names: their skeletons load, their colours exist
// and every part they strip is an item of some skin.
void CheckSkinCatalogue(std::vector<std::string>& problems) {
  // The check uses its own asset store and its own ModelData, so it leaves the game's shared
  // assets alone and sees what the tables hold now.
  engine::Assets templates;
  // Must come before LoadModelData, which is given this store to find the skins' models in.
  game::CharacterSkins::Register(templates);
  game::ModelData models;
  game::TuningLoader::LoadModelData(game::TuningLoader::ReadTable(game::ModelData::ASSET_NAME).Root(), models,
                                    templates);
  for (size_t i = 0; i < models.CharacterModels().size(); ++i) {
    const game::CharacterModel& m = models.CharacterModels()[i];
    const std::string at = "Tuning/ModelData m_CharacterModels[" + std::to_string(i) + "]: ";
    if (!game::CharacterSkins::Avatar(m.Avatar()))
      problems.push_back(at + "skeleton \"" + m.Avatar() + "\" does not load");
    if (m.Materials().empty()) problems.push_back(at + "no colour materials");
    for (const std::string& mat : m.Materials())
      if (!game::CharacterSkins::MaterialNamed(mat)) problems.push_back(at + "unknown material \"" + mat + "\"");
    // Each part is looked for in the model of the skin that strips it. A skin without a model gets
    // one problem line for each part it lists.
    for (const std::string& item : m.DeleteItems())
      if (!m.Model() || !m.Model()->Root().GetTransform().FindChild(item))
        problems.push_back(at + "strips \"" + item + "\", which its model does not have");
  }
}

// Every sound the table names resolves to a clip (the build synthesises them).
void CheckSounds(std::vector<std::string>& problems) {
  game::SoundTable sounds;
  // Reads into a local table, so the shared one that the game plays from is not changed.
  game::TuningLoader::LoadSoundTable(game::TuningLoader::ReadTable(game::SoundTable::ASSET_NAME).Root(), sounds);
  for (const auto& entry : sounds.SoundParamList())
    if (!game::SoundClips::Resolve(entry.AudioClip()))
      problems.push_back("Tuning/SoundTable: sound \"" + entry.AudioClip() + "\" is missing (built by qr-sndgen)");
}

// The runner's animation controller has a state for each of the runner's states.
void CheckController(std::vector<std::string>& problems) {
  auto controller = LoadController();
  // Never attached to an object; it only supplies the default state names.
  game::PlayerAnimation names;
  // Starts at 1, so the name in entry 0 is not looked up. FindState gives a negative number for a
  // name it does not find.
  for (int32_t i = 1; i < game::PlayerAnimation::STATE_COUNT; ++i) {
    const std::string& name = names.StateNames()[size_t(i)];
    if (controller->FindState(name) < 0) problems.push_back(std::string(CONTROLLER) + ": no state \"" + name + "\"");
  }
}

}  // namespace

// Loads the runner's content into the shared assets and into Content(). The order matters: the
// skins must be registered before ModelData is loaded, and the sound table must be filled before
// its clips are preloaded. A table that cannot be read is not caught here.
void RegisterPlayerContent(engine::Engine& e) {
  // Each system is added only when the engine has none, so other content may have added it
  // already.
  if (!e.GetSystem<engine::PhysicsWorld>()) e.AddSystem<engine::PhysicsWorld>();
  if (!e.GetSystem<engine::AudioSystem>()) e.AddSystem<engine::AudioSystem>();
  engine::Assets& assets = e.SharedAssets();
  game::CharacterSkins::Register(assets);
  using game::TuningLoader;
  // The values go into the one shared object of this name, which BuildPlayerInGameScene later
  // fetches with Get. The same holds for the two tables below.
  TuningLoader::LoadPlayerData(TuningLoader::ReadTable(game::PlayerData::ASSET_NAME).Root(),
                               assets.FindOrAdd<game::PlayerData>(game::PlayerData::ASSET_NAME));
  TuningLoader::LoadModelData(TuningLoader::ReadTable(game::ModelData::ASSET_NAME).Root(),
                              assets.FindOrAdd<game::ModelData>(game::ModelData::ASSET_NAME), assets);
  TuningLoader::LoadSoundTable(TuningLoader::ReadTable(game::SoundTable::ASSET_NAME).Root(),
                               assets.FindOrAdd<game::SoundTable>(game::SoundTable::ASSET_NAME));
  game::SoundClips::Preload(assets.Get<game::SoundTable>(game::SoundTable::ASSET_NAME));
  // No table is read for this one; it only has to exist, because the HUD asks for it by the same
  // name.
  assets.FindOrAdd<game::GameProgressData>(game::GameProgressData::ASSET_NAME);

  // Filled in a local first, so that when the rig or the controller fails to load, Content() keeps
  // what it had before.
  Loaded loaded;
  loaded.Rig = game::PlayerRig::Parse(TuningLoader::ReadTable(game::PlayerRig::TABLE).Root());
  loaded.Controller = LoadController();
  Content() = std::move(loaded);
  // Reads the rig from Content(), so it must follow the line that stores it.
  RegisterDiamondLooks(e, Content()->Rig);
}

void BuildPlayerManagers(engine::Scene&) {}

// Builds the runner first, then its model, then the cameras, because each step needs pointers from
// the ones before. The components keep no table of their own: they are pointed at the shared
// assets, which must therefore outlive the scene.
void BuildPlayerInGameScene(engine::Scene& scene) {
  engine::Engine& e = engine::Engine::Get();
  engine::Assets& assets = e.SharedAssets();
  if (!Content()) throw std::runtime_error("BuildPlayerInGameScene: RegisterPlayerContent has not run");
  const Loaded& c = *Content();
  const game::PlayerRig& rig = c.Rig;

  Runner runner = AddRunner(scene, rig);
  // The holder gives the model a transform apart from the root's, so the model can be turned while
  // the body's own turning is locked.
  engine::SceneObject& holder = scene.CreateObject("ModelHolder", &runner.Root);
  auto& animator = holder.Add<engine::Animator>();
  animator.SetStateTable(c.Controller);
  runner.Animation.SetAnimator(&animator);
  const WornSkin skin = AddWornSkin(scene, holder, animator, assets.Get<game::ModelData>(game::ModelData::ASSET_NAME));

  // A free object and not a child of the runner, so it does not move along with it. The player is
  // given its transform below.
  engine::SceneObject& goalPoint = scene.CreateObject("GoalCameraPoint");
  goalPoint.GetTransform().SetPosition(rig.StartPosition + rig.GoalCameraPointOffset);

  game::Player& player = runner.Player;
  player.SetAddFixedUpdateList(true);
  player.SetTuning(&assets.Get<game::PlayerData>(game::PlayerData::ASSET_NAME),
                   &assets.Get<game::SoundTable>(game::SoundTable::ASSET_NAME));
  player.SetChannels(&assets.Get<game::PlayerEvents>("PlayerEvents"), &assets.Get<game::SceneEvents>("SceneEvents"),
                     &assets.Get<game::StageEvents>("StageEvents"), &assets.Get<game::UIEvents>("UIEvents"));
  player.SetBody(&runner.Body, &runner.Root.GetTransform());
  // The last two are null when the skin catalogue is empty.
  player.SetModel(&holder.GetTransform(), &runner.Animation, &animator, skin.Model, skin.Drawer);
  player.SetGoalCameraPoint(&goalPoint.GetTransform());
  player.SetAudioSource(&runner.Sound);
  player.SetGoalDanceRotateSpeed(rig.GoalDanceRotateSpeed);
  player.SetKeySteerDelta(rig.KeySteerDelta);
  player.SetKnockBack(rig.KnockBackBrake, rig.StandUpRunTime);
  player.SetGameSettings(assets.Find<game::GameSettings>(game::GameSettings::ASSET_NAME));

  // The cameras: the follow camera behind and above the runner is the main one.
  auto& follow = AddFollowCamera(scene, "FollowCamera", false, rig.FollowCamera, rig.StartPosition, rig, assets);
  auto& bird = AddFollowCamera(scene, "BirdViewCamera", true, rig.BirdViewCamera, rig.StartPosition, rig, assets);
  // Both cameras exist from the start, but only the follow camera is on, so the scene does not
  // begin with two active views.
  bird.CameraDriven()->SetEnabled(false);
  engine::SceneObject& camerasGo = scene.CreateObject("Cameras");
  // The order counts: the follow camera is entry 0 and the bird view is entry 1.
  camerasGo.Add<game::Cameras>().SetCameras_({follow.CameraDriven(), bird.CameraDriven()});
}

// Runs the checks on the runner's content, writes one line to out for each problem and returns
// true when there are none. An empty contentDir checks the resource folders already in use.
bool CheckPlayerContent(const std::string& contentDir, std::ostream& out) {
  std::vector<std::string> problems;
  // The folder's files alone, as the game plays them with --content.
  const auto oldRoots = engine::Resources::Roots();
  if (!contentDir.empty()) engine::Resources::UseContentFolder(contentDir);
  {
    // In this mode mistakes are collected, so one run can report several of them. Parse is called
    // only for that effect and its result is dropped; Problems() must be read after it.
    const auto rig = engine::ContentFile::FromResource(std::string("Tuning/") + game::PlayerRig::TABLE,
                                                       engine::ContentMode::CollectAll);
    game::PlayerRig::Parse(rig.Root());
    for (const auto& p : rig.Problems()) problems.push_back(p.what());
  }
  for (auto& p : game::CharacterSkins::Check()) problems.push_back(p);
  for (auto& p : game::PlayerEffects::Check()) problems.push_back(p);
  // The try stands inside the loop, so a check that throws adds one line and the next still runs:
  // if the ModelData table cannot be read, the sounds and the controller are checked all the same.
  for (void (*check)(std::vector<std::string>&) : {CheckSkinCatalogue, CheckSounds, CheckController}) try {
      check(problems);
    } catch (const std::exception& ex) {
      problems.push_back(ex.what());
    }
  // Must come after the last check, since the checks find their files through these roots.
  engine::Resources::SetRoots(oldRoots);
  for (const std::string& p : problems) out << p << "\n";
  return problems.empty();
}

}  // namespace app
