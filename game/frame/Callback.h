#pragma once
// A callback bound to one object and one of its operations. Two callbacks are
// equal when they name the same object and the same operation, even when built
// separately: that is how every listener removes itself, by building a fresh
// callback for the same operation.
//
// When the target is an engine object, the callback also remembers which life of
// that slot it was bound to, so a callback to a freed object neither compares
// equal to one of a newcomer at the same address nor calls into freed memory.
#include <cstdint>
#include <cstring>
#include <type_traits>

#include "engine/core/Object.h"

namespace game {

template <class... Args>
class Callback {
 public:
  Callback() = default;

  template <class T>
  static Callback Bind(T* target, void (T::*method)(Args...)) {
    static_assert(sizeof(method) <= METHOD_BYTES, "member pointer larger than expected");
    Callback c;
    c.m_Target = static_cast<void*>(target);
    std::memcpy(c.m_Method, &method, sizeof(method));
    c.m_Invoke = &InvokeMember<T>;
    if constexpr (std::is_base_of_v<engine::Object, T>) {
      const engine::Object* o = target;
      c.m_Index = o->InstanceId();
      c.m_Generation = o->Generation();
      c.m_Tracked = true;
    }
    return c;
  }

  // A callback to a free function (target-less); equal when the function is.
  static Callback Function(void (*fn)(Args...)) {
    Callback c;
    std::memcpy(c.m_Method, &fn, sizeof(fn));
    c.m_Invoke = &InvokeFree;
    return c;
  }

  bool IsSet() const { return m_Invoke != nullptr; }
  // False once a tracked target has been freed.
  bool IsTargetAlive() const { return !m_Tracked || engine::Object::IsAlive(m_Index, m_Generation); }
  const void* Target() const { return m_Target; }

  void operator()(Args... args) const {
    if (m_Invoke && IsTargetAlive()) m_Invoke(m_Target, m_Method, args...);
  }

  friend bool operator==(const Callback& a, const Callback& b) {
    return a.m_Target == b.m_Target && a.m_Invoke == b.m_Invoke && a.m_Generation == b.m_Generation &&
           a.m_Index == b.m_Index && std::memcmp(a.m_Method, b.m_Method, METHOD_BYTES) == 0;
  }

 private:
  static constexpr size_t METHOD_BYTES = 2 * sizeof(void*);
  using Invoker = void (*)(void*, const unsigned char*, Args...);

  template <class T>
  static void InvokeMember(void* target, const unsigned char* bytes, Args... args) {
    void (T::*method)(Args...);
    std::memcpy(&method, bytes, sizeof(method));
    (static_cast<T*>(target)->*method)(args...);
  }
  static void InvokeFree(void*, const unsigned char* bytes, Args... args) {
    void (*fn)(Args...);
    std::memcpy(&fn, bytes, sizeof(fn));
    fn(args...);
  }

  void* m_Target = nullptr;
  alignas(void*) unsigned char m_Method[METHOD_BYTES] = {};
  Invoker m_Invoke = nullptr;
  uint32_t m_Index = 0;
  uint32_t m_Generation = 0;
  bool m_Tracked = false;
};

using Action = Callback<>;

}  // namespace game
