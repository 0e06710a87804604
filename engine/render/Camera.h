#pragma once
// A perspective camera. It looks along its object's +z with +y up. Every enabled
// camera on an active object draws, in increasing Depth, into the whole target;
// the follow cameras switch by enabling one and disabling the others (together
// with the hearing on the same object, which the audio layer follows).
//
// The world is left-handed (x right, y up, z forward); ViewMatrix() already turns
// it into the right-handed eye space that ProjectionMatrix() expects.
#include <cstdint>
#include <vector>

#include <glm/mat4x4.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include "engine/core/Component.h"

namespace engine {

class Camera final : public Component {
 public:
  ENGINE_COMPONENT(Camera)
  enum class ClearMode : int32_t { Skybox, SolidColor, Nothing };

  Camera();
  Camera(const Camera& other);

  float FieldOfView() const { return m_FieldOfView; }  // vertical, degrees
  void SetFieldOfView(float degrees) { m_FieldOfView = degrees; }
  // The least horizontal field of view, degrees (0: none): on a screen too
  // narrow for it the vertical field widens until the width shows this much.
  float LeastWidthFieldOfView() const { return m_LeastWidthFieldOfView; }
  void SetLeastWidthFieldOfView(float degrees) { m_LeastWidthFieldOfView = degrees; }
  // The vertical field of view drawn on a target of this width / height.
  float FieldOfViewFor(float aspect) const;
  float Near() const { return m_Near; }
  void SetNear(float d) { m_Near = d; }
  float Far() const { return m_Far; }
  void SetFar(float d) { m_Far = d; }
  float Depth() const { return m_Depth; }
  void SetDepth(float depth) { m_Depth = depth; }
  ClearMode GetClearMode() const { return m_ClearMode; }
  void SetClearMode(ClearMode flags) { m_ClearMode = flags; }
  glm::vec4 BackgroundColor() const { return m_BackgroundColor; }
  void SetBackgroundColor(glm::vec4 c) { m_BackgroundColor = c; }
  // Layers drawn (bit per layer).
  uint32_t VisibleLayers() const { return m_VisibleLayers; }
  void SetVisibleLayers(uint32_t mask) { m_VisibleLayers = mask; }

  glm::mat4 ViewMatrix() const;
  glm::mat4 ProjectionMatrix(float aspect) const;
  // The projection with the far plane at farClip (nearer than Far()).
  glm::mat4 ProjectionMatrix(float aspect, float farClip) const;
  // A world point to pixels (origin bottom-left) and view depth, for a target of size.
  glm::vec3 ScreenPointOf(glm::vec3 world, glm::vec2 size) const;

  // Enabled cameras in drawing order (Depth, then enabling order).
  static std::vector<Camera*> AllEnabled();
  // The same into out, reusing its storage (the frame gathering).
  static void CollectEnabled(std::vector<Camera*>& out);
  // The camera drawn last (the one the player sees), or nullptr.
  static Camera* Main();

 private:
  float m_FieldOfView = 60.f;
  float m_LeastWidthFieldOfView = 0.f;
  float m_Near = 0.3f;
  float m_Far = 1000.f;
  float m_Depth = 0.f;
  ClearMode m_ClearMode = ClearMode::Skybox;
  glm::vec4 m_BackgroundColor{0.19f, 0.3f, 0.47f, 1.f};
  uint32_t m_VisibleLayers = 0xFFFFFFFFu;
};

}  // namespace engine
