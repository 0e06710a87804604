/*
 * Turns animation requests into cross-fades on an animator. A request goes through SetAnimation,
 * which drops it, holds it back, starts it at once or hands it to a timed routine. Each path that
 * starts a state ends in CrossFade. m_nextState and m_eStateCompleteWait link SetAnimation to
 * AnimStateComplateCheck, which must be polled for a lock to end.
 */
#include "game/player/PlayerAnimation.h"

#include "engine/core/Random.h"
#include "engine/core/Routine.h"
#include "engine/core/SceneObject.h"

namespace game {

// The position in this list is the AnimState value, so a new value needs its name at the same
// position and a higher STATE_COUNT.
PlayerAnimation::PlayerAnimation()
    : STATE_NAMES{"", "Idle", "MoveForward", "Attack", "Dead",
                  // Crossed on purpose: value 5 plays "Parkour_Right", 6 "Parkour_Left". Both are
                  // only reached through the even random choice, so each plays half the time.
                  "Parkour_Right", "Parkour_Left", "Parkour_Random", "Victory", "StageEntry", "Victory_loop", "UpGrade",
                  "Jump", "Jump_loop", "Jump_end", "Attack_Single", "Attack_Preview", "MAX"} {}

// waitCoroutine and m_DelayPending are left out, so they take their defaults, 0 and false.
PlayerAnimation::PlayerAnimation(const PlayerAnimation& other)
    : Component(other),
      m_Animator(other.m_Animator),
      m_eAnimState(other.m_eAnimState),
      m_eStateCompleteWait(other.m_eStateCompleteWait),
      m_nextState(other.m_nextState),
      m_nextStateTransitionDuration(other.m_nextStateTransitionDuration),
      callback_anim(other.callback_anim),
      STATE_NAMES(other.STATE_NAMES) {}  // a running delayed start belongs to the original

void PlayerAnimation::OnStart() {
  if (!m_Animator) m_Animator.Reset(Owner().FindInTree<engine::Animator>(true));
  if (auto* a = m_Animator.Get()) a->SetRootMotion(false);
}

const std::string& PlayerAnimation::StateName(AnimState s) const {
  const int32_t i = static_cast<int32_t>(s);
  return (i >= 0 && i < STATE_COUNT) ? STATE_NAMES[static_cast<size_t>(i)] : STATE_NAMES[0];
}

void PlayerAnimation::CrossFade(AnimState s, float seconds) {
  if (auto* a = m_Animator.Get()) a->CrossFade(StateName(s), seconds);
  // Recorded even without an animator.
  m_eAnimState = s;
}

void PlayerAnimation::SetAnimation(AnimState _animState, bool _isAnimCompleteStateLock, bool isForce,
                                   float _fixedTransitionDuration, Action _callback, float _delay) {
  // Resolved before the comparison below, so m_nextState holds the side chosen; a repeated random
  // request may therefore pass as a new one.
  if (_animState == AnimState::Parkour_Random)
    _animState = engine::Random::Between(0, 2) == 1 ? AnimState::Parkour_Right : AnimState::Parkour_Left;
  if (_animState == m_nextState && !isForce) return;
  // Stored before the lock is tested: a request held back here is the one AnimStateComplateCheck
  // starts later.
  m_nextState = _animState;
  if (m_eStateCompleteWait != AnimState::None && !isForce) return;  // held back until the lock completes
  // A newer start replaces a pending delayed one, which would otherwise cut in later.
  if (waitCoroutine != 0) {
    StopRoutine(waitCoroutine);
    waitCoroutine = 0;
    m_DelayPending = false;
  }
  // _callback is kept only with a lock; without one it is not run.
  if (_isAnimCompleteStateLock) {
    callback_anim = _callback;
    m_nextStateTransitionDuration = _fixedTransitionDuration;
    m_eStateCompleteWait = _animState;
  }
  if (_delay == 0.f) {
    CrossFade(_animState, _fixedTransitionDuration);
  } else {
    m_DelayPending = true;
    waitCoroutine = StartRoutine(AnimDelayWait(_animState, _fixedTransitionDuration, _delay));
  }
}

engine::Routine PlayerAnimation::AnimDelayWait(AnimState _animState, float _fixedTransitionDuration, float _delay) {
  co_yield engine::WaitSeconds{_delay};
  // waitCoroutine keeps its id after the routine ends, so this flag tells whether a start is
  // pending.
  m_DelayPending = false;
  CrossFade(_animState, _fixedTransitionDuration);
}

void PlayerAnimation::AnimStateComplateCheck() {
  if (m_eStateCompleteWait == AnimState::None) return;
  engine::Animator* a = m_Animator.Get();
  if (!a) return;
  const engine::StateSnapshot playing = a->CurrentState();
  if (!playing.HasName(StateName(m_eStateCompleteWait))) return;
  // With 0.25 stored, the lock ends at normalised time 0.75.
  if (playing.NormalizedTime < 1.f - m_nextStateTransitionDuration) return;
  // The copy and the cleared lock let the callback call SetAnimation itself, even with a new lock
  // and callback.
  Action callback = callback_anim;
  m_eStateCompleteWait = AnimState::None;
  if (callback.IsSet()) callback();
  if (m_nextState != AnimState::None) CrossFade(m_nextState, m_nextStateTransitionDuration);
}

void PlayerAnimation::SetAnimator(engine::Animator* animator) { m_Animator.Reset(animator); }

void PlayerAnimation::SetAnimationSpeed(float _speed) {
  if (auto* a = m_Animator.Get()) a->SetSpeed(_speed);
}

void PlayerAnimation::SetAnimationRandSpeed() {
  SetAnimationSpeed(engine::Random::Between(ANIM_SPEED_RAND_RANGE_MIN, ANIM_SPEED_RAND_RANGE_MAX));
}

}  // namespace game
