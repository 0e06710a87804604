/*
 * Decides when the steering hint is visible and moves its hand. The start and the gate events turn
 * it on; the goal turns it off, as does steering, which is polled each late frame once the run has
 * begun. A count of gates reached links the two sides: gate events raise it and steering clears
 * it. The hand's place comes from a clock that restarts whenever the hint is asked for.
 */
#include "game/ui/SteerHint.h"

#include <cmath>

#include "engine/core/Engine.h"
#include "engine/core/Input.h"
#include "engine/core/Time.h"
#include "engine/ui/PointerRouter.h"
#include "game/ui/GameStartArea.h"

namespace game {

void SteerHint::Subscribe(bool add) {
  auto one = [&](ChannelEvent& e, void (SteerHint::*m)()) {
    if (add)
      e += Action::Bind(this, m);
    else
      e -= Action::Bind(this, m);
  };
  if (PlayerEvents* e = m_PlayerEvents.Get()) one(e->OnCollideAnswerDecisionWall, &SteerHint::OnAnswerDecision);
  if (StageEvents* e = m_StageEvents.Get()) one(e->OnGoal, &SteerHint::OnGoal);
  if (UIEvents* e = m_UIEvents.Get()) one(e->OnTouchGameStartArea, &SteerHint::OnTouchGameStartArea);
}

void SteerHint::OnStart() {
  // Taken before any frame moves the hand: the sweep is centred on this x, and a later reading
  // would shift the centre.
  if (engine::UiTransform* hand = m_Hand.Get()) m_HandX = hand->PositionOffset().x;
  Subscribe(true);
  // Read before the start screen's tap clears it.
  Show(GameStartArea::IS_GAMEPLAY_START_FIRST);
}

void SteerHint::OnDestroyed() { Subscribe(false); }

void SteerHint::OnTouchGameStartArea() {
  // Steering is heeded only from here on, so keys or drags on the start screen do not dismiss the
  // hint.
  m_IsRunning = true;
  engine::SceneObject* hint = m_Hint.Get();
  if (auto* place = hint ? hint->Find<engine::UiTransform>() : nullptr; place && m_HasRunPlace)
    place->SetPositionOffset(m_RunPlace);
}

bool SteerHint::IsShown() const {
  const engine::SceneObject* h = m_Hint.Get();
  return h && h->IsSwitchedOn();
}

void SteerHint::Show(bool on) {
  if (engine::SceneObject* h = m_Hint.Get(); h && h->IsSwitchedOn() != on) h->SetSwitchedOn(on);
  if (on) m_Clock = 0.f;
}

void SteerHint::OnAnswerDecision() {
  // The count keeps rising past the limit, so after the third unsteered gate each further one asks
  // for the hint again until steering sets it to 0.
  if (++m_GatesUnsteered >= GATES_WITHOUT_STEERING && !m_IsDone) Show(true);
}

void SteerHint::OnGoal() {
  m_IsDone = true;
  Show(false);
}

bool SteerHint::SteeredThisFrame() {
  using engine::Input;
  using engine::Key;
  if (Input::KeyHeld(Key::Left) || Input::KeyHeld(Key::Right) || Input::KeyHeld(Key::A) || Input::KeyHeld(Key::D))
    return true;
  // Only the first touch is looked at, and a purely vertical move is not steering.
  if (Input::TouchCount() == 0 || Input::TouchAt(0).Delta.x == 0.f) return false;
  const engine::Engine* e = engine::Engine::Current();
  const auto* router = e ? e->GetSystem<engine::PointerRouter>() : nullptr;
  // With no engine or router to ask, a sideways drag counts as steering.
  return !(router && router->IsPointerOverObject(Input::TouchAt(0).FingerId));
}

void SteerHint::OnLateFrame() {
  if (m_IsRunning && SteeredThisFrame()) {
    m_GatesUnsteered = 0;
    Show(false);
  }
  if (!IsShown()) return;
  m_Clock += engine::Time::RealDelta();
  if (engine::UiTransform* hand = m_Hand.Get()) {
    // Phase counts whole sweeps: 0.4 s of 1.6 s is 0.25, where the sine is 1 and the hand stands
    // at m_HandX + m_Reach. A sweep time of 0 or less keeps it at the centre.
    const float phase = m_SweepSeconds > 0.f ? m_Clock / m_SweepSeconds : 0.f;
    hand->SetPositionOffset({m_HandX + m_Reach * std::sin(6.2831853f * phase), hand->PositionOffset().y});
  }
}

}  // namespace game
