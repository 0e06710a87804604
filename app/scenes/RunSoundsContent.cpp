/*
 * Turns the run's sound tuning into a playing object in the canvas. ParseRunSounds reads clip
 * names, music levels and vibration pulses into a plain struct, and BuildRunSounds later resolves
 * those names to clips and hands everything to the sound and vibration components. DescribedSounds
 * serves the content check, which compares the names in the tuning with the clips that sounds.json
 * describes.
 */
#include "app/scenes/RunSoundsContent.h"

#include "app/scenes/UiBuilder.h"
#include "app/scenes/UiLayoutTable.h"
#include "engine/audio/SoundEmitter.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "game/data/GameSettings.h"
#include "game/data/SoundClips.h"
#include "game/frame/PlayerEvents.h"
#include "game/frame/StageEvents.h"

namespace app {

RunSoundsTuning ParseRunSounds(const engine::ContentFile& file) {
  RunSoundsTuning s;
  const LayoutReader r{file};
  const engine::ContentNode j = file.Root().AsObject();
  if (!j.IsEmpty()) {
    // Each cue's key is the name RunSounds gives it, so a cue added there is expected in the file
    // without a change here.
    if (const engine::ContentNode cues = j.Object("Cues"); !cues.IsEmpty())
      for (int32_t i = 0; i < game::RunSounds::CUE_COUNT; ++i)
        r.Name(cues, game::RunSounds::CueName(game::RunSounds::Cue(i)), s.Cues[size_t(i)]);
    r.Name(j, "MusicBase", s.MusicBase);
    r.Name(j, "MusicDrive", s.MusicDrive);
    r.Number(j, "MusicVolume", s.Music.Volume, 0.f, 1.f);
    r.Number(j, "DriveFullRise", s.Music.DriveFullRise, 0.01f, 10.f);
    r.Number(j, "DuckVolume", s.Music.DuckVolume, 0.f, 1.f);
    r.Number(j, "DuckSeconds", s.Music.DuckSeconds, 0.f, 30.f);
    r.Number(j, "FadeSeconds", s.Music.FadeSeconds, 0.f, 10.f);
    // The pairs hold pointers into s, so the reads below write straight into its two pulses.
    for (auto [key, pulse] : {std::pair{"VibrateWrong", &s.Wrong}, std::pair{"VibrateCorrect", &s.Correct}})
      if (const engine::ContentNode v = j.Object(key); !v.IsEmpty()) {
        r.Number(v, "Strength", pulse->Strength, 0.f, 1.f);
        r.Integer(v, "Milliseconds", pulse->Milliseconds, 0, 2000);
      }
  }
  // Copied last, once every read has had the chance to add its problem to the file; an empty root
  // still gets its problems reported.
  for (const auto& p : file.Problems()) s.Problems.push_back(p.what());
  return s;
}

std::set<std::string> DescribedSounds(const std::string& contentDir, std::ostream& out, bool& ok) {
  const auto file = engine::ContentFile::FromFolder(contentDir, "Sounds/sounds.json", engine::ContentMode::CollectAll);
  std::set<std::string> names;
  for (const engine::ContentNode& sound : file.Root().AsObject().List("Sounds", 10000))
    names.insert("Sounds/" + sound.AsObject().Text("Name", 256));
  for (const auto& p : file.Problems()) out << p.what() << "\n";
  // ok is only ever cleared, so a failure the caller found earlier survives a good sounds.json.
  if (!file.Problems().empty()) ok = false;
  return names;
}

void BuildRunSounds(UiBuilder& b, const RunSoundsTuning& tuning, engine::SceneObject& canvas) {
  engine::SceneObject& go = b.Scene().CreateObject("RunSounds", &canvas);
  auto& emitter = go.Add<engine::SoundEmitter>();
  auto* settings = b.Asset<game::GameSettings>(game::GameSettings::ASSET_NAME);
  auto& sounds = go.Add<game::RunSounds>();
  sounds.SetGameSettings(settings);
  sounds.SetPlayerEvents(b.Asset<game::PlayerEvents>("PlayerEvents"));
  sounds.SetStageEvents(b.Asset<game::StageEvents>("StageEvents"));
  sounds.SetEmitter(&emitter);
  // A cue without a name is skipped and stays without a clip, so no clip is looked up under an
  // empty name.
  for (int32_t i = 0; i < game::RunSounds::CUE_COUNT; ++i)
    if (!tuning.Cues[size_t(i)].empty())
      sounds.SetClip(game::RunSounds::Cue(i), game::SoundClips::Get(tuning.Cues[size_t(i)]));
  // A copy, since the tuning is const and is used again on the next build: the levels come from it
  // and the clips are filled in here.
  game::RunSounds::Music music = tuning.Music;
  if (!tuning.MusicBase.empty()) music.Base = game::SoundClips::Get(tuning.MusicBase);
  if (!tuning.MusicDrive.empty()) music.Drive = game::SoundClips::Get(tuning.MusicDrive);
  sounds.SetMusic(music);
  auto& vibration = go.Add<game::RunVibration>();
  vibration.SetGameSettings(settings);
  vibration.SetPlayerEvents(b.Asset<game::PlayerEvents>("PlayerEvents"));
  vibration.SetPulses(tuning.Wrong, tuning.Correct);
}

}  // namespace app
