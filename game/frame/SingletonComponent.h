#pragma once
// One live instance per manager class, reached through T::Instance().
//
// Instance(): the stored instance while its object lives; otherwise a search of
// the loaded scenes for an active object of class T, which is stored. A look-up
// that finds nothing logs the warning "Instance Access Failed" (every time) and
// returns null.
// Creation step (OnCreate; a derived class that extends it calls this one first):
// CheckInstance keeps the first instance and destroys the whole scene object of
// any later one (logging "dest " + its object's name), then DontDestroyCheck
// keeps the object alive across scene loads when m_IsDontDestory is set.
#include <string>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"

namespace game {

// The per-class storage and look-up shared by both singleton bases.
template <class T>
class SingletonStore {
 public:
  static T* Lookup() {
    if (T* t = s_Instance.Get()) return t;
    engine::Engine* e = engine::Engine::Current();
    T* found = e ? e->Scenes().template FindLive<T>() : nullptr;
    s_Instance.Reset(found);
    if (!found) engine::Log::Warning("Instance Access Failed");
    return found;
  }
  // Returns false when another live instance exists (this one is then destroyed).
  static bool Check(T* self, bool logDuplicate) {
    if (!s_Instance.Get()) {
      s_Instance.Reset(self);
      return true;
    }
    if (Lookup() == self) return true;
    if (logDuplicate) engine::Log::Info("dest " + self->Owner().Name());
    engine::Destroy(self->Owner());
    return false;
  }
  static bool Stored() { return s_Instance.Get() != nullptr; }

 private:
  static inline engine::Ref<T> s_Instance;
};

template <class T>
class SingletonComponent : public engine::Component {
 public:
  static T* Instance() { return SingletonStore<T>::Lookup(); }
  // Authoring: whether the object survives scene changes.
  void SetIsDontDestory(bool v) { m_IsDontDestory = v; }

 protected:
  void OnCreate() override {
    CheckInstance();
    DontDestroyCheck();
  }
  bool CheckInstance() { return SingletonStore<T>::Check(static_cast<T*>(this), true); }

  bool m_IsDontDestory = false;

 private:
  void DontDestroyCheck() {
    if (m_IsDontDestory) engine::Scenes().SetKeepAlive(Owner());
  }
};

}  // namespace game
