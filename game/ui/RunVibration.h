#pragma once
// A short pulse in the player's hand on a wrong hit and a lighter one on a
// correct hit (engine::Haptics: a controller's rumble, a phone's vibration,
// or nothing where the platform has neither). Each pulse writes
// {"event":"Vibrate","strength":S,"ms":M} to the event log, whether or not the
// platform can pulse; with vibration off in the settings there is neither.
#include <cstdint>

#include "engine/core/Component.h"
#include "game/data/GameSettings.h"
#include "game/frame/PlayerEvents.h"

namespace game {

class RunVibration final : public engine::Component {
 public:
  ENGINE_COMPONENT(RunVibration)
  ENGINE_REFERENCES(m_GameSettings, m_PlayerEvents)
  struct Pulse {
    float Strength = 0.f;
    int32_t Milliseconds = 0;
  };

  void SetGameSettings(GameSettings* v) { m_GameSettings.Reset(v); }
  void SetPlayerEvents(PlayerEvents* v) { m_PlayerEvents.Reset(v); }
  void SetPulses(Pulse wrong, Pulse correct) {
    m_Wrong = wrong;
    m_Correct = correct;
  }

  void OnStart() override;
  void OnDestroyed() override;
  void OnCorrect() { Vibrate(m_Correct); }
  void OnIncorrect() { Vibrate(m_Wrong); }

 private:
  void Vibrate(const Pulse& p);

  engine::Ref<GameSettings> m_GameSettings;
  engine::Ref<PlayerEvents> m_PlayerEvents;
  Pulse m_Wrong{1.f, 150};
  Pulse m_Correct{0.35f, 40};
};

}  // namespace game
