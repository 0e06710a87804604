#pragma once
// Base of the collision shapes (BoxCollider, MeshCollider). A collider joins the
// PhysicsWorld of the running engine while it is enabled on an active object of
// a loaded scene and leaves it when disabled, deactivated or destroyed; a
// disabled collider neither collides nor notifies. It moves with its object:
// with a PhysicsBody on the same object it is that body's shape (the first
// enabled collider of the object; further ones follow the object as kinematic
// shapes), without one it is static (still following the transform if the game
// moves it). A collider on a child of a body's object is static too: it follows
// the child's transform every step but does not push, so put the colliders of a
// moving body on the body's own object. Shape settings may change at any time; the world rebuilds the
// shape before the next step. With no PhysicsWorld system a collider does nothing;
// a world added later takes in the colliders already enabled.
#include <cstdint>

#include "engine/core/Bounds.h"
#include "engine/core/Component.h"

namespace engine {

class PhysicsBody;

class Collider : public Component {
 public:
  Collider() = default;
  Collider(const Collider& other);
  ~Collider() override;

  // A trigger reports overlaps (OnTrigger*) and never pushes anything.
  bool IsTrigger() const { return m_IsTrigger; }
  void SetTrigger(bool trigger);

  // False: no trigger reports this collider, and it reports no trigger (debris that no
  // trigger cares about, spawned inside one, costs a contact test per step otherwise).
  // Solid collisions are unchanged. Turned off inside a trigger, the overlap ends with
  // one exit. True at construction.
  bool SeenByTriggers() const { return m_SeenByTriggers; }
  void SetSeenByTriggers(bool seen);

  // The PhysicsBody on this object, or null for a static collider.
  PhysicsBody* Body() const;
  // World-space box around the shape, from the object's current transform.
  Bounds WorldBounds() const;

  // Grows with every change of the shape settings; the world rebuilds on change.
  uint64_t ShapeVersion() const { return m_ShapeVersion; }
  // The shape's own box in the object's unscaled local space.
  virtual Bounds LocalBounds() const = 0;
  // False while the collider has nothing to collide with (a mesh collider before
  // its mesh arrives).
  virtual bool HasShape() const { return true; }

  void OnEnabled() override;
  void OnDisabled() override;

  // Changes whenever any collider is switched on or off or changes its shape:
  // what the physics world worked out about which collider drives a body
  // stays true until then (and until the object's components change).
  static uint64_t SetupEpoch() { return s_SetupEpoch; }

 protected:
  void MarkShapeChanged() {
    ++m_ShapeVersion;
    ++s_SetupEpoch;
  }

 private:
  bool m_IsTrigger = false;
  bool m_SeenByTriggers = true;
  uint64_t m_ShapeVersion = 1;
  static inline uint64_t s_SetupEpoch = 1;
};

}  // namespace engine
