#pragma once
// What a pointer handler is told: which pointer (a touch's finger id; the mouse
// with its button held is touch 0), where it is, and where it went down.
#include <cstdint>

#include <glm/vec2.hpp>

namespace engine {

class SceneObject;

struct PointerEvent {
  int32_t PointerId = 0;
  glm::vec2 Position{0.f};
  glm::vec2 Delta{0.f};
  glm::vec2 PressPosition{0.f};
  SceneObject* PointerPress = nullptr;  // the element that took the press
  SceneObject* PointerEnter = nullptr;  // the element under the pointer
};

}  // namespace engine
