/*
 * Reads the run interface's tuning at start-up, builds the screens from it for a scene, and checks
 * the same files in a content folder. RegisterRunUiContent fills one static state that
 * WearChosenOutfit and BuildRunUiOver read later, so it has to run before them. It also installs
 * the callbacks through which the interface reaches the runner, the gates and the goal. Start-up
 * logs each problem and carries on with the values it has, while CheckRunUiContent parses its own
 * copies, leaves the shared state alone and returns false on a problem.
 */
#include "app/scenes/RunUiContent.h"

#include <algorithm>
#include <map>
#include <set>
#include <vector>

#include "app/scenes/RunSoundsContent.h"
#include "app/scenes/UiScreens.h"
#include "engine/core/Engine.h"
#include "engine/core/FileText.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/resources/ContentReader.h"
#include "game/data/GameSettings.h"
#include "game/data/InterfaceWords.h"
#include "game/data/ModelData.h"
#include "game/data/SoundClips.h"
#include "game/data/StageRecords.h"
#include "game/player/CharacterSkins.h"
#include "game/player/Player.h"
#include "game/stage/Goal.h"
#include "game/stage/Quiz.h"
#include "game/stage/QuizGenerator.h"
#include "game/ui/RunSounds.h"
#include "game/ui/RunTally.h"
#include "game/ui/Wardrobe.h"

namespace app {
namespace {

// What RegisterRunUiContent read; the run's screens are built from it.
struct RunUiState {
  RunUiLayout Layout;
  RunSoundsTuning Sounds;
};
// Created on first use and kept for the whole program, so references into it, such as the layout
// the builders take, stay valid between scenes.
RunUiState& State() {
  static RunUiState s;
  return s;
}

}  // namespace

void RegisterRunUiContent(engine::Engine& e) {
  RunUiState& state = State();
  state = RunUiState{};
  state.Layout =
      ParseRunUiLayout(engine::ContentFile::FromResource(RUN_UI_LAYOUT_TABLE, engine::ContentMode::CollectAll));
  for (const std::string& p : state.Layout.Problems) engine::Log::Error(p);
  for (const std::string& line : MissingWords(state.Layout, &game::InterfaceWords::HasEnglish))
    engine::Log::Error(line);
  state.Sounds = ParseRunSounds(engine::ContentFile::FromResource(RUN_SOUNDS_TABLE, engine::ContentMode::CollectAll));
  for (const std::string& p : state.Sounds.Problems) engine::Log::Error(p);
  // Read now, so the first shatter or the music does not read a file in its frame.
  for (const std::string& cue : state.Sounds.Cues)
    if (!cue.empty()) game::SoundClips::Get(cue);
  for (const std::string& music : {state.Sounds.MusicBase, state.Sounds.MusicDrive})
    if (!music.empty()) game::SoundClips::Get(music);
  // Nothing is captured: the engine, the player and the models are looked up at each call, so the
  // callback outlives any one player. With no player, no models or a skin index past the list, the
  // outfit is left unworn.
  game::Wardrobe::Wear = [](const game::Outfit& outfit) {
    engine::Engine* engine = engine::Engine::Current();
    game::Player* player = game::Player::Instance();
    const auto* models = engine ? engine->SharedAssets().Find<game::ModelData>(game::ModelData::ASSET_NAME) : nullptr;
    if (!player || !models || outfit.Skin >= int32_t(models->CharacterModels().size())) return;
    const game::CharacterModel& skin = models->CharacterModels()[size_t(outfit.Skin)];
    if (const engine::ObjectTemplate* model = skin.Model().Get())
      player->ChangeSkin(*model, game::CharacterSkins::Avatar(skin.Avatar()), skin.DeleteItems());
    // Outfit.Color is an index into this skin's own materials, so it can be checked only once the
    // skin is known; an index past the end leaves the colour as it is.
    if (outfit.Color < int32_t(skin.Materials().size()))
      if (auto material = game::CharacterSkins::MaterialNamed(skin.Materials()[size_t(outfit.Color)]))
        player->ChangeColor(material);
  };
  // With no player the rate is 1.
  game::RunSounds::SpeedRateSource = [] {
    const game::Player* player = game::Player::Instance();
    return player ? player->AccelerationRate() : 1.f;
  };
  ReadInterfacePictures(RUN_UI_PICTURES);
  // The run's tally reads the stage from the running scene.
  game::RunTally::RunnerZSource = [] {
    const game::Player* player = game::Player::Instance();
    return player && player->Transform() ? player->Transform()->Position().z : 0.f;
  };
  // Takes a fresh snapshot of the stage at each call. The start is wherever the runner stands at
  // that moment, so calling it in mid-run would give a later start. Without a goal in the scene
  // GoalZ keeps its default.
  game::RunTally::TrackSource = [] {
    game::StageTrack track;
    track.StartZ = game::RunTally::RunnerZSource();
    if (const game::QuizGenerator* quiz = game::QuizGenerator::Instance())
      for (const game::Quiz* gate : quiz->Gates()) track.GateZ.push_back(gate->GetTransform().Position().z);
    // Puts the gates in the order of their z, whatever order the generator holds them in: 40, 20,
    // 60 becomes 20, 40, 60.
    std::sort(track.GateZ.begin(), track.GateZ.end());
    if (engine::Engine* engine = engine::Engine::Current())
      if (const game::Goal* goal = engine->Scenes().FindLive<game::Goal>())
        track.GoalZ = goal->GetTransform().Position().z;
    return track;
  };
  auto& assets = e.SharedAssets();
  auto* settings = assets.Find<game::GameSettings>(game::GameSettings::ASSET_NAME);
  // An asset that is already registered is reused, so pointers to it stay good; it is added only
  // when absent. The records below follow the same pattern.
  if (!settings) settings = &assets.Add<game::GameSettings>(game::GameSettings::ASSET_NAME);
  settings->SetSensitivityScales(state.Layout.SensitivityScales);
  settings->Load();
  auto* records = assets.Find<game::StageRecords>(game::StageRecords::ASSET_NAME);
  if (!records) records = &assets.Add<game::StageRecords>(game::StageRecords::ASSET_NAME);
  records->Load();
}

// Does nothing without the settings, the models or at least one outfit. The colour counts are
// gathered only to log outfits that the models do not have.
void WearChosenOutfit(engine::Engine& e) {
  const auto& outfits = State().Layout.Outfits;
  auto* settings = e.SharedAssets().Find<game::GameSettings>(game::GameSettings::ASSET_NAME);
  auto* models = e.SharedAssets().Find<game::ModelData>(game::ModelData::ASSET_NAME);
  if (!settings || !models || outfits.empty()) return;
  std::vector<size_t> colours;
  for (const game::CharacterModel& m : models->CharacterModels()) colours.push_back(m.Materials().size());
  for (const std::string& line : OutfitsNotInModels(State().Layout, colours)) engine::Log::Error(line);
  // The saved Skin is an index into the layout's outfits, not into the models' skins. A negative
  // value turns huge as size_t, so it falls back to outfit 0 just as an index past the end does;
  // the layout's parser requires that first outfit to be free.
  const size_t chosen = size_t(settings->Skin()) < outfits.size() ? size_t(settings->Skin()) : 0;
  game::Wardrobe::Choose(*models, outfits[chosen]);
}

void BuildRunUiOver(engine::Scene& scene, engine::SceneObject& canvas, engine::Assets& assets) {
  const RunUiLayout& l = State().Layout;
  UiBuilder b(scene, l, assets);
  // The bar comes first because the result is built from its tally. The order of these calls is
  // also the order in which the screens are added to the canvas.
  game::RunTally& tally = BuildProgressBar(b, l, canvas);
  BuildResult(b, l, canvas, tally);
  BuildHint(b, l, canvas);
  BuildWardrobe(b, l, canvas);
  BuildPause(b, l, canvas);
  BuildRunSounds(b, State().Sounds, canvas);
}

bool CheckRunUiContent(const std::string& contentDir, std::ostream& out) {
  const RunUiLayout layout = ParseRunUiLayout(engine::ContentFile::FromFolder(
      contentDir, std::string(RUN_UI_LAYOUT_TABLE) + ".json", engine::ContentMode::CollectAll));
  for (const std::string& p : layout.Problems) out << p << "\n";
  bool ok = layout.Problems.empty();
  // The call stands before "&& ok" so that it runs, and prints its problems, even after an earlier
  // failure.
  ok = CheckPicturesListed(contentDir, RUN_UI_PICTURES, out) && ok;
  // Every outfit is a skin of ModelData in one of that skin's colours.
  const auto models =
      engine::ContentFile::FromFolder(contentDir, "Tuning/ModelData.json", engine::ContentMode::CollectAll);
  std::vector<size_t> colours;
  for (const engine::ContentNode& m : models.Root().AsObject().List("m_CharacterModels", 1000))
    colours.push_back(m.AsObject().List("m_Materials", 1000).size());
  for (const auto& p : models.Problems()) out << p.what() << "\n";
  // The outfits are compared only when ModelData was read without problems, since incomplete
  // colour counts would blame outfits that are right.
  if (models.Problems().empty())
    for (const std::string& line : OutfitsNotInModels(layout, colours)) {
      out << line << "\n";
      ok = false;
    }
  else
    ok = false;
  // The sound tuning, and every clip it names described in sounds.json.
  const RunSoundsTuning sounds = ParseRunSounds(engine::ContentFile::FromFolder(
      contentDir, std::string(RUN_SOUNDS_TABLE) + ".json", engine::ContentMode::CollectAll));
  for (const std::string& p : sounds.Problems) out << p << "\n";
  ok = sounds.Problems.empty() && ok;
  // Clears ok itself when sounds.json has problems.
  const std::set<std::string> described = DescribedSounds(contentDir, out, ok);
  std::vector<std::string> named(sounds.Cues.begin(), sounds.Cues.end());
  named.push_back(sounds.MusicBase);
  named.push_back(sounds.MusicDrive);
  for (const std::string& clip : named)
    if (!clip.empty() && !described.count(clip)) {
      out << RUN_SOUNDS_TABLE << ".json: -: the sound \"" << clip << "\" is not described in Sounds/sounds.json\n";
      ok = false;
    }
  // Every word it shows is in the English table.
  std::map<std::string, std::string> english;
  // If the English file cannot be read the table stays empty, so each word is then reported as
  // missing and the check fails.
  if (const auto words =
          engine::FileText::Read(contentDir + "/Strings/" + game::InterfaceWords::FALLBACK_LANGUAGE + ".json");
      words.Text) {
    std::vector<game::InterfaceWords::Problem> ignored;  // the words' own check reports them
    english = game::InterfaceWords::ParseTable(*words.Text, ignored);
  }
  for (const std::string& line :
       MissingWords(layout, [&](const std::string& key) { return english.count(key) != 0; })) {
    out << line << "\n";
    ok = false;
  }
  return ok;
}

}  // namespace app
