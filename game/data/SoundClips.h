#pragma once
// Sound clips by resource name ("Sounds/correct" → Sounds/correct.ogg, else
// Sounds/correct.wav, in the first resource root holding it; the build
// synthesises the sounds and writes them, compressed, into the generated
// content folder). Each clip is read once and kept for the run.
// A missing or unreadable clip logs one warning and reads as nothing, so a
// silent build still plays.
#include <memory>
#include <optional>
#include <string>

#include "engine/audio/AudioClip.h"
#include "game/data/SoundTable.h"

namespace game {

class SoundClips {
 public:
  static std::shared_ptr<const engine::AudioClip> Get(const std::string& resourceName);
  // The file a resource name reads, or nothing when there is none.
  static std::optional<std::string> Resolve(const std::string& resourceName);
  // Reads every clip the table names now (at start-up), so the first correct
  // hit or goal of a run does not read and decode a file in its frame.
  static void Preload(const SoundTable& table);
  static void Clear();
};

}  // namespace game
