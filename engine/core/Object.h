#pragma once
// Identity of engine objects (scene objects, components, shared assets) and the
// weak reference Ref<T> that every cross-object link goes through.
//
// Every Object takes a slot in one process-wide table with a generation number.
// When the object is freed the generation moves on, so a Ref to it reads as
// absent from then on: a Ref never dangles. A copy of an Object is a new object
// with a new identity. Main thread only.
#include <cstdint>
#include <type_traits>
#include <vector>

namespace engine {

namespace detail {
struct SlotTable {
  std::vector<uint32_t> generations{0};  // slot 0 is never used: a zero Ref is absent
  std::vector<uint32_t> freeList;
};
}  // namespace detail

class Object {
 public:
  Object();
  Object(const Object&);
  Object& operator=(const Object&) { return *this; }
  virtual ~Object();

  uint32_t InstanceId() const { return m_Index; }
  uint32_t Generation() const { return m_Generation; }

  // Inline: every Ref and callback asks this, many times a frame.
  static bool IsAlive(uint32_t index, uint32_t generation) {
    const auto& g = s_Slots->generations;
    return index != 0 && index < g.size() && g[index] == generation;
  }

 private:
  // Never freed: objects may outlive the order of static destruction.
  static inline detail::SlotTable* s_Slots = new detail::SlotTable();

  uint32_t m_Index;
  uint32_t m_Generation;
};

template <class T>
class Ref {
 public:
  Ref() = default;
  Ref(std::nullptr_t) {}
  Ref(T* object) { Reset(object); }
  Ref(T& object) { Reset(&object); }
  template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
  Ref(const Ref<U>& other) {
    Reset(other.Get());
  }

  T* Get() const { return (m_Ptr && Object::IsAlive(m_Index, m_Generation)) ? m_Ptr : nullptr; }
  T* operator->() const { return Get(); }
  T& operator*() const { return *Get(); }
  explicit operator bool() const { return Get() != nullptr; }
  bool IsAlive() const { return Get() != nullptr; }
  void Reset(T* object = nullptr) {
    m_Ptr = object;
    if (object) {
      const Object* o = object;
      m_Index = o->InstanceId();
      m_Generation = o->Generation();
    } else {
      m_Index = m_Generation = 0;
    }
  }
  // Same target, alive or not; two absent references are equal.
  friend bool operator==(const Ref& a, const Ref& b) { return a.Get() == b.Get(); }
  friend bool operator==(const Ref& a, const T* b) { return a.Get() == b; }

 private:
  T* m_Ptr = nullptr;
  uint32_t m_Index = 0;
  uint32_t m_Generation = 0;
};

// Reads an Object as absent once it is gone; handy for `if (Alive(ref))`.
template <class T>
bool Alive(const Ref<T>& r) {
  return r.IsAlive();
}

}  // namespace engine
