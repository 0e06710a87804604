#pragma once
// Plays sounds for its object. PlayOnce starts a new voice each call, so
// one-shots overlap freely (the pick-up, correct and wrong sounds of a run);
// Play() starts the source's own clip the same way. With no AudioSystem in the
// engine, or while the source is disabled or its object inactive, nothing plays.
#include <memory>

#include "engine/audio/AudioClip.h"
#include "engine/core/Component.h"

namespace engine {

class SoundEmitter final : public Component {
 public:
  ENGINE_COMPONENT(SoundEmitter)

  const std::shared_ptr<const AudioClip>& Clip() const { return m_Clip; }
  void SetClip(std::shared_ptr<const AudioClip> clip) { m_Clip = std::move(clip); }
  float Volume() const { return m_Volume; }
  void SetVolume(float v) { m_Volume = v < 0.f ? 0.f : v > 1.f ? 1.f : v; }
  bool Mute() const { return m_Mute; }
  void SetMute(bool mute) { m_Mute = mute; }

  void Play();
  void PlayOnce(const std::shared_ptr<const AudioClip>& clip, float volumeScale = 1.f);

 private:
  std::shared_ptr<const AudioClip> m_Clip;
  float m_Volume = 1.f;
  bool m_Mute = false;
};

}  // namespace engine
