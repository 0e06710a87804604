/*
 * Keeps one process-wide set of sky, ambient and fog values behind static accessors, which all go
 * through S(). Setters store what they are given without checks, and values last until set again
 * or Reset. This state is separate from the one in SkyAndFog.
 */
#include "engine/render/RenderSettings.h"

namespace engine {
namespace {
struct State {
  std::shared_ptr<Material> sky;
  glm::vec4 ambient{0.4f, 0.42f, 0.48f, 1.f};
  bool fog = false;
  glm::vec4 fogColor{0.5f, 0.5f, 0.5f, 1.f};
  float fogStart = 0.f;
  float fogEnd = 300.f;
};
// Built on the first call, so it is ready even for code that runs during static initialisation.
State& S() {
  static State s;
  return s;
}
}  // namespace

const std::shared_ptr<Material>& RenderSettings::Skybox() { return S().sky; }
void RenderSettings::SetSkybox(std::shared_ptr<Material> sky) { S().sky = std::move(sky); }
glm::vec4 RenderSettings::AmbientLight() { return S().ambient; }
void RenderSettings::SetAmbientLight(glm::vec4 c) { S().ambient = c; }
bool RenderSettings::Fog() { return S().fog; }
void RenderSettings::SetFog(bool on) { S().fog = on; }
glm::vec4 RenderSettings::FogColor() { return S().fogColor; }
void RenderSettings::SetFogColor(glm::vec4 c) { S().fogColor = c; }
float RenderSettings::FogStartDistance() { return S().fogStart; }
void RenderSettings::SetFogStartDistance(float d) { S().fogStart = d; }
float RenderSettings::FogEndDistance() { return S().fogEnd; }
void RenderSettings::SetFogEndDistance(float d) { S().fogEnd = d; }
// Also drops the reference to the sky material.
void RenderSettings::Reset() { S() = State{}; }

}  // namespace engine
