#pragma once
// What a collision notification carries to the components of one of the two
// objects: the other object, its transform, collider and rigid body, the contact
// points and the relative velocity. Built by PhysicsWorld after the step and
// valid for the duration of the handler call only (copy what you keep). The
// pointers are never null except OtherBody (absent for static colliders).
#include <vector>

#include <glm/vec3.hpp>

namespace engine {

class Collider;
class SceneObject;
class PhysicsBody;
class Transform;

struct Contact {
  glm::vec3 Point{0.f};    // world position, midway between the two surfaces
  glm::vec3 Normal{0.f};   // unit, from the other collider towards this one
  float Separation = 0.f;  // negative while penetrating
  Collider* ThisCollider = nullptr;
  Collider* OtherCollider = nullptr;
};

struct Collision {
  SceneObject* OtherObject = nullptr;
  Transform* OtherTransform = nullptr;
  Collider* OtherCollider = nullptr;
  PhysicsBody* OtherBody = nullptr;
  std::vector<Contact> Contacts;  // empty for collision end
  // The other body's velocity minus this one's, both as they were when the step
  // began (before the solver stopped them), so it is the approach speed.
  glm::vec3 RelativeVelocity{0.f};
};

}  // namespace engine
