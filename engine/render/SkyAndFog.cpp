/*
 * Holds the process-wide sky, ambient and fog values that RenderQueue reads when it builds a
 * frame's lighting. Accessors share the single State behind S(), so a change shows up at the next
 * Build.
 */
#include "engine/render/SkyAndFog.h"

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
State& S() {
  static State s;
  return s;
}
}  // namespace

// Refers to the stored pointer itself, so a later SetSky or Reset changes what a kept reference
// sees.
const std::shared_ptr<Material>& SkyAndFog::Sky() { return S().sky; }
void SkyAndFog::SetSky(std::shared_ptr<Material> sky) { S().sky = std::move(sky); }
glm::vec4 SkyAndFog::Ambient() { return S().ambient; }
void SkyAndFog::SetAmbient(glm::vec4 c) { S().ambient = c; }
bool SkyAndFog::FogOn() { return S().fog; }
void SkyAndFog::SetFogOn(bool on) { S().fog = on; }
glm::vec4 SkyAndFog::FogTint() { return S().fogColor; }
void SkyAndFog::SetFogTint(glm::vec4 c) { S().fogColor = c; }
float SkyAndFog::FogNear() { return S().fogStart; }
void SkyAndFog::SetFogNear(float d) { S().fogStart = d; }
float SkyAndFog::FogFar() { return S().fogEnd; }
void SkyAndFog::SetFogFar(float d) { S().fogEnd = d; }
void SkyAndFog::Reset() { S() = State{}; }

}  // namespace engine
