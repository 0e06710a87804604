#pragma once
// The five operations of an object that UpdateManager drives.
namespace game {

class IUpdateble {
 public:
  virtual ~IUpdateble() = default;
  virtual void OnBehaviourStart() = 0;    // once, right after registering
  virtual void OnBehaviourDestory() = 0;  // once, right after unregistering
  virtual void BehaviourUpdate() = 0;
  virtual void BehaviourFixedUpdate() = 0;
  virtual void BehaviourLateUpdate() = 0;
};

}  // namespace game
