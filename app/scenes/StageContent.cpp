/*
 * Prepares the stage's part of the run before its scene loads, and checks the same tuning from the
 * command line. Registration goes in a fixed order: layers and physics pairs, shared assets, the
 * look built from the four tuning tables, then the object templates, which take their measures
 * from that look. The manager scene later picks up the progress data registered here. The check
 * reads the tables through the same ReadStageTuning, but from a chosen folder, and gathers
 * problems without building a look.
 */
#include "app/scenes/StageContent.h"

#include <string>
#include <vector>

#include "app/scenes/Authoring.h"
#include "app/scenes/BuildingContent.h"
#include "app/scenes/CorridorContent.h"
#include "app/scenes/DiamondContent.h"
#include "app/scenes/GateContent.h"
#include "app/scenes/StageLook.h"
#include "engine/core/Engine.h"
#include "engine/core/Layers.h"
#include "engine/core/ObjectTemplate.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/resources/ApplicationPaths.h"
#include "engine/resources/ContentReader.h"
#include "game/data/DiamondGroupTable.h"
#include "game/data/DiamondPatternData.h"
#include "game/data/GameProgressData.h"
#include "game/data/ModelData.h"
#include "game/data/PlayerData.h"
#include "game/data/SaveDataManager.h"
#include "game/data/SoundTable.h"
#include "game/data/TuningLoader.h"
#include "game/walls/BreakableSurface.h"

namespace app {

// Uses the engine's physics world if there is one and adds it otherwise, so this can run before or
// after other code that needs physics.
void DefineStageLayers(engine::Engine& e) {
  engine::Layers::Define(STAGE_WALL_PART_LAYER, "WallPart");
  engine::Layers::Define(STAGE_BUILDING_LAYER, "Building");
  engine::Layers::Define(STAGE_HIGH_VIEW_LAYER, "HighView");
  engine::PhysicsWorld* world = e.GetSystem<engine::PhysicsWorld>();
  if (!world) world = &e.AddSystem<engine::PhysicsWorld>();
  // Shards fall onto the floor and bounce off walls and the runner, but not
  // off each other (a burst of them would jam); buildings are scenery only.
  world->SetLayersPassThrough(STAGE_WALL_PART_LAYER, STAGE_WALL_PART_LAYER);
  // Covers layers 0 to 31, the two scenery layers included: layer 9 is paired with 8 (shards),
  // with 10 and with itself, so neither shards nor other buildings collide with it.
  for (int32_t layer = 0; layer < 32; ++layer) {
    world->SetLayersPassThrough(STAGE_BUILDING_LAYER, layer);
    world->SetLayersPassThrough(STAGE_HIGH_VIEW_LAYER, layer);
  }
}

// Look() throws before the look is made, so the test comes first and gives 0 instead.
float StageLowViewHeight() { return HasStageLook() ? Look().Tuning.BuildingFrontLowViewHeight : 0.f; }

void RegisterStageContent(engine::Engine& e) {
  DefineStageLayers(e);
  engine::Assets& assets = e.SharedAssets();
  assets.FindOrAdd<game::GameProgressData>(game::GameProgressData::ASSET_NAME);
  assets.FindOrAdd<game::PlayerData>(game::PlayerData::ASSET_NAME);
  assets.FindOrAdd<game::ModelData>(game::ModelData::ASSET_NAME);
  assets.FindOrAdd<game::SoundTable>(game::SoundTable::ASSET_NAME);
  assets.FindOrAdd<game::DiamondPatternData>(game::DiamondPatternData::ASSET_NAME);

  using game::TuningLoader;
  // The arguments follow the order of STAGE_TUNING_TABLES: layout, gate, scenery, effects. This
  // has to come before the template calls below, because Look() throws std::logic_error until the
  // look is stored.
  MakeStageLook(ReadStageTuning(
      TuningLoader::ReadTable(STAGE_TUNING_TABLES[0]), TuningLoader::ReadTable(STAGE_TUNING_TABLES[1]),
      TuningLoader::ReadTable(STAGE_TUNING_TABLES[2]), TuningLoader::ReadTable(STAGE_TUNING_TABLES[3])));
  engine::ObjectTemplate& breakFx = WallParticleTemplate(e, "WallBreakParticle", Look().Tuning.Break);
  engine::ObjectTemplate& hitFx = WallParticleTemplate(e, "WallHitParticle", Look().Tuning.Hit);
  // The gate template takes both particle templates by reference, so they are made first.
  BuildGateTemplate(e, breakFx, hitFx, game::BreakableWallTuning::Load());
  BuildFloorTemplate(e);
  const engine::ContentFile groups = TuningLoader::ReadTable(game::DiamondGroupTable::TABLE);
  BuildDiamondTemplates(e, game::DiamondGroupTable::Read(groups.Root()));
  BuildBuildingTemplates(e);
}

void BuildStageManagers(engine::Scene& scene) {
  engine::Engine& e = engine::Engine::Get();
  engine::SceneObject& go = scene.CreateObject("SaveData");
  auto& save = go.Add<game::SaveDataManager>();
  save.SetIsDontDestory(true);
  // Finds the object that RegisterStageContent added under the same name, so registration must
  // have run before the manager scene is built.
  save.SetGameProgressData(e.SharedAssets().Find<game::GameProgressData>(game::GameProgressData::ASSET_NAME));
}

bool CheckStageContent(const std::string& contentDir, std::ostream& out) {
  const std::string dir = contentDir.empty() ? engine::ApplicationPaths::ContentDir() : contentDir;
  // Each file is read on its own: one broken file does not hide the others' problems.
  std::vector<engine::ContentFile> files;
  for (const char* table : STAGE_TUNING_TABLES)
    files.push_back(engine::ContentFile::FromFolder(dir, std::string("Tuning/") + table + ".json",
                                                    engine::ContentMode::CollectAll));
  // The returned tuning is dropped; the call is made for the problems it leaves in the four files,
  // printed below.
  ReadStageTuning(files[0], files[1], files[2], files[3]);
  bool ok = true;
  for (const engine::ContentFile& file : files)
    for (const auto& p : file.Problems()) {
      out << p.what() << "\n";
      ok = false;
    }
  // The wall check stands left of && so that it runs, and prints its problems, even when ok is
  // already false.
  return game::CheckBreakableWallTuning(dir, out) && ok;
}

}  // namespace app
