/*
 * Hands one-shot requests to the current mixer; a muted one still goes there at volume 0, so it is
 * recorded but gets no voice.
 */
#include "engine/audio/AudioSource.h"

#include "engine/audio/AudioSystem.h"
#include "engine/core/SceneObject.h"

namespace engine {

void AudioSource::Play() { PlayOnce(m_Clip, 1.f); }

void AudioSource::PlayOnce(const std::shared_ptr<const AudioClip>& clip, float volumeScale) {
  if (!clip || !IsInEffect()) return;
  if (AudioSystem* audio = AudioSystem::Current()) audio->Play(clip, m_Mute ? 0.f : m_Volume * volumeScale, Name());
}

}  // namespace engine
