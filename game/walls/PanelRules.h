#pragma once
// What the two kinds of answer panel share when a gate sizes them: a panel is one
// of `divide` equal slots across the corridor's authored width (the stage's
// FloorsWidth), and it takes the first of its two materials when it stands right
// of the corridor's middle (x > 0), the second at the middle or left of it.
#include <array>
#include <cstdint>
#include <memory>

#include "engine/render/Material.h"

namespace game {

class PanelRules {
 public:
  PanelRules() = delete;
  // The corridor's width over divide, from the live stage (its default width without one).
  static float SlotWidth(int32_t divide);
  static const std::shared_ptr<engine::Material>& MaterialAt(
      float x, const std::array<std::shared_ptr<engine::Material>, 2>& materials) {
    return x > 0.f ? materials[0] : materials[1];
  }
};

}  // namespace game
