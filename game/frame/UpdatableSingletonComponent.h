#pragma once
// A manager that is both a singleton (see SingletonComponent) and updatable
// (see UpdatableBehaviour). A duplicate is destroyed without a log line.
#include "game/frame/SingletonComponent.h"
#include "game/frame/UpdatableBehaviour.h"

namespace game {

template <class T>
class UpdatableSingletonComponent : public UpdatableBehaviour {
 public:
  static T* Instance() { return SingletonStore<T>::Lookup(); }
  void SetIsDontDestory(bool v) { m_IsDontDestory = v; }

  void OnBehaviourStart() override = 0;
  void OnBehaviourDestory() override = 0;
  void BehaviourUpdate() override = 0;
  void BehaviourFixedUpdate() override = 0;
  void BehaviourLateUpdate() override = 0;

 protected:
  void OnCreate() override {
    CheckInstance();
    DontDestroyCheck();
  }
  bool CheckInstance() { return SingletonStore<T>::Check(static_cast<T*>(this), false); }

  bool m_IsDontDestory = false;

 private:
  void DontDestroyCheck() {
    if (m_IsDontDestory) engine::Scenes().SetKeepAlive(Owner());
  }
};

}  // namespace game
