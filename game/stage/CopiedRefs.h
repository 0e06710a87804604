#pragma once
// References that a copied object tree holds into its own tree. A copy of an
// object (engine::Spawn) copies every field as it stands, so a reference from a
// gate's component to one of the gate's own parts would still point into the
// original tree. Components with such references implement ICopiedRefs; after
// making a copy, the stage code calls RemapCopiedRefs(original, copy), which
// rebinds every reference that points into the original's tree to the part at
// the same place in the copy. References that point elsewhere (to the gate
// that owns a cloned panel, to shared assets) are left alone, so the call is
// harmless once copies rebind their own references.
#include <cstddef>
#include <vector>

#include "engine/core/Object.h"
#include "engine/core/SceneObject.h"

namespace game {

class ICopiedRefs {
 public:
  virtual ~ICopiedRefs() = default;
  virtual void RemapCopiedRefs(const engine::SceneObject& original, engine::SceneObject& copy) = 0;
};

namespace copiedrefs {

// The child positions leading from root down to obj; false when obj is not in root's tree.
inline bool PathFrom(const engine::SceneObject& root, const engine::SceneObject& obj, std::vector<size_t>& path) {
  path.clear();
  const engine::SceneObject* at = &obj;
  while (at != &root) {
    const engine::SceneObject* parent = at->Parent();
    if (!parent) return false;
    const auto& kids = parent->Children();
    size_t i = 0;
    while (i < kids.size() && kids[i] != at) ++i;
    path.push_back(i);
    at = parent;
  }
  std::vector<size_t> reversed(path.rbegin(), path.rend());
  path = std::move(reversed);
  return true;
}

inline engine::SceneObject* Follow(engine::SceneObject& root, const std::vector<size_t>& path) {
  engine::SceneObject* at = &root;
  for (size_t i : path) {
    if (i >= at->Children().size()) return nullptr;
    at = at->Children()[i];
  }
  return at;
}

inline void Remap(engine::Ref<engine::SceneObject>& ref, const engine::SceneObject& original,
                  engine::SceneObject& copy) {
  engine::SceneObject* target = ref.Get();
  std::vector<size_t> path;
  if (!target || !PathFrom(original, *target, path)) return;
  ref.Reset(Follow(copy, path));
}

// A component reference: the same object position, the same rank among the
// components of that class on it.
template <class T>
void Remap(engine::Ref<T>& ref, const engine::SceneObject& original, engine::SceneObject& copy) {
  T* target = ref.Get();
  std::vector<size_t> path;
  if (!target || !PathFrom(original, target->Owner(), path)) return;
  std::vector<T*> before;
  target->Owner().template FindAll<T>(before);
  size_t rank = 0;
  while (rank < before.size() && before[rank] != target) ++rank;
  engine::SceneObject* there = Follow(copy, path);
  std::vector<T*> after;
  if (there) there->template FindAll<T>(after);
  ref.Reset(rank < after.size() ? after[rank] : nullptr);
}

}  // namespace copiedrefs

// Runs RemapCopiedRefs on every component of copy's tree that has references.
inline void RemapCopiedRefs(const engine::SceneObject& original, engine::SceneObject& copy) {
  std::vector<engine::Component*> all;
  copy.FindAllInTree<engine::Component>(all, true);
  for (engine::Component* c : all)
    if (auto* r = dynamic_cast<ICopiedRefs*>(c)) r->RemapCopiedRefs(original, copy);
}

}  // namespace game
