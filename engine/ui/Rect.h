#pragma once
// A screen rectangle in pixels, origin bottom-left: the safe area, a user
// interface element's rectangle on screen.
#include <glm/vec2.hpp>

namespace engine {

struct Rect {
  float X = 0.f;
  float Y = 0.f;
  float Width = 0.f;
  float Height = 0.f;

  float XMin() const { return X; }
  float YMin() const { return Y; }
  float XMax() const { return X + Width; }
  float YMax() const { return Y + Height; }
  glm::vec2 Min() const { return {X, Y}; }
  glm::vec2 Max() const { return {X + Width, Y + Height}; }
  glm::vec2 Size() const { return {Width, Height}; }
  glm::vec2 Center() const { return {X + Width * 0.5f, Y + Height * 0.5f}; }
  bool Contains(glm::vec2 p) const { return p.x >= X && p.x < X + Width && p.y >= Y && p.y < Y + Height; }
  friend bool operator==(const Rect&, const Rect&) = default;
};

}  // namespace engine
