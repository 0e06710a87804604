/*
 * Creates, moves, copies and frees the objects of a scene. In a loaded scene, creation runs inside
 * an engine batch, so an object has its Transform, parent and copied fields before the batch
 * closes; template scenes skip the engine. CopyHierarchy works in two passes, first copying the
 * subtree while recording pairs of original and copy, then redirecting references through those
 * pairs. Unload lets the engine destroy the root objects, then frees whatever is left.
 */
#include "engine/core/Scene.h"

#include <algorithm>
#include <unordered_map>

#include "engine/core/Engine.h"

namespace engine {
namespace {
int32_t g_NextHandle = 1;
}

Scene::Scene(std::string name, bool loaded) : m_Name(std::move(name)), m_Loaded(loaded), m_Handle(g_NextHandle++) {}

Scene::~Scene() {
  // Unload leaves the list empty, so a scene already unloaded does not run its hooks again here.
  if (m_Loaded && !m_Objects.empty() && Engine::Current()) Unload();
  // Children first, so no object outlives the parent it points to.
  while (!m_Objects.empty()) m_Objects.pop_back();
}

void Scene::Unload() {
  m_Unloading = true;
  Engine* e = Engine::Current();
  // The hooks may create objects here; those never wake, so one more round
  // frees them without calling anything.
  for (int round = 0; e && round < 4; ++round) {
    // Pointers are gathered first, since destroying roots can change m_Objects. After four rounds
    // the loop below frees what remains.
    std::vector<SceneObject*> roots;
    for (auto& o : m_Objects)
      if (!o->Parent() && !o->IsDestroyQueued()) roots.push_back(o.get());
    if (roots.empty()) break;
    e->DestroyNow(std::move(roots));
  }
  while (!m_Objects.empty()) m_Objects.pop_back();
}

SceneObject& Scene::CreateObject(std::string name, SceneObject* parent) {
  Engine* e = m_Loaded ? Engine::Current() : nullptr;
  if (e) e->BeginCreateBatch();
  m_Objects.push_back(std::make_unique<SceneObject>(std::move(name), this));
  SceneObject& go = *m_Objects.back();
  go.m_Transform = &go.Add<Transform>();
  if (parent) go.SetParentInternal(parent);
  if (e) e->EndCreateBatch();
  return go;
}

std::vector<SceneObject*> Scene::RootObjects() const {
  std::vector<SceneObject*> roots;
  for (auto& o : m_Objects)
    if (!o->Parent()) roots.push_back(o.get());
  return roots;
}

SceneObject* Scene::FindRoot(const std::string& name) const {
  for (auto& o : m_Objects)
    if (!o->Parent() && o->Name() == name && !o->IsDestroyQueued()) return o.get();
  return nullptr;
}

std::unique_ptr<SceneObject> Scene::Release(SceneObject& obj) {
  // From the back: objects go newest first when a subtree or a whole scene is
  // freed, so the search and the erase stay short.
  auto rit = std::find_if(m_Objects.rbegin(), m_Objects.rend(), [&](auto& p) { return p.get() == &obj; });
  if (rit == m_Objects.rend()) return nullptr;
  // A reverse iterator's base() is one past its element: for a match at index 3, rit.base() is
  // index 4 and next(rit).base() is index 3.
  auto it = std::next(rit).base();
  auto owned = std::move(*it);
  m_Objects.erase(it);
  return owned;
}

void Scene::Adopt(SceneObject& obj) {
  // The list grows while it is walked, parents before children, so moved objects are appended in
  // that order too.
  std::vector<SceneObject*> subtree{&obj};
  for (size_t i = 0; i < subtree.size(); ++i)
    for (auto* c : subtree[i]->Children()) subtree.push_back(c);
  for (auto* g : subtree) {
    if (g->m_Scene == this) continue;
    auto owned = g->m_Scene ? g->m_Scene->Release(*g) : nullptr;
    g->m_Scene = this;
    if (owned) m_Objects.push_back(std::move(owned));
  }
}

// Copies a subtree and remembers what became of each object and component.
class HierarchyCopier final : public ReferenceVisitor {
 public:
  SceneObject& Copy(const SceneObject& original, Scene& scene, SceneObject* parent) {
    SceneObject& copy = scene.CreateObject(original.Name(), parent);
    copy.m_IsSwitchedOn = original.m_IsSwitchedOn;
    copy.m_Tag = original.m_Tag;
    copy.m_Layer = original.m_Layer;
    const Transform& ot = original.GetTransform();
    Transform& ct = copy.GetTransform();
    ct.SetLocalPosition(ot.LocalPosition());
    ct.SetLocalRotation(ot.LocalRotation());
    ct.SetLocalScale(ot.LocalScale());
    m_Counterparts.emplace(&original, &copy);
    m_Counterparts.emplace(&ot, &ct);
    for (auto& c : original.Components()) {
      // CreateObject already made the Transform. A reference to a skipped component finds no
      // counterpart and keeps naming the original.
      if (c.get() == &ot || c->m_DestroyQueued) continue;
      Component& made = copy.AddCopy(*c);
      m_Counterparts.emplace(c.get(), &made);
      m_Made.push_back(&made);
    }
    for (auto* child : original.Children())
      if (!child->IsDestroyQueued()) Copy(*child, scene, &copy);
    return copy;
  }
  void RemapReferences() {
    // Runs after the whole tree is copied, because a reference in the first child may name an
    // object in the second.
    for (Component* c : m_Made) c->VisitReferences(*this);
  }

 private:
  Object* Redirect(const Object& target) override {
    auto it = m_Counterparts.find(&target);
    return it == m_Counterparts.end() ? nullptr : it->second;
  }

  std::unordered_map<const Object*, Object*> m_Counterparts;
  std::vector<Component*> m_Made;
};

SceneObject& CopyHierarchy(const SceneObject& original, Scene& scene, SceneObject* parent) {
  Engine* e = scene.IsLoaded() ? Engine::Current() : nullptr;
  // This batch spans the ones CreateObject opens, so the remapping is done before it closes.
  if (e) e->BeginCreateBatch();
  HierarchyCopier copier;
  SceneObject& copy = copier.Copy(original, scene, parent);
  copier.RemapReferences();
  if (e) e->EndCreateBatch();
  return copy;
}

}  // namespace engine
