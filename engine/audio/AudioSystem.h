#pragma once
// The sound mixer, an EngineSystem: add it with Engine::AddSystem<AudioSystem>().
// With Backend::Auto it opens an SDL2 audio device (stereo float at 44.1 kHz)
// and mixes every playing voice on SDL's audio thread; when SDL has no device
// (no sound card, SDL_AUDIODRIVER=dummy aside) it logs one line and goes on
// silently. Backend::Silent never touches SDL. Either way every play is
// recorded, so tests can check what the game asked to hear.
//
// Voices overlap freely; a voice ends when its clip ends. Sounds are heard only
// while an enabled Hearing is on an active object (the main camera's).
// A loop (StartLoop) plays its clip over and over from the start until it is
// stopped, at a volume that can change while it plays (music, its layers);
// it is recorded once, when it starts, and plays whether or not a Hearing is
// there.
#include <cstdint>
#include <deque>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/core/Engine.h"

namespace engine {

struct PlayedSound {
  std::string Clip;
  std::string Source;  // name of the playing object
  float Volume = 1.f;
  int64_t Frame = 0;   // Time::FrameNumber() when asked
  bool Heard = false;  // a listener was present
};

class AudioSystem final : public EngineSystem {
 public:
  enum class Backend : int32_t { Auto, Silent };
  explicit AudioSystem(Backend backend = Backend::Auto);
  ~AudioSystem() override;
  AudioSystem(const AudioSystem&) = delete;
  AudioSystem& operator=(const AudioSystem&) = delete;

  // The running engine's mixer, or null.
  static AudioSystem* Current();

  bool HasDevice() const { return m_Device != 0; }
  void Play(std::shared_ptr<const AudioClip> clip, float volume, const std::string& source);
  // The most recent requests (at most PLAYED_KEPT), oldest first.
  const std::deque<PlayedSound>& Played() const { return m_Played; }
  void ClearPlayed() { m_Played.clear(); }
  int32_t ActiveVoiceCount() const;

  // A looping voice of clip at volume; returns its id (above 0), or 0 for no clip.
  int32_t StartLoop(std::shared_ptr<const AudioClip> clip, float volume, const std::string& source);
  void SetLoopVolume(int32_t id, float volume);
  void StopLoop(int32_t id);
  // The loop's volume, or -1 when no loop of that id plays.
  float LoopVolume(int32_t id) const;

  // Mixes frames of stereo float into out (the device callback; tests call it
  // directly to hear what would come out).
  void Mix(float* out, int32_t frames);
  int32_t OutputRate() const { return m_OutputRate; }

  // Without a device nobody pulls the mix: voices are played out in real
  // time here, so a long silent run does not keep every clip it ever played.
  void AfterLatePass() override;

  static constexpr size_t PLAYED_KEPT = 256;

 private:
  struct Voice {
    std::shared_ptr<const AudioClip> clip;
    double Position = 0.0;  // in clip frames
    float gain = 1.f;
    int32_t LoopId = 0;  // above 0: a loop, which wraps instead of ending
  };
  void Record(const AudioClip& clip, float volume, const std::string& source, bool heard);
  static void Callback(void* self, uint8_t* stream, int len);

  uint32_t m_Device = 0;
  int32_t m_OutputRate = 44100;
  bool m_SdlInitialised = false;
  mutable std::mutex m_Mutex;
  std::vector<Voice> m_Voices;
  std::deque<PlayedSound> m_Played;
  int32_t m_NextLoopId = 1;
};

}  // namespace engine
