/*
 * Loads sound clips on first request and shares them through one map for the whole process, in
 * which failures are remembered as well.
 */
#include "game/data/SoundClips.h"

#include <map>

#include "engine/core/Log.h"
#include "engine/resources/Resources.h"

namespace game {
namespace {
// A static inside a function is built at first use, so callers do not depend on the order of
// static initialisation.
std::map<std::string, std::shared_ptr<const engine::AudioClip>>& Cache() {
  static std::map<std::string, std::shared_ptr<const engine::AudioClip>> cache;
  return cache;
}
}  // namespace

std::shared_ptr<const engine::AudioClip> SoundClips::Get(const std::string& resourceName) {
  auto& cache = Cache();
  if (auto it = cache.find(resourceName); it != cache.end()) return it->second;
  std::shared_ptr<const engine::AudioClip> clip;
  if (auto path = Resolve(resourceName)) {
    try {
      clip = engine::AudioClip::Load(*path);
    } catch (const std::exception& e) {
      engine::Log::Warning(std::string("Sound \"") + resourceName + "\": " + e.what());
    }
  } else {
    engine::Log::Warning("Sound \"" + resourceName + "\" is missing");
  }
  // A null clip is stored too, so a later Get neither tries the file again nor repeats the warning
  // until Clear.
  cache[resourceName] = clip;
  return clip;
}

std::optional<std::string> SoundClips::Resolve(const std::string& resourceName) {
  return engine::Resources::Resolve(resourceName, {".ogg", ".wav"});
}

void SoundClips::Preload(const SoundTable& table) {
  for (const SoundParam& sound : table.SoundParamList()) Get(sound.AudioClip());
}

// Clips that callers still hold stay alive through their shared pointers.
void SoundClips::Clear() { Cache().clear(); }

}  // namespace game
