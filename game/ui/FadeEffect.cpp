/*
 * Plays the animation as one routine of three loops, with a hold before the last. Each loop first
 * draws the state for the current clock, leaves if the clock has reached 1, and only then advances
 * it and yields, so the end state is drawn before the next phase begins. Missing images or rects
 * are skipped while the timing goes on.
 */
#include "game/ui/FadeEffect.h"

#include <algorithm>

#include <glm/common.hpp>

#include "engine/core/Routine.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"

namespace game {
namespace {
void SetScale(const engine::Ref<engine::UiTransform>& rect, glm::vec3 s) {
  if (engine::UiTransform* r = rect.Get()) r->GetTransform().SetLocalScale(s);
}
void SetColor(const engine::Ref<engine::Image>& image, glm::vec4 c) {
  if (engine::Image* i = image.Get()) i->SetColor(c);
}
// The clock can step past 1, for example 0.98 + 2 * 0.02 = 1.02; the clamp then gives exactly b
// instead of a colour beyond it.
glm::vec4 Blend(glm::vec4 a, glm::vec4 b, float t) { return glm::mix(a, b, std::clamp(t, 0.f, 1.f)); }
}  // namespace

void FadeEffect::OnStart() {
  if (engine::Image* i = m_BaseImage.Get()) m_BaseImageRect.Reset(i->GetUiTransform());
  if (engine::Image* i = m_EffectImage.Get()) m_EffectImageRect.Reset(i->GetUiTransform());
}

void FadeEffect::StartFadeEffect() { StartRoutine(FadeEffectCoroutine()); }

engine::Routine FadeEffect::FadeEffectCoroutine() {
  // Taken here as well: the routine may run before this component has started.
  if (!m_BaseImageRect) OnStart();
  SetScale(m_BaseImageRect, glm::vec3(0.f));
  m_ClearImageColor = START_COLOR;
  float time = 0.f;
  for (;;) {  // the base picture grows and fades in
    SetScale(m_BaseImageRect, glm::vec3(std::clamp(time, 0.f, 1.f)));
    m_ClearImageColor = Blend(START_COLOR, TARGET_COLOR, time);
    SetColor(m_BaseImage, m_ClearImageColor);
    if (time >= 1.f) break;
    // A frame of 0.02 s adds 0.04, so the phase takes about 25 frames.
    time += 2.f * engine::Time::Delta();
    co_yield nullptr;
  }
  if (engine::Image* i = m_EffectImage.Get()) i->SetEnabled(true);
  time = 0.f;
  for (;;) {  // the flash swells and fades out
    // At clock 0.5 the scale is 1 + (2 - 1) * 0.5 = 1.5 on each axis, and at 1 it is 2.
    SetScale(m_EffectImageRect, glm::vec3(1.f) + (TARGET_EFFECT_SIZE - glm::vec3(1.f)) * std::clamp(time, 0.f, 1.f));
    m_ClearImageColor = Blend(TARGET_COLOR, START_COLOR, time);
    SetColor(m_EffectImage, m_ClearImageColor);
    if (time >= 1.f) break;
    time += 2.f * engine::Time::Delta();
    co_yield nullptr;
  }
  if (engine::Image* i = m_EffectImage.Get()) i->SetEnabled(false);
  // The clock does not run during the hold, so the last loop starts at 0 with the picture still
  // opaque.
  time = 0.f;
  co_yield engine::WaitSeconds{HOLD_SECONDS};
  for (;;) {  // the base picture fades out
    m_ClearImageColor = Blend(TARGET_COLOR, START_COLOR, time);
    SetColor(m_BaseImage, m_ClearImageColor);
    if (time >= 1.f) break;
    time += 2.f * engine::Time::Delta();
    co_yield nullptr;
  }
}

}  // namespace game
