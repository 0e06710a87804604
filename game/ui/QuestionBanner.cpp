/*
 * Hands the question picture over from the board in the world to the banner image. Pin does this,
 * called either by the decision event or by OnFrame's test of the board's height on screen.
 * OnCorrect only clears m_Shown; OnFrame then fades the banner and switches it off.
 */
#include "game/ui/QuestionBanner.h"

#include <algorithm>

#include "engine/core/Input.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/render/Camera.h"
#include "engine/ui/UiTransform.h"

namespace game {

void QuestionBanner::OnStart() {
  if (engine::Image* i = m_BannerImage.Get()) i->SetEnabled(false);
  if (PlayerEvents* e = m_PlayerEvents.Get()) {
    e->OnCollideAnswerDecisionWall += Action::Bind(this, &QuestionBanner::OnDecision);
    e->OnCollideCorrectWall += Action::Bind(this, &QuestionBanner::OnCorrect);
  }
}

void QuestionBanner::OnDestroyed() {
  if (PlayerEvents* e = m_PlayerEvents.Get()) {
    e->OnCollideAnswerDecisionWall -= Action::Bind(this, &QuestionBanner::OnDecision);
    e->OnCollideCorrectWall -= Action::Bind(this, &QuestionBanner::OnCorrect);
  }
}

void QuestionBanner::OnDecision() { Pin(); }

bool QuestionBanner::BoardRisesUnderTheHud() const {
  const engine::SpriteDrawer* board = m_Source ? m_Source() : nullptr;
  const engine::Image* image = m_BannerImage.Get();
  const engine::Camera* camera = engine::Camera::Main();
  // A board whose picture Pin has switched off fails here, so OnFrame does not pin the same
  // question again during the fade.
  if (!board || !board->Sprite() || !board->Enabled() || !board->Owner().IsOnInTree() || !image || !camera)
    return false;
  const auto* place = image->Owner().Find<engine::UiTransform>();
  const engine::Bounds b = board->GetBounds();
  if (!place || b.IsEmpty()) return false;
  // The picture's top edge, as near the camera as it reaches.
  const glm::vec3 top((b.Min().x + b.Max().x) * 0.5f, b.Max().y, b.Min().z);
  const glm::vec3 onScreen = camera->ScreenPointOf(top, engine::Input::ScreenSize());
  // A point not beyond the near plane has no usable screen position. With the banner's YMax at
  // 900, a board top at 905 passes and one at 895 does not.
  return onScreen.z > camera->Near() && onScreen.y >= place->ScreenRect().YMax();
}

void QuestionBanner::Pin() {
  engine::SpriteDrawer* board = m_Source ? m_Source() : nullptr;
  engine::Image* image = m_BannerImage.Get();
  if (!board || !board->Sprite() || !image) return;
  image->SetSprite(board->Sprite());
  board->SetEnabled(false);
  image->SetEnabled(true);
  image->SetColor(glm::vec4(1.f));
  m_Shown = true;
  m_Alpha = 1.f;  // readable at once
}

void QuestionBanner::OnCorrect() { m_Shown = false; }

void QuestionBanner::OnFrame() {
  engine::Image* image = m_BannerImage.Get();
  if (!image) return;
  // Tested before the fade: a new board rising meanwhile takes the banner over at full alpha.
  if (!m_Shown && BoardRisesUnderTheHud()) Pin();
  if (m_Shown || !image->Enabled()) return;
  // With FADE_TIME 0.15, a frame of 0.03 s takes off 0.2, so the fade lasts about five such
  // frames.
  m_Alpha = std::max(m_Alpha - engine::Time::Delta() / FADE_TIME, 0.f);
  image->SetColor({1.f, 1.f, 1.f, m_Alpha});
  if (m_Alpha <= 0.f) image->SetEnabled(false);
}

}  // namespace game
