#pragma once
// Marks the object whose ears the game uses (the main camera's). While no
// enabled listener is on an active object, plays are recorded but not heard.
// Sounds are not placed in space: one-shots play at full width.
#include "engine/core/Component.h"

namespace engine {

class Hearing final : public Component {
 public:
  ENGINE_COMPONENT(Hearing)
};

}  // namespace engine
