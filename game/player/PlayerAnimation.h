#pragma once
// Between the runner's logic and its animation controller. The logic asks for
// a state by AnimState value; SetAnimation turns the value into the name of a
// state of the controller (STATE_NAMES) and cross-fades into it over fixed
// seconds, optionally after a delay (a routine in game time) and optionally
// under a complete-state lock: a locked state must play through before any
// unforced request is obeyed. The lock is polled by Player once per frame
// through AnimStateComplateCheck, which runs the lock's callback at the end
// (1 − the stored cross-fade seconds, in normalised time) and then cross-fades
// into the state most recently requested.
//
// A plain component: no per-frame work of its own. Its controller is the
// Animator it is given (SetAnimator) or, at start, the first one found on its
// object or below it. Root motion is switched off at start: all movement comes
// from the rigid body.
#include <array>
#include <cstdint>
#include <string>

#include "engine/animation/Animator.h"
#include "engine/core/Component.h"
#include "game/frame/Callback.h"

namespace game {

class PlayerAnimation final : public engine::Component {
 public:
  ENGINE_COMPONENT(PlayerAnimation)

  enum class AnimState : int32_t {
    None = 0,
    Idle = 1,
    MoveForward = 2,
    Attack = 3,
    Dead = 4,
    Parkour_Left = 5,
    Parkour_Right = 6,
    Parkour_Random = 7,
    Victory = 8,
    StageEntry = 9,
    VictoryLoop = 10,
    UpGrade = 11,
    Jump = 12,
    Jump_loop = 13,
    Jump_end = 14,
    Attack_Single = 15,
    Attack_Preview = 16,
    Max = 17,
  };
  static constexpr int32_t STATE_COUNT = 18;

  static constexpr float ANIM_SPEED_RAND_RANGE_MIN = 0.99f;
  static constexpr float ANIM_SPEED_RAND_RANGE_MAX = 1.01f;
  static constexpr float MOVE_STOP_ANIM_TRANSITION = 0.5f;

  PlayerAnimation();
  PlayerAnimation(const PlayerAnimation& other);

  void OnStart() override;

  void SetAnimation(AnimState _animState, bool _isAnimCompleteStateLock, bool isForce, float _fixedTransitionDuration,
                    Action _callback, float _delay);
  void AnimStateComplateCheck();
  void SetAnimator(engine::Animator* animator);
  void SetAnimationSpeed(float _speed);
  void SetAnimationRandSpeed();

  // The property m_eAnimState: the state most recently started.
  AnimState EAnimState() const { return m_eAnimState; }
  void SetEAnimState(AnimState s) { m_eAnimState = s; }
  AnimState StateCompleteWait() const { return m_eStateCompleteWait; }
  AnimState NextState() const { return m_nextState; }
  engine::Animator* Animator() const { return m_Animator.Get(); }
  const std::array<std::string, STATE_COUNT>& StateNames() const { return STATE_NAMES; }
  // The controller state name played for a value ("" for values outside the table).
  const std::string& StateName(AnimState s) const;
  // A delayed start is pending (its routine has not yet cross-faded).
  bool IsDelayedStartPending() const { return m_DelayPending; }

 private:
  engine::Routine AnimDelayWait(AnimState _animState, float _fixedTransitionDuration, float _delay);
  void CrossFade(AnimState s, float seconds);

  engine::Ref<engine::Animator> m_Animator;
  engine::RoutineId waitCoroutine = 0;
  AnimState m_eAnimState = AnimState::None;
  AnimState m_eStateCompleteWait = AnimState::None;
  AnimState m_nextState = AnimState::None;
  float m_nextStateTransitionDuration = 0.f;
  Action callback_anim;
  std::array<std::string, STATE_COUNT> STATE_NAMES;
  bool m_DelayPending = false;
};

}  // namespace game
