/*
 * Keeps a list of playing voices and sums them into stereo float output. Game code adds and
 * changes voices, while Mix advances them on SDL's audio thread, so m_Voices is used under
 * m_Mutex. m_Played and m_NextLoopId's callers differ: the play record has no lock and must stay
 * off the audio thread. With a device, Callback drives Mix; without one, AfterLatePass moves the
 * voices on by elapsed time instead.
 */
#include "engine/audio/AudioSystem.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "engine/audio/Hearing.h"
#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"

#if QR_HAVE_SDL_AUDIO
#include <SDL.h>
#endif

namespace engine {

AudioSystem::AudioSystem(Backend backend) {
#if QR_HAVE_SDL_AUDIO
  if (backend == Backend::Auto) {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
      Log::Info(std::string("Audio: no audio driver (") + SDL_GetError() + "), sounds stay silent");
      return;
    }
    m_SdlInitialised = true;
    SDL_AudioSpec want{}, have{};
    want.freq = 44100;
    want.format = AUDIO_F32SYS;
    want.channels = 2;
    want.samples = 1024;
    want.callback = &AudioSystem::Callback;
    want.userdata = this;
    // Only the rate may differ from the request; SDL converts the rest, so Mix can count on stereo
    // float.
    m_Device = SDL_OpenAudioDevice(nullptr, 0, &want, &have, SDL_AUDIO_ALLOW_FREQUENCY_CHANGE);
    if (m_Device == 0) {
      Log::Info(std::string("Audio: no audio device (") + SDL_GetError() + "), sounds stay silent");
      return;
    }
    // Stored while the device is still paused, because Mix reads the rate as soon as callbacks
    // begin.
    m_OutputRate = have.freq;
    SDL_PauseAudioDevice(m_Device, 0);
  }
#else
  (void)backend;
#endif
}

AudioSystem::~AudioSystem() {
#if QR_HAVE_SDL_AUDIO
  // Closing the device ends the callbacks before the mutex and voices they use are destroyed.
  if (m_Device) SDL_CloseAudioDevice(m_Device);
  if (m_SdlInitialised) SDL_QuitSubSystem(SDL_INIT_AUDIO);
#endif
}

AudioSystem* AudioSystem::Current() {
  Engine* e = Engine::Current();
  return e ? e->GetSystem<AudioSystem>() : nullptr;
}

void AudioSystem::Record(const AudioClip& clip, float volume, const std::string& source, bool heard) {
  PlayedSound rec;
  rec.Clip = clip.Name();
  rec.Source = source;
  rec.Volume = volume;
  rec.Frame = Time::FrameNumber();
  rec.Heard = heard;
  m_Played.push_back(rec);
  if (m_Played.size() > PLAYED_KEPT) m_Played.pop_front();
}

void AudioSystem::Play(std::shared_ptr<const AudioClip> clip, float volume, const std::string& source) {
  if (!clip) return;
  Engine* e = Engine::Current();
  const bool heard = e && e->Scenes().FindLive<Hearing>() != nullptr;
  // Recorded before the early return, so unheard and zero-volume requests show up in Played too.
  Record(*clip, volume, source, heard);
  if (!heard || volume <= 0.f) return;
  std::lock_guard<std::mutex> lock(m_Mutex);
  m_Voices.push_back({std::move(clip), 0.0, volume});
}

int32_t AudioSystem::StartLoop(std::shared_ptr<const AudioClip> clip, float volume, const std::string& source) {
  // An empty clip must not loop: the wrap in Mix would subtract 0 for ever.
  if (!clip || clip->FrameCount() <= 0) return 0;
  Record(*clip, volume, source, true);
  std::lock_guard<std::mutex> lock(m_Mutex);
  const int32_t id = m_NextLoopId++;
  // Unlike Play, this keeps a voice at volume 0, so that SetLoopVolume can raise it later.
  m_Voices.push_back({std::move(clip), 0.0, std::max(volume, 0.f), id});
  return id;
}

void AudioSystem::SetLoopVolume(int32_t id, float volume) {
  std::lock_guard<std::mutex> lock(m_Mutex);
  for (Voice& v : m_Voices)
    if (id > 0 && v.LoopId == id) v.gain = std::max(volume, 0.f);
}

void AudioSystem::StopLoop(int32_t id) {
  std::lock_guard<std::mutex> lock(m_Mutex);
  // One-shots carry LoopId 0, so without the id > 0 test, stopping the 0 of a failed StartLoop
  // would erase them all.
  std::erase_if(m_Voices, [id](const Voice& v) { return id > 0 && v.LoopId == id; });
}

float AudioSystem::LoopVolume(int32_t id) const {
  std::lock_guard<std::mutex> lock(m_Mutex);
  for (const Voice& v : m_Voices)
    if (id > 0 && v.LoopId == id) return v.gain;
  return -1.f;
}

int32_t AudioSystem::ActiveVoiceCount() const {
  std::lock_guard<std::mutex> lock(m_Mutex);
  return static_cast<int32_t>(m_Voices.size());
}

void AudioSystem::Mix(float* out, int32_t frames) {
  std::fill(out, out + 2 * static_cast<size_t>(frames), 0.f);
  std::lock_guard<std::mutex> lock(m_Mutex);
  for (Voice& v : m_Voices) {
    const AudioClip& c = *v.clip;
    const auto& s = c.Samples();
    const int64_t n = c.FrameCount();
    const int32_t ch = c.Channels();
    // Clip frames per output frame: a 22050 Hz clip at 44100 Hz output moves by 0.5.
    const double step = static_cast<double>(c.SampleRate()) / m_OutputRate;
    for (int32_t f = 0; f < frames && (v.LoopId > 0 || v.Position < static_cast<double>(n)); ++f, v.Position += step) {
      // Subtracting keeps the fraction, so 100.5 in a 100-frame clip becomes 0.5. A very short
      // clip may need several turns.
      if (v.LoopId > 0)
        while (v.Position >= static_cast<double>(n)) v.Position -= static_cast<double>(n);
      int64_t i = static_cast<int64_t>(v.Position);
      float frac = static_cast<float>(v.Position - static_cast<double>(i));
      // Stops at the last frame, so blending does not read past the samples.
      int64_t j = std::min(i + 1, n - 1);
      auto at = [&](int64_t frame, int32_t chan) {
        // A mono clip feeds both outputs from its one channel; channels beyond the second are not
        // used.
        return s[static_cast<size_t>(frame * ch + std::min(chan, ch - 1))];
      };
      // Blends linearly between neighbouring frames: 0.2 and 0.6 at frac 0.5 give 0.4 before gain.
      for (int32_t o = 0; o < 2; ++o) out[2 * f + o] += v.gain * (at(i, o) + (at(j, o) - at(i, o)) * frac);
    }
  }
  std::erase_if(m_Voices, [](const Voice& v) {
    return v.LoopId == 0 && v.Position >= static_cast<double>(v.clip->FrameCount());
  });
  // Overlapping voices can add up beyond full scale: 0.8 + 0.8 is cut to 1.
  for (int32_t k = 0; k < 2 * frames; ++k) out[k] = std::clamp(out[k], -1.f, 1.f);
}

void AudioSystem::AfterLatePass() {
  // With a device, Mix already advances the voices; doing it here too would run them at double
  // speed.
  if (m_Device != 0) return;
  const double seconds = Time::RealDelta();
  std::lock_guard<std::mutex> lock(m_Mutex);
  std::erase_if(m_Voices, [seconds](Voice& v) {
    v.Position += seconds * static_cast<double>(v.clip->SampleRate());
    // The remainder is below the frame count, so a loop is not erased by the test that follows.
    if (v.LoopId > 0) v.Position = std::fmod(v.Position, static_cast<double>(v.clip->FrameCount()));
    return v.Position >= static_cast<double>(v.clip->FrameCount());
  });
}

void AudioSystem::Callback(void* self, uint8_t* stream, int len) {
  // len is in bytes and a stereo float frame takes 8, so 8192 bytes are 1024 frames.
  static_cast<AudioSystem*>(self)->Mix(reinterpret_cast<float*>(stream), len / static_cast<int>(2 * sizeof(float)));
}

}  // namespace engine
