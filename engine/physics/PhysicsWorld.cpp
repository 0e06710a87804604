#include "engine/physics/PhysicsWorld.h"

#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <map>
#include <stdexcept>
#include <unordered_map>
#include <vector>

#include <glm/gtc/quaternion.hpp>

#include "engine/core/Layers.h"
#include "engine/core/SceneManager.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/PhysicsBody.h"

namespace engine {
namespace {

btVector3 ToBt(glm::vec3 v) { return {v.x, v.y, v.z}; }
glm::vec3 ToGlm(const btVector3& v) { return {v.x(), v.y(), v.z()}; }
btQuaternion ToBt(glm::quat q) { return {q.x, q.y, q.z, q.w}; }
glm::quat ToGlm(const btQuaternion& q) { return glm::quat(q.w(), q.x(), q.y(), q.z()); }

// Solid contacts closer than this count as touching: resting bodies hover at a
// few millimetres with Bullet's margins, and a stricter test would make a box on
// the floor flicker between exit and enter.
constexpr float TOUCH_SLOP = 0.01f;
// Hulls carry a thin margin on the outside; shards are small, so keep it thin.
constexpr float HULL_MARGIN = 0.01f;

enum class BodyMode : int32_t { Static, Kinematic, Dynamic };

// The body's second user index marks a collider that triggers do not see.
constexpr int UNSEEN_BY_TRIGGERS = 1;
bool IsTriggerBody(const btCollisionObject* o) { return !o->hasContactResponse(); }
bool UnseenByTriggers(const btCollisionObject* o) { return o->getUserIndex2() == UNSEEN_BY_TRIGGERS; }

// Bullet skips every pair of static or kinematic objects. A static trigger must
// still see a kinematic body (and a trigger carried on a moving object must see
// a static one), so those pairs get through when one side is a trigger. A pair
// of a trigger and a collider unseen by triggers never gets through.
class TriggerAwareDispatcher final : public btCollisionDispatcher {
 public:
  using btCollisionDispatcher::btCollisionDispatcher;
  // Whether two bodies are colliders of the same object, which never touch.
  bool (*sameObject)(const btCollisionObject*, const btCollisionObject*) = nullptr;
  bool needsCollision(const btCollisionObject* a, const btCollisionObject* b) override {
    if (sameObject && sameObject(a, b)) return false;
    if ((IsTriggerBody(a) && UnseenByTriggers(b)) || (IsTriggerBody(b) && UnseenByTriggers(a))) return false;
    if (a->isStaticOrKinematicObject() && b->isStaticOrKinematicObject()) {
      bool trigger = !a->hasContactResponse() || !b->hasContactResponse();
      bool moving = a->isKinematicObject() || b->isKinematicObject();
      return trigger && moving && a->checkCollideWith(b) && b->checkCollideWith(a);
    }
    return btCollisionDispatcher::needsCollision(a, b);
  }
};

// Collects every trigger a fast body's sphere passes on its way through a step.
struct TriggerSweep final : btCollisionWorld::ConvexResultCallback {
  const btCollisionObject* self = nullptr;
  std::vector<const btCollisionObject*> hits;
  bool needsCollision(btBroadphaseProxy* proxy) const override {
    if (!ConvexResultCallback::needsCollision(proxy)) return false;
    auto* obj = static_cast<const btCollisionObject*>(proxy->m_clientObject);
    return obj != self && !obj->hasContactResponse();
  }
  btScalar addSingleResult(btCollisionWorld::LocalConvexResult& r, bool) override {
    if (std::find(hits.begin(), hits.end(), r.m_hitCollisionObject) == hits.end())
      hits.push_back(r.m_hitCollisionObject);
    return m_closestHitFraction;  // keep sweeping: we want all of them
  }
};

}  // namespace

struct PhysicsWorld::Record {
  Ref<Collider> collider;
  Collider* raw = nullptr;
  const SceneObject* owner = nullptr;  // only compared: which object the collider is on
  uint64_t seq = 0;
  std::unique_ptr<btTriangleMesh> triangles;
  std::unique_ptr<btCollisionShape> leaf;
  btCollisionShape* shape = nullptr;
  std::unique_ptr<btRigidBody> body;
  bool inWorld = false;
  uint64_t shapeVersion = 0;
  glm::vec3 scale{0.f};
  BodyMode mode = BodyMode::Static;
  bool trigger = false;
  bool seenByTriggers = true;
  int32_t layer = -1;
  float mass = -1.f;
  uint64_t stamp = 0;
  glm::vec3 com{0.f};   // centre of mass in the object's (scaled) local frame
  Ref<PhysicsBody> rb;  // the body this collider is the shape of
  glm::vec3 preVelocity{0.f};
  btTransform prePose;
  float radius = 0.f;  // smallest half extent: CCD sphere
  // Which body the collider belongs to and drives, worked out again when a
  // collider anywhere or a component of its object changes.
  uint64_t setupEpoch = 0, componentsVersion = 0;
  PhysicsBody* ownBody = nullptr;
  PhysicsBody* drivenBody = nullptr;
  bool isMesh = false;
  bool soleCollider = false;  // the object has no other collider
  // An interpolated body's poses before and after its last step (its
  // object's transform), and whether its transform shows a blend of them.
  bool drawPoses = false, blended = false;
  glm::vec3 fromPosition{0.f}, toPosition{0.f};
  glm::quat fromRotation{1.f, 0.f, 0.f, 0.f}, toRotation{1.f, 0.f, 0.f, 0.f};
};
struct PhysicsWorld::PairState {
  std::pair<uint64_t, uint64_t> key;  // the two colliders' registration numbers, lower first
  Ref<Collider> a, b;
  bool trigger = false;
  std::vector<Contact> contacts;    // as seen by a
  glm::vec3 relativeVelocity{0.f};  // as seen by a
};

namespace {
// A pair as the next step remembers it: enough to tell it ended.
struct PairSeen {
  std::pair<uint64_t, uint64_t> key;
  Ref<Collider> a, b;
  bool trigger = false;
  glm::vec3 relativeVelocity{0.f};
};
}  // namespace

struct PhysicsWorld::Impl {
  using PairKey = std::pair<uint64_t, uint64_t>;

  btDefaultCollisionConfiguration config;
  TriggerAwareDispatcher dispatcher{&config};
  btDbvtBroadphase broadphase;
  btSequentialImpulseConstraintSolver solver;
  btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &config};
  std::vector<std::unique_ptr<Record>> records;  // registration order
  std::unordered_map<const Collider*, Record*> byCollider;
  uint64_t nextSeq = 1;
  bool masksChanged = false;
  // The touching pairs of the last step, by key. Every buffer of the contact
  // bookkeeping lives on from step to step, so a steady scene steps without
  // touching the heap.
  std::vector<PairSeen> previous;
  // This step's pairs: the first touchingCount slots (a pair may take more than
  // one while the step runs; Notify merges them), and their order by key.
  std::vector<PairState> touching;
  size_t touchingCount = 0;
  std::vector<uint32_t> order;
  std::vector<PairSeen> ends;  // the pairs that ended, while they are delivered
  struct Event {
    int32_t kind;  // ContactKind
    uint32_t index;
  };
  std::vector<Event> events;
  Collision collision;                    // handed to the handlers
  std::vector<Ref<Component>> receivers;  // the components a notification goes to

  Impl() { dispatcher.sameObject = &SameObject; }
  static bool SameObject(const btCollisionObject* a, const btCollisionObject* b) {
    auto* ra = static_cast<const Record*>(a->getUserPointer());
    auto* rb = static_cast<const Record*>(b->getUserPointer());
    return ra && rb && ra->owner == rb->owner;
  }
  static bool MakeShape(Record& r, Collider& c, glm::vec3 scale, BodyMode mode);
  static void MakeBody(Record& r, BodyMode mode);
  PairState& AddPair(Record& a, Record& b);
  void SwitchMode(Record& r, BodyMode mode);

  void RemoveFromWorld(Record& r) {
    if (r.inWorld) world.removeRigidBody(r.body.get());
    r.inWorld = false;
  }
  void FreeBody(Record& r) {
    RemoveFromWorld(r);
    r.body.reset();
    r.leaf.reset();
    r.triangles.reset();
    r.shape = nullptr;
  }
  void Erase(const Collider* c) {
    auto it = byCollider.find(c);
    if (it == byCollider.end()) return;
    Record* r = it->second;
    uint64_t seq = r->seq;
    FreeBody(*r);
    byCollider.erase(it);
    std::erase_if(records, [&](auto& p) { return p.get() == r; });
    std::erase_if(previous, [&](const PairSeen& p) { return p.key.first == seq || p.key.second == seq; });
  }
};

PhysicsWorld::PhysicsWorld() : m_Impl(std::make_unique<Impl>()) {
  std::fill(std::begin(m_LayerMasks), std::end(m_LayerMasks), 0xffffffffu);
  m_Impl->world.setGravity(ToBt(m_Gravity));
  // Box against box goes through the general convex test, which keeps the
  // boxes' rounded edges (their margins): Bullet's own box-box test treats
  // them as sharp, and a body sliding over a row of boxes (floor tiles) caught
  // a seam's corner and stopped there.
  m_Impl->dispatcher.registerCollisionCreateFunc(
      BOX_SHAPE_PROXYTYPE, BOX_SHAPE_PROXYTYPE,
      m_Impl->config.getCollisionAlgorithmCreateFunc(CONVEX_HULL_SHAPE_PROXYTYPE, CONVEX_HULL_SHAPE_PROXYTYPE));
  // Colliders enabled before the world was added join now.
  if (Engine* e = Engine::Current())
    for (Collider* c : e->Scenes().FindAllLive<Collider>())
      if (c->IsInEffect() && c->IsCreated()) Register(*c);
}

PhysicsWorld::~PhysicsWorld() {
  for (auto& r : m_Impl->records) m_Impl->FreeBody(*r);
}

void PhysicsWorld::SetGravity(glm::vec3 g) {
  m_Gravity = g;
  m_Impl->world.setGravity(ToBt(g));
  for (auto& r : m_Impl->records)
    if (r->body) r->body->activate(true);
}

void PhysicsWorld::SetLayersPassThrough(int32_t a, int32_t b, bool ignore) {
  if (a < 0 || a > 31 || b < 0 || b > 31) throw std::invalid_argument("SetLayersPassThrough: layer out of 0..31");
  auto set = [&](int32_t x, int32_t y) {
    if (ignore)
      m_LayerMasks[x] &= ~(1u << y);
    else
      m_LayerMasks[x] |= 1u << y;
  };
  set(a, b);
  set(b, a);
  m_Impl->masksChanged = true;
}

void PhysicsWorld::SetLayersPassThrough(const std::string& a, const std::string& b, bool ignore) {
  int32_t la = Layers::LayerIndex(a), lb = Layers::LayerIndex(b);
  if (la < 0) throw std::invalid_argument("Unknown layer \"" + a + "\"");
  if (lb < 0) throw std::invalid_argument("Unknown layer \"" + b + "\"");
  SetLayersPassThrough(la, lb, ignore);
}

bool PhysicsWorld::LayersPassThrough(int32_t a, int32_t b) const {
  if (a < 0 || a > 31 || b < 0 || b > 31) return false;
  return (m_LayerMasks[a] & (1u << b)) == 0;
}

void PhysicsWorld::Register(Collider& c) {
  if (m_Impl->byCollider.count(&c)) return;
  auto r = std::make_unique<Record>();
  r->collider.Reset(&c);
  r->raw = &c;
  r->owner = &c.Owner();
  r->seq = m_Impl->nextSeq++;
  m_Impl->byCollider[&c] = r.get();
  m_Impl->records.push_back(std::move(r));
}

void PhysicsWorld::Unregister(Collider& c) { m_Impl->Erase(&c); }

int32_t PhysicsWorld::ColliderCount() const { return static_cast<int32_t>(m_Impl->records.size()); }

void PhysicsWorld::OnObjectFreed(SceneObject& go) {
  std::vector<const Collider*> gone;
  for (auto& r : m_Impl->records)
    if (!r->collider || &r->raw->Owner() == &go) gone.push_back(r->raw);
  for (auto* c : gone) m_Impl->Erase(c);
}

namespace {

bool IsLive(const Collider& c) {
  const SceneObject& go = c.Owner();
  return c.Enabled() && go.IsOnInTree() && !go.IsDestroyQueued();
}

// The rigid body this collider is the shape of: the object's PhysicsBody, if this
// is the first enabled collider with a shape on the object.
PhysicsBody* DrivingBody(const Collider& c) {
  PhysicsBody* rb = c.Body();
  if (!rb) return nullptr;
  for (auto& comp : c.Owner().Components()) {
    auto* other = dynamic_cast<const Collider*>(comp.get());
    if (other && other->Enabled() && other->HasShape()) return other == &c ? rb : nullptr;
  }
  return nullptr;
}

int32_t CollidersOn(const SceneObject& go) {
  int32_t n = 0;
  for (auto& comp : go.Components())
    if (dynamic_cast<const Collider*>(comp.get())) ++n;
  return n;
}

btTransform PoseOf(const Transform& t, glm::vec3 com) {
  glm::quat q = t.Rotation();
  return btTransform(ToBt(q), ToBt(t.Position() + q * com));
}

}  // namespace

// The collision shape of a collider at the given scale, held by the record:
// a box (off-centre: about the body's centre of mass), a convex hull for dynamic or
// index-less meshes, a triangle mesh otherwise. False for a collider kind that
// has no shape.
bool PhysicsWorld::Impl::MakeShape(Record& r, Collider& c, glm::vec3 scale, BodyMode mode) {
  r.com = glm::vec3(0.f);
  if (auto* box = dynamic_cast<BoxCollider*>(&c)) {
    glm::vec3 half = glm::max(box->Size() * 0.5f * scale, glm::vec3(1e-4f));
    auto shape = std::make_unique<btBoxShape>(ToBt(half));
    shape->setMargin(std::clamp(0.2f * std::min({half.x, half.y, half.z}), 1e-4f, 0.04f));
    r.radius = std::min({half.x, half.y, half.z});
    // An off-centre box is carried by the body's centre of mass, as a hull's
    // centroid is (a compound around it lost its contacts now and then).
    r.com = box->Center() * scale;
    r.shape = shape.get();
    r.leaf = std::move(shape);
    return true;
  }
  auto* mesh = dynamic_cast<MeshCollider*>(&c);
  if (!mesh) return false;
  const MeshData& m = mesh->SharedMesh();
  glm::vec3 lo(1e30f), hi(-1e30f);
  for (auto& p : m.Positions) {
    lo = glm::min(lo, p * scale);
    hi = glm::max(hi, p * scale);
  }
  r.radius = std::max(0.5f * std::min({hi.x - lo.x, hi.y - lo.y, hi.z - lo.z}), 1e-3f);
  if (mode == BodyMode::Dynamic || m.Indices.empty()) {
    // Bullet takes the shape's origin as the centre of mass: centre the hull.
    glm::vec3 centroid(0.f);
    for (auto& p : m.Positions) centroid += p * scale;
    centroid /= static_cast<float>(m.Positions.size());
    auto hull = std::make_unique<btConvexHullShape>();
    for (auto& p : m.Positions) hull->addPoint(ToBt(p * scale - centroid), false);
    hull->recalcLocalAabb();
    hull->setMargin(HULL_MARGIN);
    r.com = centroid;
    r.shape = hull.get();
    r.leaf = std::move(hull);
  } else {
    r.triangles = std::make_unique<btTriangleMesh>();
    for (size_t i = 0; i + 2 < m.Indices.size(); i += 3)
      r.triangles->addTriangle(ToBt(m.Positions[m.Indices[i]] * scale), ToBt(m.Positions[m.Indices[i + 1]] * scale),
                               ToBt(m.Positions[m.Indices[i + 2]] * scale));
    auto tri = std::make_unique<btBvhTriangleMeshShape>(r.triangles.get(), true);
    r.shape = tri.get();
    r.leaf = std::move(tri);
  }
  return true;
}

// A fresh Bullet body around the record's shape, flagged for its mode.
void PhysicsWorld::Impl::MakeBody(Record& r, BodyMode mode) {
  btRigidBody::btRigidBodyConstructionInfo info(0.f, nullptr, r.shape);
  info.m_friction = 0.6f;
  info.m_restitution = 0.f;
  info.m_linearDamping = 0.f;
  info.m_angularDamping = 0.f;
  r.body = std::make_unique<btRigidBody>(info);
  r.body->setUserPointer(&r);
  r.body->setUserIndex2(r.seenByTriggers ? 0 : UNSEEN_BY_TRIGGERS);
  int flags = r.body->getCollisionFlags() | btRigidBody::CF_STATIC_OBJECT;
  if (r.trigger) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
  if (mode != BodyMode::Static) flags &= ~btCollisionObject::CF_STATIC_OBJECT;
  if (mode == BodyMode::Kinematic) flags |= btCollisionObject::CF_KINEMATIC_OBJECT;
  r.body->setCollisionFlags(flags);
  r.body->setFlags(r.body->getFlags() | BT_DISABLE_WORLD_GRAVITY);
  if (mode == BodyMode::Kinematic) r.body->setActivationState(DISABLE_DEACTIVATION);
  r.stamp = 0;
}

// A mode switch on an unchanged shape: flags and mass only, the body stays.
void PhysicsWorld::Impl::SwitchMode(Record& r, BodyMode mode) {
  RemoveFromWorld(r);
  r.mode = mode;
  r.mass = -1.f;
  int flags =
      r.body->getCollisionFlags() & ~(btCollisionObject::CF_KINEMATIC_OBJECT | btCollisionObject::CF_STATIC_OBJECT);
  if (mode == BodyMode::Kinematic) flags |= btCollisionObject::CF_KINEMATIC_OBJECT;
  if (mode == BodyMode::Static) flags |= btCollisionObject::CF_STATIC_OBJECT;
  r.body->setCollisionFlags(flags);
  r.body->forceActivationState(mode == BodyMode::Kinematic ? DISABLE_DEACTIVATION : ACTIVE_TAG);
  r.body->setDeactivationTime(0.f);
  r.stamp = 0;
}

PhysicsWorld::PhysicsWorld::PairState& PhysicsWorld::Impl::AddPair(Record& a, Record& b) {
  Record* x = &a;
  Record* y = &b;
  if (x->seq > y->seq) std::swap(x, y);
  // A new slot each time; Notify merges the slots of one pair.
  if (touchingCount == touching.size()) touching.emplace_back();
  PairState& p = touching[touchingCount++];
  p.key = {x->seq, y->seq};
  p.a = x->collider;
  p.b = y->collider;
  p.trigger = x->trigger || y->trigger;
  p.relativeVelocity = y->preVelocity - x->preVelocity;
  p.contacts.clear();
  return p;
}

void PhysicsWorld::Step(float h) {
  ++m_StepCount;
  if (!(h > 0.f)) return;
  SyncScene(h);
  Simulate(h);
  WriteBackPoses();
  CompareContacts();
  Notify();
}

// 1. Colliders to bodies: shapes, modes, masses, layers, poses and velocities.
void PhysicsWorld::SyncScene(float h) {
  Impl& I = *m_Impl;
  for (auto& rp : I.records) SyncRecord(*rp, h);
  I.masksChanged = false;
}

void PhysicsWorld::SyncRecord(Record& r, float h) {
  Impl& I = *m_Impl;
  Collider* c = r.collider.Get();
  if (!c || !IsLive(*c) || !c->HasShape()) {
    I.FreeBody(r);
    return;
  }
  Transform& t = c->GetTransform();
  // The only collider of its object drives the object's body whenever it gets here
  // (enabled, with a shape): colliders elsewhere switching (a burst of shards starting,
  // or going) change nothing for it.
  if (r.componentsVersion != c->Owner().ComponentsVersion() ||
      (!r.soleCollider && r.setupEpoch != Collider::SetupEpoch())) {
    r.setupEpoch = Collider::SetupEpoch();
    r.componentsVersion = c->Owner().ComponentsVersion();
    r.ownBody = c->Body();
    r.drivenBody = DrivingBody(*c);
    r.isMesh = dynamic_cast<MeshCollider*>(c) != nullptr;
    r.soleCollider = CollidersOn(c->Owner()) == 1;
  }
  PhysicsBody* rb = r.drivenBody;
  BodyMode mode = !rb ? BodyMode::Static : rb->IsKinematic() ? BodyMode::Kinematic : BodyMode::Dynamic;
  if (rb == nullptr && r.ownBody) mode = BodyMode::Kinematic;  // extra collider of a body
  glm::vec3 scale = glm::abs(t.LossyScale());
  int32_t layer = std::clamp(c->Owner().Layer(), 0, 31);

  bool sameShape = r.body && r.shapeVersion == c->ShapeVersion() && r.scale == scale && r.trigger == c->IsTrigger();
  if (sameShape && r.mode != mode && !r.isMesh) {
    // Only mesh colliders change shape between dynamic and non-dynamic.
    I.SwitchMode(r, mode);
  } else if (!sameShape || r.mode != mode) {
    I.FreeBody(r);
    r.shapeVersion = c->ShapeVersion();
    r.scale = scale;
    r.trigger = c->IsTrigger();
    r.seenByTriggers = c->SeenByTriggers();
    r.mode = mode;
    r.mass = -1.f;
    if (!Impl::MakeShape(r, *c, scale, mode)) return;  // an unknown collider kind has no shape
    Impl::MakeBody(r, mode);
  }
  r.rb.Reset(rb);

  if (mode == BodyMode::Dynamic && r.mass != rb->Mass()) {
    btVector3 inertia(0, 0, 0);
    r.shape->calculateLocalInertia(rb->Mass(), inertia);
    r.body->setMassProps(rb->Mass(), inertia);
    r.body->updateInertiaTensor();
    r.mass = rb->Mass();
  } else if (mode != BodyMode::Dynamic && r.mass != 0.f) {
    r.body->setMassProps(0.f, btVector3(0, 0, 0));
    r.body->updateInertiaTensor();
    r.mass = 0.f;
  }

  if (!r.inWorld || r.layer != layer || I.masksChanged) {
    I.RemoveFromWorld(r);
    r.layer = layer;
    I.world.addRigidBody(r.body.get(), static_cast<int>(1u << layer), static_cast<int>(m_LayerMasks[layer]));
    r.inWorld = true;
  }

  // Transform to body: whoever moved the object between steps wins.
  uint64_t stamp = t.WorldStamp();
  if (stamp != r.stamp) {
    btTransform pose = PoseOf(t, r.com);
    // A kinematic body keeps its last pose as the interpolation start, so
    // Bullet derives its velocity from the move (except when first placed).
    if (mode != BodyMode::Kinematic || r.stamp == 0) r.body->setInterpolationWorldTransform(pose);
    r.body->setWorldTransform(pose);
    if (mode == BodyMode::Static)
      I.world.updateSingleAabb(r.body.get());
    else
      r.body->activate(true);
    r.stamp = stamp;
  }
  r.prePose = r.body->getWorldTransform();

  if (mode == BodyMode::Dynamic)
    PushMotion(r, *rb, h);
  else {
    r.preVelocity = rb ? rb->Velocity() : glm::vec3(0.f);
    if (rb) rb->TakePendingAcceleration(h);
  }
}

// Sleep requests, locked axes, gravity, pending forces, drag and continuous
// detection of a dynamic body.
void PhysicsWorld::PushMotion(Record& r, PhysicsBody& rb, float h) {
  switch (rb.TakeSleepRequest()) {
    case PhysicsBody::SleepRequest::Sleep:
      r.body->setActivationState(ISLAND_SLEEPING);
      break;
    case PhysicsBody::SleepRequest::Wake:
      r.body->activate(true);
      break;
    case PhysicsBody::SleepRequest::None:
      break;
  }
  uint32_t k = rb.LockedAxes();
  glm::vec3 linear(k & kLockMoveX ? 0.f : 1.f, k & kLockMoveY ? 0.f : 1.f, k & kLockMoveZ ? 0.f : 1.f);
  glm::vec3 angular(k & kLockTurnX ? 0.f : 1.f, k & kLockTurnY ? 0.f : 1.f, k & kLockTurnZ ? 0.f : 1.f);
  r.body->setLinearFactor(ToBt(linear));
  r.body->setAngularFactor(ToBt(angular));
  r.body->setGravity(ToBt(rb.GravityEnabled() ? m_Gravity : glm::vec3(0.f)));
  glm::vec3 v = (rb.Velocity() + rb.TakePendingAcceleration(h)) / (1.f + rb.Drag() * h);
  glm::vec3 w = rb.AngularVelocity() / (1.f + rb.AngularDrag() * h);
  v *= linear;
  w *= angular;
  if (r.body->getActivationState() != ISLAND_SLEEPING) {
    r.body->setLinearVelocity(ToBt(v));
    r.body->setAngularVelocity(ToBt(w));
  }
  r.preVelocity = v;
  bool ccd = rb.ContinuousDetection();
  r.body->setCcdMotionThreshold(ccd ? r.radius : 0.f);
  r.body->setCcdSweptSphereRadius(ccd ? r.radius * 0.9f : 0.f);
}

// 2. One Bullet step, no substeps.
void PhysicsWorld::Simulate(float h) {
  Impl& I = *m_Impl;
  I.world.stepSimulation(h, 0, h);
  // Kinematic bodies moved by the game: their speed is the move over the step.
  for (auto& rp : I.records)
    if (rp->inWorld && rp->mode == BodyMode::Kinematic) rp->preVelocity = ToGlm(rp->body->getLinearVelocity());
}

// 3. Dynamic bodies to transforms and PhysicsBody state; fast bodies sweep for
// the triggers they passed within the step.
void PhysicsWorld::WriteBackPoses() {
  Impl& I = *m_Impl;
  I.touchingCount = 0;
  for (auto& rp : I.records) {
    Record& r = *rp;
    if (!r.inWorld || r.mode != BodyMode::Dynamic || !r.rb) continue;
    Collider* c = r.collider.Get();
    PhysicsBody* rb = r.rb.Get();
    const btTransform& pose = r.body->getWorldTransform();
    glm::quat q = ToGlm(pose.getRotation());
    Transform& t = c->GetTransform();
    t.SetPose(ToGlm(pose.getOrigin()) - q * r.com, q);
    r.stamp = t.WorldStamp();
    r.drawPoses = rb->Interpolated();
    r.blended = false;
    if (r.drawPoses) {
      r.fromRotation = ToGlm(r.prePose.getRotation());
      r.fromPosition = ToGlm(r.prePose.getOrigin()) - r.fromRotation * r.com;
      r.toPosition = t.Position();
      r.toRotation = q;
    }
    rb->SetSimulatedState(ToGlm(r.body->getLinearVelocity()), ToGlm(r.body->getAngularVelocity()),
                          r.body->getActivationState() == ISLAND_SLEEPING);
    if (rb->ContinuousDetection() && r.seenByTriggers && (pose.getOrigin() - r.prePose.getOrigin()).length2() > 1e-12f)
      SweepTriggers(r);
  }
}

void PhysicsWorld::BeforeFixedPass() {
  for (auto& rp : m_Impl->records) {
    Record& r = *rp;
    if (!r.blended) continue;
    r.blended = false;
    Collider* c = r.collider.Get();
    if (!c) continue;
    Transform& t = c->GetTransform();
    if (t.WorldStamp() != r.stamp) continue;  // moved since: the move wins
    t.SetPose(r.toPosition, r.toRotation);
    r.stamp = t.WorldStamp();
  }
}

void PhysicsWorld::BeforeFramePass(float blend) {
  for (auto& rp : m_Impl->records) {
    Record& r = *rp;
    if (!r.drawPoses || !r.inWorld || r.mode != BodyMode::Dynamic) continue;
    Collider* c = r.collider.Get();
    PhysicsBody* rb = r.rb.Get();
    if (!c || !rb || !rb->Interpolated()) {
      r.drawPoses = false;
      continue;
    }
    Transform& t = c->GetTransform();
    if (t.WorldStamp() != r.stamp) {  // moved by the game since the step: drawn where it was put
      r.drawPoses = false;
      continue;
    }
    t.SetPose(r.fromPosition + (r.toPosition - r.fromPosition) * blend,
              glm::slerp(r.fromRotation, r.toRotation, blend));
    r.stamp = t.WorldStamp();
    r.blended = true;
  }
}

void PhysicsWorld::SweepTriggers(Record& r) {
  Impl& I = *m_Impl;
  const btTransform& pose = r.body->getWorldTransform();
  btSphereShape sphere(r.radius);
  TriggerSweep sweep;
  sweep.self = r.body.get();
  sweep.m_collisionFilterGroup = static_cast<int>(1u << r.layer);
  sweep.m_collisionFilterMask = static_cast<int>(m_LayerMasks[r.layer]);
  btTransform from(btQuaternion::getIdentity(), r.prePose.getOrigin());
  btTransform to(btQuaternion::getIdentity(), pose.getOrigin());
  I.world.convexSweepTest(&sphere, from, to, sweep);
  for (auto* hit : sweep.hits) {
    auto* other = static_cast<Record*>(hit->getUserPointer());
    if (other && other->collider && !Impl::SameObject(r.body.get(), hit)) I.AddPair(r, *other);
  }
}

// 4. The touching pairs of this step, with their contact points as seen by
// the collider registered first.
void PhysicsWorld::CompareContacts() {
  Impl& I = *m_Impl;
  for (int i = 0; i < I.dispatcher.getNumManifolds(); ++i) {
    btPersistentManifold* m = I.dispatcher.getManifoldByIndexInternal(i);
    auto* r0 = static_cast<Record*>(m->getBody0()->getUserPointer());
    auto* r1 = static_cast<Record*>(m->getBody1()->getUserPointer());
    if (!r0 || !r1 || !r0->collider || !r1->collider) continue;
    bool trigger = r0->trigger || r1->trigger;
    float threshold = trigger ? 0.f : TOUCH_SLOP;
    PairState* pair = nullptr;
    for (int j = 0; j < m->getNumContacts(); ++j) {
      const btManifoldPoint& p = m->getContactPoint(j);
      if (p.getDistance() > threshold) continue;
      if (!pair) pair = &I.AddPair(*r0, *r1);
      // normalWorldOnB points from body1 towards body0.
      bool zeroIsA = r0->seq < r1->seq;
      Contact cp;
      cp.Point = ToGlm((p.getPositionWorldOnA() + p.getPositionWorldOnB()) * 0.5f);
      cp.Normal = ToGlm(p.m_normalWorldOnB) * (zeroIsA ? 1.f : -1.f);
      cp.Separation = p.getDistance();
      pair->contacts.push_back(cp);
    }
  }
}

namespace {

enum class ContactKind { Begin, Stay, End };

// One notification of one pair to the components of one side's object. Stops
// as soon as either collider is no longer live (a handler may destroy,
// deactivate or disable either side). contacts is null for an end.
void Deliver(ContactKind kind, const Ref<Collider>& a, const Ref<Collider>& b, bool trigger, glm::vec3 relativeVelocity,
             const std::vector<Contact>* contacts, bool toA, Collision& col, std::vector<Ref<Component>>& receivers) {
  Collider* self = (toA ? a : b).Get();
  Collider* other = (toA ? b : a).Get();
  if (!self || !other || !IsLive(*self) || !IsLive(*other)) return;
  col.Contacts.clear();
  if (!trigger) {
    col.OtherObject = &other->Owner();
    col.OtherTransform = &other->GetTransform();
    col.OtherCollider = other;
    col.OtherBody = other->Body();
    col.RelativeVelocity = toA ? relativeVelocity : -relativeVelocity;
    if (kind != ContactKind::End && contacts)
      for (Contact cp : *contacts) {
        if (!toA) cp.Normal = -cp.Normal;
        cp.ThisCollider = self;
        cp.OtherCollider = other;
        col.Contacts.push_back(cp);
      }
  }
  receivers.clear();
  for (auto& comp : self->Owner().Components()) receivers.emplace_back(comp.get());
  for (auto& ref : receivers) {
    Component* comp = ref.Get();
    Collider* o = (toA ? b : a).Get();
    Collider* s = (toA ? a : b).Get();
    if (!comp || !s || !o || !IsLive(*s) || !IsLive(*o)) return;
    if (!comp->Enabled() || !comp->IsCreated()) continue;
    static const char* NOTIFICATION_NAMES[2][3] = {{"OnCollisionBegin", "OnCollisionStay", "OnCollisionEnd"},
                                                   {"OnTriggerBegin", "OnTriggerStay", "OnTriggerEnd"}};
    const char* name = NOTIFICATION_NAMES[trigger ? 1 : 0][static_cast<int>(kind)];
    Engine::Guard(comp, name, [&] {
      if (trigger) {
        if (kind == ContactKind::Begin)
          comp->OnTriggerBegin(*o);
        else if (kind == ContactKind::Stay)
          comp->OnTriggerStay(*o);
        else
          comp->OnTriggerEnd(*o);
      } else {
        if (kind == ContactKind::Begin)
          comp->OnCollisionBegin(col);
        else if (kind == ContactKind::Stay)
          comp->OnCollisionStay(col);
        else
          comp->OnCollisionEnd(col);
      }
    });
  }
}

}  // namespace

// 5. Begin and stay for this step's pairs (in pair order), then end for the
// pairs that are gone, each to side a and then side b.
void PhysicsWorld::Notify() {
  Impl& I = *m_Impl;
  // This step's slots by key; the slots of one pair become its first.
  I.order.resize(I.touchingCount);
  for (uint32_t i = 0; i < uint32_t(I.touchingCount); ++i) I.order[i] = i;
  std::stable_sort(I.order.begin(), I.order.end(),
                   [&](uint32_t x, uint32_t y) { return I.touching[x].key < I.touching[y].key; });
  size_t unique = 0;
  for (size_t k = 0; k < I.order.size(); ++k) {
    PairState& p = I.touching[I.order[k]];
    if (unique > 0 && I.touching[I.order[unique - 1]].key == p.key) {
      auto& into = I.touching[I.order[unique - 1]].contacts;
      into.insert(into.end(), p.contacts.begin(), p.contacts.end());
      continue;
    }
    I.order[unique++] = I.order[k];
  }
  I.order.resize(unique);
  // Kept apart from previous: colliders leaving during delivery erase their
  // pairs from there, never from what is being delivered (this step's slots
  // and the ended pairs).
  I.events.clear();
  I.ends.clear();
  auto seen = I.previous.begin();
  for (uint32_t i : I.order) {
    const PairState& p = I.touching[i];
    while (seen != I.previous.end() && seen->key < p.key) I.ends.push_back(*seen++);
    const bool stays = seen != I.previous.end() && seen->key == p.key;
    if (stays) ++seen;
    I.events.push_back({int32_t(stays ? ContactKind::Stay : ContactKind::Begin), i});
  }
  I.ends.insert(I.ends.end(), seen, I.previous.end());
  I.previous.clear();
  for (uint32_t i : I.order) {
    const PairState& p = I.touching[i];
    I.previous.push_back(PairSeen{p.key, p.a, p.b, p.trigger, p.relativeVelocity});
  }
  for (const Impl::Event& e : I.events) {
    const PairState& p = I.touching[e.index];
    for (bool toA : {true, false})
      Deliver(ContactKind(e.kind), p.a, p.b, p.trigger, p.relativeVelocity, &p.contacts, toA, I.collision, I.receivers);
  }
  for (const PairSeen& p : I.ends)
    for (bool toA : {true, false})
      Deliver(ContactKind::End, p.a, p.b, p.trigger, p.relativeVelocity, nullptr, toA, I.collision, I.receivers);
}

}  // namespace engine
