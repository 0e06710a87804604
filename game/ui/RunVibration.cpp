/*
 * Turns the two wall-hit events into haptic pulses: each handler passes its own pulse to one
 * routine, which checks the settings and the length before it logs and pulses.
 */
#include "game/ui/RunVibration.h"

#include <cmath>

#include <nlohmann/json.hpp>

#include "engine/core/Haptics.h"
#include "game/frame/EventLog.h"

namespace game {

void RunVibration::OnStart() {
  if (PlayerEvents* e = m_PlayerEvents.Get()) {
    e->OnCollideCorrectWall += Action::Bind(this, &RunVibration::OnCorrect);
    e->OnCollideInCorrectWall += Action::Bind(this, &RunVibration::OnIncorrect);
  }
}

void RunVibration::OnDestroyed() {
  if (PlayerEvents* e = m_PlayerEvents.Get()) {
    e->OnCollideCorrectWall -= Action::Bind(this, &RunVibration::OnCorrect);
    e->OnCollideInCorrectWall -= Action::Bind(this, &RunVibration::OnIncorrect);
  }
}

void RunVibration::Vibrate(const Pulse& p) {
  // Only a settings object with vibration off stops the pulse; without one it still goes out.
  if (const GameSettings* s = m_GameSettings.Get(); s && !s->VibrationOn()) return;
  if (p.Milliseconds <= 0) return;
  // Logged to two decimals, since 0.35f widened to double is not exactly 0.35: about 34.999999
  // rounds to 35, then gives 0.35.
  EventLog::Record("Vibrate", {{"strength", std::round(double(p.Strength) * 100.0) / 100.0}, {"ms", p.Milliseconds}});
  engine::Haptics::Pulse(p.Strength, p.Milliseconds);
}

}  // namespace game
