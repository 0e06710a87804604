/*
 * Shows the right or wrong mark after an answer panel is hit. The player events choose the sprite,
 * and AnswerResultCoroutine fades the image in, holds it and fades it out over several frames. A
 * correct answer can first be held back by the m_CorrectShowWhen condition; a wrong one is shown
 * at once.
 */
#include "game/ui/AnswerResult.h"

#include "engine/core/Routine.h"
#include "engine/core/Time.h"

namespace game {

void AnswerResult::OnStart() {
  if (engine::Image* i = m_AnswerResultImage.Get()) i->SetEnabled(false);
  if (PlayerEvents* e = m_PlayerEvents.Get()) {
    e->OnCollideCorrectWall += Action::Bind(this, &AnswerResult::OnCorrect);
    e->OnCollideInCorrectWall += Action::Bind(this, &AnswerResult::OnIncorrect);
  }
}

void AnswerResult::OnDestroyed() {
  if (PlayerEvents* e = m_PlayerEvents.Get()) {
    e->OnCollideCorrectWall -= Action::Bind(this, &AnswerResult::OnCorrect);
    e->OnCollideInCorrectWall -= Action::Bind(this, &AnswerResult::OnIncorrect);
  }
}

void AnswerResult::SetImage(bool correct) {
  if (engine::Image* i = m_AnswerResultImage.Get()) i->SetSprite(correct ? m_CorrectSprite : m_IncorrectSprite);
}

void AnswerResult::OnCorrect() {
  if (m_CorrectShowWhen) {
    StartRoutine(CorrectWhenClear());
    return;
  }
  SetImage(true);
  StartRoutine(AnswerResultCoroutine());
}

// Checks the condition once a frame and shows the mark anyway after MAX_CORRECT_WAIT, so a
// condition that stays false cannot suppress it.
engine::Routine AnswerResult::CorrectWhenClear() {
  float waited = 0.f;
  while (waited < MAX_CORRECT_WAIT && !m_CorrectShowWhen()) {
    waited += engine::Time::Delta();
    co_yield nullptr;
  }
  SetImage(true);
  StartRoutine(AnswerResultCoroutine());
}

void AnswerResult::OnIncorrect() {
  SetImage(false);
  StartRoutine(AnswerResultCoroutine());
}

engine::Routine AnswerResult::AnswerResultCoroutine() {
  auto color = [this](float alpha) {
    if (engine::Image* i = m_AnswerResultImage.Get()) i->SetColor({1.f, 1.f, 1.f, alpha});
  };
  if (engine::Image* i = m_AnswerResultImage.Get()) i->SetEnabled(true);
  float count = 0.f;
  while (count < IMAGE_FADE_IN_TIME) {
    count += engine::Time::Delta();
    color(count / IMAGE_FADE_IN_TIME);
    co_yield nullptr;
  }
  // The last fade step can overshoot, for example 0.6 of a 0.5 second fade gives 1.2, so the alpha
  // is settled at exactly 1.
  color(1.f);
  count = 0.f;
  while (count < m_DisplayTime) {
    count += engine::Time::Delta();
    co_yield nullptr;
  }
  count = 0.f;
  while (count < IMAGE_FADE_OUT_TIME) {
    count += engine::Time::Delta();
    color(1.f - count / IMAGE_FADE_OUT_TIME);
    co_yield nullptr;
  }
  if (engine::Image* i = m_AnswerResultImage.Get()) i->SetEnabled(false);
}

}  // namespace game
