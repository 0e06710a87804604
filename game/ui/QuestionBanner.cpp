#include "game/ui/QuestionBanner.h"

#include <algorithm>

#include "engine/core/Time.h"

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

void QuestionBanner::OnDecision() {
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
  if (m_Shown || !image->Enabled()) return;
  m_Alpha = std::max(m_Alpha - engine::Time::Delta() / FADE_TIME, 0.f);
  image->SetColor({1.f, 1.f, 1.f, m_Alpha});
  if (m_Alpha <= 0.f) image->SetEnabled(false);
}

}  // namespace game
