/*
 * Builds a camera's view and projection matrices and keeps the enabled cameras in a registry.
 * ScreenPointOf takes a point through both matrices, and the projection widens the vertical field
 * through FieldOfViewFor. CollectEnabled sorts the registry's cameras by depth, and Main takes the
 * last one of that order.
 */
#include "engine/render/Camera.h"

#include <algorithm>
#include <cmath>
#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/Transform.h"
#include "engine/render/Registry.h"

namespace engine {
namespace {
Registry<Camera>& TheRegistry() {
  static Registry<Camera> registry;
  return registry;
}
}  // namespace

Camera::Camera() { ListWhileEnabled(TheRegistry()); }

Camera::Camera(const Camera& o)
    : Component(o),
      m_FieldOfView(o.m_FieldOfView),
      m_LeastWidthFieldOfView(o.m_LeastWidthFieldOfView),
      m_Near(o.m_Near),
      m_Far(o.m_Far),
      m_Depth(o.m_Depth),
      m_ClearMode(o.m_ClearMode),
      m_BackgroundColor(o.m_BackgroundColor),
      m_VisibleLayers(o.m_VisibleLayers) {
  ListWhileEnabled(TheRegistry());
}

glm::mat4 Camera::ViewMatrix() const {
  const Transform& t = GetTransform();
  glm::mat4 world = glm::translate(glm::mat4(1.f), t.Position()) * glm::mat4_cast(t.Rotation());
  // Flip z: the camera looks along +z in the world, GL's eye space looks along −z.
  return glm::scale(glm::mat4(1.f), glm::vec3(1.f, 1.f, -1.f)) * glm::inverse(world);
}

float Camera::FieldOfViewFor(float aspect) const {
  // The negated comparisons also send NaN to the plain field of view.
  if (!(m_LeastWidthFieldOfView > 0.f) || !(aspect > 0.f)) return m_FieldOfView;
  const float halfWidth = glm::radians(std::min(m_LeastWidthFieldOfView, 179.f)) * 0.5f;
  // A least width of 60 degrees at aspect 0.5 needs 2 × atan(0.577 / 0.5), about 98 degrees, so a
  // 60 degree setting widens to 98.
  const float needed = glm::degrees(2.f * std::atan(std::tan(halfWidth) / aspect));
  return std::min(std::max(m_FieldOfView, needed), 179.f);
}

glm::mat4 Camera::ProjectionMatrix(float aspect) const { return ProjectionMatrix(aspect, m_Far); }

glm::mat4 Camera::ProjectionMatrix(float aspect, float farClip) const {
  // Keeps the depth range from becoming empty when farClip is at or before a positive near
  // distance.
  float farPlane = std::clamp(farClip, m_Near * 1.001f, std::max(m_Far, m_Near * 1.001f));
  const float a = aspect > 0.f ? aspect : 1.f;
  return glm::perspective(glm::radians(FieldOfViewFor(a)), a, m_Near, farPlane);
}

glm::vec3 Camera::ScreenPointOf(glm::vec3 world, glm::vec2 size) const {
  glm::vec4 eye = ViewMatrix() * glm::vec4(world, 1.f);
  glm::vec4 clip = ProjectionMatrix(size.x / size.y) * eye;
  // A point level with the eye has w = 0 and no place on the screen. Behind the eye x and y still
  // get values, so callers must check that z is positive.
  if (clip.w == 0.f) return glm::vec3(0.f, 0.f, -eye.z);
  glm::vec3 ndc = glm::vec3(clip) / clip.w;
  return glm::vec3((ndc.x * 0.5f + 0.5f) * size.x, (ndc.y * 0.5f + 0.5f) * size.y, -eye.z);
}

std::vector<Camera*> Camera::AllEnabled() {
  std::vector<Camera*> out;
  CollectEnabled(out);
  return out;
}

void Camera::CollectEnabled(std::vector<Camera*>& out) {
  TheRegistry().InEnableOrder(out);
  // A stable insertion sort by depth: there are a few cameras, and it needs no
  // buffer (the frame gathering calls this every frame).
  for (size_t i = 1; i < out.size(); ++i)
    for (size_t k = i; k > 0 && out[k]->m_Depth < out[k - 1]->m_Depth; --k) std::swap(out[k], out[k - 1]);
}

Camera* Camera::Main() {
  auto all = AllEnabled();
  return all.empty() ? nullptr : all.back();
}

}  // namespace engine
