#pragma once
// The sound and vibration around a run (content/Tuning/RunSounds.json: the
// cue clips, the music's two layers, levels and fades, the two vibration
// pulses; every key required, a problem is a line in Problems) and the object
// in the game's canvas that plays them.
#include <array>
#include <ostream>
#include <set>
#include <string>
#include <vector>

#include "engine/resources/ContentReader.h"
#include "game/ui/RunSounds.h"
#include "game/ui/RunVibration.h"

namespace engine {
class SceneObject;
}  // namespace engine

namespace app {

class UiBuilder;

struct RunSoundsTuning {
  std::array<std::string, game::RunSounds::CUE_COUNT> Cues;
  std::string MusicBase, MusicDrive;
  game::RunSounds::Music Music;
  game::RunVibration::Pulse Wrong{1.f, 150}, Correct{0.35f, 40};
  std::vector<std::string> Problems;
};

RunSoundsTuning ParseRunSounds(const engine::ContentFile& file);
// The sound clips sounds.json describes, by resource name ("Sounds/<Name>");
// its problems go to out and clear ok.
std::set<std::string> DescribedSounds(const std::string& contentDir, std::ostream& out, bool& ok);
// "RunSounds" under canvas: the emitter, the cues and music, the vibration.
void BuildRunSounds(UiBuilder& b, const RunSoundsTuning& tuning, engine::SceneObject& canvas);

}  // namespace app
