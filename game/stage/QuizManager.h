#pragma once
// A component of the quiz area with no behaviour of its own.
#include "engine/core/Component.h"

namespace game {

class QuizManager : public engine::Component {
 public:
  ENGINE_COMPONENT(QuizManager)
};

}  // namespace game
