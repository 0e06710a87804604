/*
 * Keeps the stage and diamond labels current by polling the progress record each frame, while
 * events only switch the panel and start the pop. A pick-up sets a countdown, which the frame step
 * turns into a label scale and then runs down.
 */
#include "game/ui/StageHud.h"

#include <algorithm>

#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "game/data/InterfaceWords.h"

namespace game {

void StageHud::OnStart() {
  Show(false);
  if (PlayerEvents* e = m_PlayerEvents.Get()) e->OnGetDiamond += Action::Bind(this, &StageHud::OnGetDiamond);
  if (UIEvents* e = m_UIEvents.Get()) e->OnTouchGameStartArea += Action::Bind(this, &StageHud::OnTouchGameStartArea);
  if (StageEvents* e = m_StageEvents.Get()) e->OnGoal += Action::Bind(this, &StageHud::OnGoal);
  // Fills both labels at once, so they need not wait for the first frame step.
  OnFrame();
}

void StageHud::OnDestroyed() {
  if (PlayerEvents* e = m_PlayerEvents.Get()) e->OnGetDiamond -= Action::Bind(this, &StageHud::OnGetDiamond);
  if (UIEvents* e = m_UIEvents.Get()) e->OnTouchGameStartArea -= Action::Bind(this, &StageHud::OnTouchGameStartArea);
  if (StageEvents* e = m_StageEvents.Get()) e->OnGoal -= Action::Bind(this, &StageHud::OnGoal);
}

void StageHud::Show(bool on) {
  if (engine::SceneObject* p = m_Panel.Get()) p->SetSwitchedOn(on);
}

void StageHud::OnTouchGameStartArea() { Show(true); }
void StageHud::OnGoal() { Show(false); }
// A pick-up during a pop restarts the countdown at full length instead of adding to it.
void StageHud::OnGetDiamond() { m_PopLeft = m_PopSeconds; }

float StageHud::DiamondScale() const {
  // Testing m_PopSeconds here also keeps the division below from dividing by zero.
  if (m_PopSeconds <= 0.f || m_PopLeft <= 0.f) return 1.f;
  // Linear in the time left: with a scale of 1.4 over 0.25 s, 0.125 s left gives 1 + 0.4 * 0.5 =
  // 1.2.
  return 1.f + (m_PopScale - 1.f) * std::clamp(m_PopLeft / m_PopSeconds, 0.f, 1.f);
}

void StageHud::OnFrame() {
  const GameProgressData* progress = m_GameProgressData.Get();
  if (!progress) return;
  if (engine::Text* t = m_StageText.Get())
    t->SetText(InterfaceWords::Fill(m_StageFormat, {{"stage", std::to_string(progress->StageNumber())}}));
  if (engine::Text* t = m_DiamondText.Get()) {
    t->SetText(std::to_string(progress->DiamondAmount()));
    t->GetTransform().SetLocalScale(glm::vec3(DiamondScale(), DiamondScale(), 1.f));
  }
  // Counted down after the label is scaled, so a new pop is drawn at full scale before it eases.
  m_PopLeft = std::max(0.f, m_PopLeft - engine::Time::Delta());
}

}  // namespace game
