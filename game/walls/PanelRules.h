#pragma once
// What the two kinds of answer panel share. When a gate sizes them: a panel is
// one of `divide` equal slots across the corridor's authored width (the
// stage's FloorsWidth), and it takes the first of its two materials when it
// stands right of the corridor's middle (x > 0), the second at the middle or
// left of it. Then the gate's lock (Quiz::OnCollideAnswerWall: each joined
// panel switches its colliders off on it): a panel joins the lock when the
// gate sizes it, and a hit on a panel locks every other panel of the gate and
// raises the panel's own events while the panel itself is out of the lock,
// then it joins again (it unlocks itself when the runner stands up).
#include <array>
#include <cstdint>
#include <functional>
#include <memory>

#include "engine/render/Material.h"
#include "game/frame/Callback.h"

namespace game {

class Quiz;  // the gate (game/stage); only the sources need its whole type

class PanelRules {
 public:
  PanelRules() = delete;
  // The corridor's width over divide, from the live stage (its default width without one).
  static float SlotWidth(int32_t divide);
  static const std::shared_ptr<engine::Material>& MaterialAt(
      float x, const std::array<std::shared_ptr<engine::Material>, 2>& materials) {
    return x > 0.f ? materials[0] : materials[1];
  }
  // The panel whose lock handler is lockHandler joins quiz's lock (nothing without a gate).
  static void JoinLock(game::Quiz* quiz, const Action& lockHandler);
  // A hit on that panel: the gate's other panels lock, then hit runs, then the panel joins again.
  static void LockOthersAndRaise(game::Quiz* quiz, const Action& lockHandler, const std::function<void()>& hit);
};

}  // namespace game
