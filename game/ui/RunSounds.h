#pragma once
// The sound around a run, beside the answer sounds the runner plays itself:
// effects for the shatter of a correct panel, the thud of a wrong one, the
// parkour whoosh, the stand-up, a button press and the goal, and the music.
// Every effect played writes {"event":"Sound","name":<cue>} to the event log;
// with sound effects off in the settings nothing plays and nothing is logged.
//
// The music is two loops of the same length started together: the base plays
// at MusicVolume, the drive layer joins in as the runner's speed rate rises
// (silent at the rate of 1, full DriveFullRise above it). Both duck to
// DuckVolume of their level while the clear jingle plays (DuckSeconds from the
// goal) and fade to silence when music is off. Volumes move towards their
// target over FadeSeconds of real time, so a pause does not freeze them.
#include <array>
#include <functional>
#include <memory>
#include <string>

#include "engine/audio/AudioClip.h"
#include "engine/audio/SoundEmitter.h"
#include "engine/core/Component.h"
#include "game/data/GameSettings.h"
#include "game/frame/PlayerEvents.h"
#include "game/frame/StageEvents.h"

namespace game {

class RunSounds final : public engine::Component {
 public:
  ENGINE_COMPONENT(RunSounds)
  ENGINE_REFERENCES(m_GameSettings, m_PlayerEvents, m_StageEvents, m_Emitter)
  enum class Cue : int32_t { Shatter, Thud, Whoosh, StandUp, Button, Goal };
  static constexpr int32_t CUE_COUNT = 6;
  static const char* CueName(Cue c);

  struct Music {
    std::shared_ptr<const engine::AudioClip> Base, Drive;
    float Volume = 0.45f, DriveFullRise = 0.6f, DuckVolume = 0.2f, DuckSeconds = 2.f, FadeSeconds = 0.5f;
  };

  // The runner's speed rate (1 at the start of a run); wired by the application.
  static inline std::function<float()> SpeedRateSource;

  void SetGameSettings(GameSettings* v) { m_GameSettings.Reset(v); }
  void SetPlayerEvents(PlayerEvents* v) { m_PlayerEvents.Reset(v); }
  void SetStageEvents(StageEvents* v) { m_StageEvents.Reset(v); }
  void SetEmitter(engine::SoundEmitter* v) { m_Emitter.Reset(v); }
  void SetClip(Cue c, std::shared_ptr<const engine::AudioClip> clip) { m_Clips[size_t(c)] = std::move(clip); }
  void SetMusic(Music m) { m_Music = std::move(m); }

  // The music's loops' current volumes (0 when not playing).
  float BaseVolume() const { return m_BaseVolume; }
  float DriveVolume() const { return m_DriveVolume; }

  uint32_t EnginePhases() const override { return engine::kPhaseLateFrame; }
  void OnStart() override;
  void OnLateFrame() override;
  void OnDestroyed() override;

  void Play(Cue c);
  void OnCorrect() { Play(Cue::Shatter); }
  void OnIncorrect() { Play(Cue::Thud); }
  void OnAnswerDecision() { Play(Cue::Whoosh); }
  void OnStandUp() { Play(Cue::StandUp); }
  void OnGoal();

 private:
  void Subscribe(bool add);

  engine::Ref<GameSettings> m_GameSettings;
  engine::Ref<PlayerEvents> m_PlayerEvents;
  engine::Ref<StageEvents> m_StageEvents;
  engine::Ref<engine::SoundEmitter> m_Emitter;
  std::array<std::shared_ptr<const engine::AudioClip>, CUE_COUNT> m_Clips;
  Music m_Music;
  int32_t m_BaseLoop = 0, m_DriveLoop = 0;
  float m_BaseVolume = 0.f, m_DriveVolume = 0.f;
  float m_DuckLeft = 0.f;
};

}  // namespace game
