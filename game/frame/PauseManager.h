#pragma once
// Four independent reasons to pause: the game's own (global), the player's, an
// in-game effect's, and the pause menu's (the PAUSED overlay of a run). Pausing
// for any reason sets the time scale to 0; the game runs again (time scale
// exactly 1) only when no reason holds. The key B toggles the player pause,
// except during a global pause. While a run offers the pause menu
// (SetMenuPauseOffered), B and Escape toggle the menu pause instead, and
// leaving the game (Input::LeftApp: the window loses the focus, the page is
// hidden) opens it. Called first in every frame pass by UpdateManager.
#include "game/frame/DebugViewAttribute.h"
#include "game/frame/SingletonComponent.h"

namespace game {

class PauseManager final : public SingletonComponent<PauseManager>, public IDebugView {
 public:
  ENGINE_COMPONENT(PauseManager)

  void PlayerPauseUpdate();
  void PlayerPause();
  void PlayerPauseResume();
  void GloablPause();
  void GlobalPauseResume();
  void EffectPause();
  void EffectPauseResume();
  void MenuPause();
  void MenuPauseResume();
  // Whether a run offers the pause menu now (the menu says so at the run's
  // start and end); keys and leaving the game go to it only then.
  void SetMenuPauseOffered(bool offered) { m_IsMenuPauseOffered = offered; }
  bool IsMenuPauseOffered() const { return m_IsMenuPauseOffered; }
  bool IsMenuPause() const { return m_IsMenuPause; }

  bool IsPlayerPause() const { return m_IsPlayerPause; }
  bool IsPause() const { return m_IsPause; }

  void CollectDebugView(DebugViewAttribute& view) const override;

 private:
  void TryResume();

  bool m_IsGlobalPause = false;
  bool m_IsPlayerPause = false;
  bool m_IsEffectPause = false;
  bool m_IsPause = false;
  bool m_IsMenuPause = false;
  bool m_IsMenuPauseOffered = false;
};

}  // namespace game
