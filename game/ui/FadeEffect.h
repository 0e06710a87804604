#pragma once
// The clear picture's animation, on a phase clock running at twice game speed
// (each phase 0.5 s of game time): the base picture grows from scale 0 while it
// fades in; the flash picture then swells from scale 1 to TARGET_EFFECT_SIZE
// while it fades out and is disabled; after one second's hold the base picture
// fades out (it stays enabled, transparent).
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include "engine/ui/Image.h"
#include "engine/ui/UiTransform.h"

namespace game {

class FadeEffect final : public engine::Component {
 public:
  ENGINE_COMPONENT(FadeEffect)
  ENGINE_REFERENCES(m_BaseImage, m_EffectImage, m_BaseImageRect, m_EffectImageRect)
  static constexpr float HOLD_SECONDS = 1.f;

  void SetBaseImage(engine::Image* v) { m_BaseImage.Reset(v); }
  void SetEffectImage(engine::Image* v) { m_EffectImage.Reset(v); }
  glm::vec4 ClearImageColor() const { return m_ClearImageColor; }

  void OnStart() override;
  void StartFadeEffect();
  engine::Routine FadeEffectCoroutine();

 private:
  engine::Ref<engine::Image> m_BaseImage;
  engine::Ref<engine::Image> m_EffectImage;
  engine::Ref<engine::UiTransform> m_BaseImageRect;
  engine::Ref<engine::UiTransform> m_EffectImageRect;
  glm::vec4 m_ClearImageColor{1.f, 1.f, 1.f, 1.f};
  glm::vec4 START_COLOR{1.f, 1.f, 1.f, 0.f};
  glm::vec4 TARGET_COLOR{1.f, 1.f, 1.f, 1.f};
  glm::vec3 TARGET_EFFECT_SIZE{2.f, 2.f, 2.f};
};

}  // namespace game
