#pragma once
// One live instance per manager class, reached through T::Instance(). A manager
// derives from SingletonComponent<T> (a plain component) or from
// UpdatableSingletonComponent<T> (the same on top of UpdatableBehaviour); the two
// differ only in that an updatable duplicate goes without a log line.
//
// Instance(): the stored instance while its object lives; otherwise a search of
// the loaded scenes for an active object of class T, which is stored. A look-up
// that finds nothing logs the warning "Instance Access Failed" (every time) and
// returns null.
// Creation step (OnCreate; a derived class that extends it calls this one first):
// CheckInstance keeps the first instance and destroys the whole scene object of
// any later one (logging "dest " + its object's name), then DontDestroyCheck
// keeps the object alive across scene loads when m_IsDontDestory is set. The
// destroyed duplicate is neither enabled nor started and takes no pass; its
// OnDestroyed (for an updatable one, OnBehaviourDestory) still runs.
#include <string>
#include <type_traits>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "game/frame/UpdatableBehaviour.h"

namespace game {

template <class T, class Base = engine::Component>
class SingletonComponent : public Base {
  static_assert(std::is_base_of_v<engine::Component, Base>, "a singleton is a component");

 public:
  static T* Instance() {
    if (T* t = s_Instance.Get()) return t;
    engine::Engine* e = engine::Engine::Current();
    T* found = e ? e->Scenes().template FindLive<T>() : nullptr;
    s_Instance.Reset(found);
    if (!found) engine::Log::Warning("Instance Access Failed");
    return found;
  }
  // Authoring: whether the object survives scene changes.
  void SetIsDontDestory(bool v) { m_IsDontDestory = v; }

 protected:
  void OnCreate() override {
    CheckInstance();
    DontDestroyCheck();
  }
  // False when another live instance exists (this one's object is then destroyed).
  bool CheckInstance() {
    T* self = static_cast<T*>(this);
    if (!s_Instance.Get()) {
      s_Instance.Reset(self);
      return true;
    }
    if (Instance() == self) return true;
    if constexpr (LOGS_DUPLICATE) engine::Log::Info("dest " + this->Owner().Name());
    engine::Destroy(this->Owner());
    return false;
  }

  bool m_IsDontDestory = false;

 private:
  static constexpr bool LOGS_DUPLICATE = !std::is_base_of_v<UpdatableBehaviour, Base>;

  void DontDestroyCheck() {
    if (m_IsDontDestory && !this->Owner().IsDestroyQueued()) engine::Scenes().SetKeepAlive(this->Owner());
  }

  static inline engine::Ref<T> s_Instance;
};

template <class T>
using UpdatableSingletonComponent = SingletonComponent<T, UpdatableBehaviour>;

}  // namespace game
