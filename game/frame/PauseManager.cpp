/*
 * Keeps one flag per pause reason and derives the time scale from them. Each pause call sets its
 * flag and stops time at once; each resume call clears only its own flag and leaves the decision
 * to TryResume. Flags do not count, so one resume undoes any number of pauses for the same reason.
 */
#include "game/frame/PauseManager.h"

#include "engine/core/Input.h"
#include "engine/core/Time.h"
#include "game/frame/EventLog.h"

namespace game {

void PauseManager::PlayerPauseUpdate() {
  if (m_IsGlobalPause) return;
  if (m_IsMenuPauseOffered) {
    const bool key = engine::Input::KeyPressed(engine::Key::B) || engine::Input::KeyPressed(engine::Key::Escape);
    // Leaving the app is tested first, so it never closes an open menu, even when a key is pressed
    // in the same frame.
    if (engine::Input::LeftApp() || (key && !m_IsMenuPause))
      MenuPause();
    else if (key)
      MenuPauseResume();
    return;
  }
  if (!engine::Input::KeyPressed(engine::Key::B)) return;
  if (m_IsPlayerPause)
    PlayerPauseResume();
  else
    PlayerPause();
}

void PauseManager::PlayerPause() {
  m_IsPlayerPause = true;
  engine::Time::SetScale(0.f);
  m_IsPause = true;
}

void PauseManager::GloablPause() {
  m_IsGlobalPause = true;
  engine::Time::SetScale(0.f);
  m_IsPause = true;
}

void PauseManager::EffectPause() {
  engine::Time::SetScale(0.f);
  m_IsEffectPause = true;
  m_IsPause = true;
}

void PauseManager::MenuPause() {
  if (!m_IsMenuPause) EventLog::Record("Pause");
  m_IsMenuPause = true;
  engine::Time::SetScale(0.f);
  m_IsPause = true;
}

void PauseManager::MenuPauseResume() {
  if (m_IsMenuPause) EventLog::Record("Resume");
  m_IsMenuPause = false;
  TryResume();
}

void PauseManager::PlayerPauseResume() {
  m_IsPlayerPause = false;
  TryResume();
}
void PauseManager::GlobalPauseResume() {
  m_IsGlobalPause = false;
  TryResume();
}
void PauseManager::EffectPauseResume() {
  m_IsEffectPause = false;
  TryResume();
}

void PauseManager::TryResume() {
  // With player and effect pauses both held, PlayerPauseResume stops here and time stays at 0; the
  // later EffectPauseResume gets past and sets 1.
  if (m_IsPlayerPause || m_IsGlobalPause || m_IsEffectPause || m_IsMenuPause) return;
  engine::Time::SetScale(1.f);
  m_IsPause = false;
}

void PauseManager::CollectDebugView(DebugViewAttribute& view) const {
  view.Field("m_IsGlobalPause", m_IsGlobalPause);
  view.Field("m_IsPlayerPause", m_IsPlayerPause);
  view.Field("m_IsEffectPause", m_IsEffectPause);
  view.Field("m_IsPause", m_IsPause);
  view.Field("m_IsMenuPause", m_IsMenuPause);
}

}  // namespace game
