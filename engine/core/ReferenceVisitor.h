#pragma once
// How a component shows the engine the references it holds, so that a copy of a
// hierarchy (a template spawned, a live object copied) can point its references
// at the copy's own objects.
//
// A component lists its Ref members (and vectors or arrays of them) once:
//
//     class Shard : public engine::Component {
//      public:
//       ENGINE_COMPONENT(Shard)
//       ENGINE_REFERENCES(m_Rigidbody, m_Filter, m_CorrectWall)
//       ...
//     };
//
// When a hierarchy is copied, every listed reference that names an object or a
// component inside the original hierarchy is turned to the counterpart in the
// copy; references to anything else (another panel, a manager, an asset) stay as
// they are. A class deriving from one that lists references writes the override
// by hand and calls the base first:
//
//     void VisitReferences(engine::ReferenceVisitor& v) override {
//       Base::VisitReferences(v);
//       v(m_Extra);
//     }
//
// Unlisted references are copied unchanged (and so keep naming the original).
#include <array>
#include <cstddef>
#include <vector>

#include "engine/core/Object.h"

namespace engine {

class ReferenceVisitor {
 public:
  template <class... R>
  void operator()(R&... refs) {
    (Visit(refs), ...);
  }

 protected:
  ~ReferenceVisitor() = default;
  // What a reference to target should name instead, or nullptr to leave it.
  virtual Object* Redirect(const Object& target) = 0;

 private:
  template <class T>
  void Visit(Ref<T>& ref) {
    T* target = ref.Get();
    if (!target) return;
    if (Object* other = Redirect(*target))
      if (T* typed = dynamic_cast<T*>(other)) ref.Reset(typed);
  }
  template <class T>
  void Visit(std::vector<Ref<T>>& refs) {
    for (Ref<T>& r : refs) Visit(r);
  }
  template <class T, size_t N>
  void Visit(std::array<Ref<T>, N>& refs) {
    for (Ref<T>& r : refs) Visit(r);
  }
};

}  // namespace engine

// Inside a component class: the Ref members that copies remap.
#define ENGINE_REFERENCES(...) \
  void VisitReferences(::engine::ReferenceVisitor& visitor) override { visitor(__VA_ARGS__); }
