// Copies of objects: references inside the copied hierarchy are the copy's own,
// references outside stay, and callback lists of the copy start empty.
#include <gtest/gtest.h>

#include <vector>

#include "engine/core/ObjectTemplate.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "game/frame/MulticastCallback.h"
#include "support/EngineFixture.h"

using namespace engine;
using game::Action;

namespace {
// Has no data of its own; the tests care only about which instance a reference points to.
class Hitbox : public Component {
 public:
  ENGINE_COMPONENT(Hitbox)
};

// A panel: its own transform and child hitbox, a wall elsewhere, and an event.
class Panel : public Component {
 public:
  ENGINE_COMPONENT(Panel)
  ENGINE_REFERENCES(m_WallTransform, m_IncorrectCollider, m_CorrectWall, m_Parts, m_Self)
  Ref<Transform> m_WallTransform;
  Ref<Hitbox> m_IncorrectCollider;
  Ref<SceneObject> m_CorrectWall;
  // Holds one hitbox from inside and one from the wall, so remapping has to decide for each
  // element and not for the list as a whole.
  std::vector<Ref<Component>> m_Parts;
  // A component pointing at itself counts as an inside reference, so the copy must point at the
  // copy.
  Ref<Panel> m_Self;
  Ref<Hitbox> m_Unlisted;  // not listed: copied as it is
  game::MulticastCallback<> m_OnBroken;
  bool createdWithOwnRefs = false;
  // Records what the references looked like at the moment of creation. A copy still pointing at
  // the original's hitbox would find the original's transform through the parent and get false,
  // and so would an empty reference.
  void OnCreate() override {
    createdWithOwnRefs =
        m_IncorrectCollider && &m_IncorrectCollider->Owner().Parent()->GetTransform() == &GetTransform();
  }
};

struct Subscriber {
  int calls = 0;
  void OnBroken() { ++calls; }
};

class CopyTest : public testsupport::EngineFixture {
 protected:
  // Builds the panel hierarchy under root (a live object or a template's root).
  Panel& Build(SceneObject& root, Scene& store, SceneObject& wall) {
    SceneObject& child = store.CreateObject("Incorrect", &root);
    Hitbox& hit = child.Add<Hitbox>();
    Panel& p = root.Add<Panel>();
    p.m_WallTransform = &root.GetTransform();
    p.m_IncorrectCollider = &hit;
    p.m_CorrectWall = &wall;
    // The wall must already carry a Hitbox when this runs, because its hitbox becomes the outside
    // element.
    p.m_Parts = {Ref<Component>(&hit), Ref<Component>(wall.Find<Hitbox>())};
    p.m_Self = &p;
    p.m_Unlisted = &hit;
    p.m_OnBroken += Action::Bind(&m_Subscriber, &Subscriber::OnBroken);
    return p;
  }
  // The copy must have a Panel and exactly one child with a Hitbox. A failed ASSERT returns from
  // this helper only, so the calling test still runs its remaining lines.
  void ExpectCopyOwnsItsInsides(const Panel& original, SceneObject& copy, SceneObject& wall) {
    Panel* p = copy.Find<Panel>();
    ASSERT_NE(p, nullptr);
    ASSERT_EQ(copy.Children().size(), 1u);
    Hitbox* ownHit = copy.Children()[0]->Find<Hitbox>();
    EXPECT_EQ(p->m_WallTransform.Get(), &copy.GetTransform());
    EXPECT_EQ(p->m_IncorrectCollider.Get(), ownHit);
    EXPECT_EQ(p->m_Self.Get(), p);
    EXPECT_EQ(p->m_CorrectWall.Get(), &wall);
    ASSERT_EQ(p->m_Parts.size(), 2u);
    EXPECT_EQ(p->m_Parts[0].Get(), ownHit);
    EXPECT_EQ(p->m_Parts[1].Get(), wall.Find<Hitbox>());
    // The unlisted reference keeps the original's hitbox, which shows that remapping follows the
    // ENGINE_REFERENCES list and does not search the fields.
    EXPECT_EQ(p->m_Unlisted.Get(), original.m_Unlisted.Get());
    EXPECT_TRUE(p->createdWithOwnRefs);  // remapped before the copy wakes

    EXPECT_FALSE(p->m_OnBroken.HasListeners());
    // The copy is raised first and must leave the counter at 0. The original then brings it to 1,
    // so its subscription has survived the copying.
    p->m_OnBroken.Invoke();
    EXPECT_EQ(m_Subscriber.calls, 0);
    original.m_OnBroken.Invoke();
    EXPECT_EQ(m_Subscriber.calls, 1);
  }
  Subscriber m_Subscriber;
};
}  // namespace

TEST_F(CopyTest, CopyOfALiveObjectRemapsInsideReferencesOnly) {
  Scene& s = EmptyScene();
  SceneObject& wall = s.CreateObject("CorrectWall");
  wall.Add<Hitbox>();
  SceneObject& root = s.CreateObject("IncorrectPanel");
  Panel& original = Build(root, s, wall);
  SceneObject& copy = Spawn(root);
  ExpectCopyOwnsItsInsides(original, copy, wall);
  // The original is untouched.
  EXPECT_EQ(original.m_IncorrectCollider.Get(), root.Children()[0]->Find<Hitbox>());
  // Remapping must write to the copy's fields only; if it wrote through to the source, this would
  // name the copy's transform.
  EXPECT_EQ(original.m_WallTransform.Get(), &root.GetTransform());
}

TEST_F(CopyTest, SpawnedTemplateNamesItsOwnPartsNotThePrototypes) {
  Scene& s = EmptyScene();
  SceneObject& wall = s.CreateObject("CorrectWall");
  wall.Add<Hitbox>();
  ObjectTemplate tmpl("Shard");
  // The template's children are made through the template itself.
  SceneObject& child = tmpl.CreateChild("Incorrect");
  Hitbox& hit = child.Add<Hitbox>();
  Panel& original = tmpl.Root().Add<Panel>();
  original.m_WallTransform = &tmpl.Root().GetTransform();
  original.m_IncorrectCollider = &hit;
  // The wall lives in the scene and not in the template, so it is an outside reference here as
  // well.
  original.m_CorrectWall = &wall;
  original.m_Parts = {Ref<Component>(&hit), Ref<Component>(wall.Find<Hitbox>())};
  original.m_Self = &original;
  original.m_Unlisted = &hit;
  original.m_OnBroken += Action::Bind(&m_Subscriber, &Subscriber::OnBroken);
  // glm::quat takes w first, so this is the identity rotation, and the copy is only moved by one
  // along x.
  SceneObject& copy = Spawn(tmpl.Root(), nullptr, glm::vec3(1, 0, 0), glm::quat(1, 0, 0, 0));
  ExpectCopyOwnsItsInsides(original, copy, wall);
  // One more frame runs with the spawned copy while the template is still in scope.
  Frames(1);
}
