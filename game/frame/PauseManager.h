#pragma once
// Three independent reasons to pause: the game's own (global), the player's, and
// an in-game effect's. Pausing for any reason sets the time scale to 0; the game
// runs again (time scale exactly 1) only when no reason holds. The key B toggles
// the player pause, except during a global pause. Called first in every frame
// pass by UpdateManager.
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

  bool IsPlayerPause() const { return m_IsPlayerPause; }
  bool IsPause() const { return m_IsPause; }

  void CollectDebugView(DebugViewAttribute& view) const override;

 private:
  void TryResume();

  bool m_IsGlobalPause = false;
  bool m_IsPlayerPause = false;
  bool m_IsEffectPause = false;
  bool m_IsPause = false;
};

}  // namespace game
