#pragma once
// Marks the game's user interface canvas. A copy placed into a scene for trying
// the layout carries IsDebug and removes itself when play begins; the canvas
// UIGenerator creates has IsDebug cleared before it starts.
#include "engine/core/Component.h"

namespace game {

class GameUICanvas final : public engine::Component {
 public:
  ENGINE_COMPONENT(GameUICanvas)

  bool IsDebug = true;

  void OnStart() override;
};

}  // namespace game
