#pragma once
// One entry of SoundTable: which clip plays for which sound event. The clip is
// named by its resource path (for example "Sounds/correct").
#include <string>

#include "game/data/SoundType.h"

namespace game {

class SoundParam {
 public:
  game::SoundType SoundType() const { return m_SoundType; }
  void SetSoundType(game::SoundType v) { m_SoundType = v; }
  const std::string& AudioClip() const { return m_AudioClip; }
  void SetAudioClip(std::string v) { m_AudioClip = std::move(v); }

 private:
  game::SoundType m_SoundType = game::SoundType::Correct;
  std::string m_AudioClip;
};

}  // namespace game
