#pragma once
// The authored state table an Animator plays: named states, each a clip with a
// loop flag and a speed, plus the state entered when the animator starts.
// Immutable once built; shared through shared_ptr<const>.
//
// Content format (JSON): {"default": "Idle", "states": [{"name": "Idle", "clip":
// "Idle.json", "loop": true, "speed": 1.0}, ...]}; clip paths are relative to the
// controller file. Errors throw std::runtime_error naming the file and state.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/animation/AnimationClip.h"

namespace engine {

struct AnimationState {
  std::string Name;
  std::shared_ptr<const AnimationClip> Clip;
  bool Loop = true;
  float Speed = 1.f;
};

class AnimationStateTable {
 public:
  AnimationStateTable(std::vector<AnimationState> states, std::string defaultState);
  static std::shared_ptr<const AnimationStateTable> Load(const std::string& path);

  const std::vector<AnimationState>& States() const { return m_States; }
  int32_t FindState(const std::string& name) const;  // -1 when absent
  const std::string& DefaultState() const { return m_DefaultState; }

 private:
  std::vector<AnimationState> m_States;
  std::string m_DefaultState;
};

}  // namespace engine
