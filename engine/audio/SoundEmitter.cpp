/*
 * Passes plays to the current mixer at m_Volume * volumeScale, so volume 0.5 at scale 0.5 asks for
 * 0.25.
 */
#include "engine/audio/SoundEmitter.h"

#include "engine/audio/AudioSystem.h"
#include "engine/core/SceneObject.h"

namespace engine {

void SoundEmitter::Play() { PlayOnce(m_Clip, 1.f); }

void SoundEmitter::PlayOnce(const std::shared_ptr<const AudioClip>& clip, float volumeScale) {
  if (!clip || !IsInEffect()) return;
  if (AudioSystem* audio = AudioSystem::Current()) audio->Play(clip, m_Mute ? 0.f : m_Volume * volumeScale, Name());
}

}  // namespace engine
