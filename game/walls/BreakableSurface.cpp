/*
 * Holds a slab still until a hard enough hit, then replaces it with flying copies of itself, each
 * cut to one Voronoi cell. Reload turns the outline into a drawn mesh and a hull, and the fixed
 * and late passes pin the slab while m_IsBreak is false. OnCollisionBegin filters the hit and
 * passes its local point to Break, which clips the outline by a diagram that PrepareBreak may have
 * computed earlier. MakeShard fills in each copy before that copy's own start builds its mesh.
 * m_IsBreak and m_Generation decide which passes act on an object.
 */
#include "game/walls/BreakableSurface.h"

#include "engine/core/Engine.h"
#include "engine/core/Layers.h"
#include "engine/core/Random.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collision.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/PhysicsBody.h"
#include "engine/render/MeshDrawer.h"
#include "engine/render/MeshHolder.h"
#include "game/data/TuningLoader.h"
#include "game/geometry/Geom.h"
#include "game/geometry/VoronoiCalculator.h"
#include "game/geometry/VoronoiClipper.h"
#include "game/player/Player.h"
#include "game/walls/CorrectWall.h"

#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <limits>
#include <stdexcept>

namespace game {

namespace {

constexpr float TWO_PI = 6.2831855f;
constexpr const char* WALL_PART_LAYER = "WallPart";
// Shared by Load and CheckBreakableWallTuning, so the check reads the same table as the game.
constexpr const char* TUNING_TABLE = "BreakableWall";

// The runner's current speed, which sets the shards' push.
float RunnerSpeed() {
  // Without a player the speed is 0, and shards get no push at all: both the forward and the
  // sideways part are multiples of it.
  const Player* player = Player::Instance();
  return player != nullptr ? player->CurrentMoveSpeed() : 0.0f;
}

}  // namespace

// --- Tuning ------------------------------------------------------------------------------

BreakableWallTuning BreakableWallTuning::Parse(const engine::ContentNode& json) {
  BreakableWallTuning t;
  t.MinImpactToBreak = json.Number("MinImpactToBreak", 0.0f, 1000.0f);
  t.MinBreakArea = json.Number("MinBreakArea", 0.0f, 1000.0f);
  // The lower bound of 3 matches the fewest sites a diagram can be computed from.
  t.DivideCount = json.Integer("m_DivideCount", 3, 200);
  t.ForwardBrakeForcePowerRate = json.Number("m_ForwardBrakeForcePowerRate", 0.0f, 100.0f);
  t.SideBrakeForcePowerRate = json.Number("m_SideBrakeForcePowerRate", 0.0f, 100.0f);
  t.LifeTime = json.Number("m_LifeTime", 0.0f, 3600.0f);
  return t;
}

BreakableWallTuning BreakableWallTuning::Load() { return Parse(TuningLoader::ReadTable(TUNING_TABLE).Root()); }

BreakableSurface& BreakableSurface::AddSlab(engine::SceneObject& slab) {
  auto& holder = slab.Add<engine::MeshHolder>();
  auto& drawer = slab.Add<engine::MeshDrawer>();
  auto& collider = slab.Add<engine::MeshCollider>();
  auto& body = slab.Add<engine::PhysicsBody>();
  body.SetGravityEnabled(false);
  auto& surface = slab.Add<BreakableSurface>();
  surface.SetRigidbody(&body);
  surface.SetMeshCollider(&collider);
  surface.SetMeshRenderer(&drawer);
  surface.SetFilter(&holder);
  return surface;
}

bool CheckBreakableWallTuning(const std::string& contentDir, std::ostream& out) {
  const auto file = engine::ContentFile::FromFolder(contentDir, std::string("Tuning/") + TUNING_TABLE + ".json",
                                                    engine::ContentMode::CollectAll);
  // The parsed values are dropped; Parse runs here only so that its range and key problems are
  // collected in the file.
  if (file.IsParsed()) BreakableWallTuning::Parse(file.Root().AsObject());
  for (const auto& p : file.Problems()) out << p.what() << "\n";
  return file.Problems().empty();
}

// --- Surface -----------------------------------------------------------------------------

BreakableSurface::BreakableSurface() {
  SetAddUpdateList(true);
  SetAddFixedUpdateList(true);
  SetAddLateUpdateList(true);
}

// A field added to the class must be listed here to reach gate copies and shards. Whatever is left
// out takes its default initializer, as the prepared diagram and its flag do.
BreakableSurface::BreakableSurface(const BreakableSurface& other)
    : UpdatableBehaviour(other),
      Polygon(other.Polygon),
      Thickness(other.Thickness),
      MinBreakArea(other.MinBreakArea),
      MinImpactToBreak(other.MinImpactToBreak),
      m_Rigidbody(other.m_Rigidbody),
      m_MeshCollider(other.m_MeshCollider),
      m_MeshRenderer(other.m_MeshRenderer),
      m_Filter(other.m_Filter),
      m_DivideCount(other.m_DivideCount),
      m_ForwardBrakeForcePowerRate(other.m_ForwardBrakeForcePowerRate),
      m_SideBrakeForcePowerRate(other.m_SideBrakeForcePowerRate),
      m_Generation(other.m_Generation),
      m_CurrentLifeTime(other.m_CurrentLifeTime),
      m_IsBreak(other.m_IsBreak),
      m_CorrectWall(other.m_CorrectWall),
      m_LifeTime(other.m_LifeTime) {
  // _Area, m_FirstPosition and age start at their construction values.
}

void BreakableSurface::VisitReferences(engine::ReferenceVisitor& visitor) {
  UpdatableBehaviour::VisitReferences(visitor);
  visitor(m_Rigidbody, m_MeshCollider, m_MeshRenderer, m_Filter, m_CorrectWall);
}

float BreakableSurface::Area() {
  // A negative value marks the area as not computed. Code that changes Polygon must reset it to
  // -1, as Reload does, or set the new area itself, as MakeShard does.
  if (_Area < 0.0f) {
    _Area = Geom::Area(Polygon);
  }
  return _Area;
}

void BreakableSurface::SetRigidbody(engine::PhysicsBody* body) { m_Rigidbody.Reset(body); }
void BreakableSurface::SetMeshCollider(engine::MeshCollider* collider) { m_MeshCollider.Reset(collider); }
void BreakableSurface::SetMeshRenderer(engine::MeshDrawer* renderer) { m_MeshRenderer.Reset(renderer); }
void BreakableSurface::SetFilter(engine::MeshHolder* filter) { m_Filter.Reset(filter); }

void BreakableSurface::SetCorrectWall(CorrectWall* wall) { m_CorrectWall.Reset(wall); }

void BreakableSurface::ApplyTuning(const BreakableWallTuning& tuning) {
  MinImpactToBreak = tuning.MinImpactToBreak;
  MinBreakArea = tuning.MinBreakArea;
  m_DivideCount = tuning.DivideCount;
  m_ForwardBrakeForcePowerRate = tuning.ForwardBrakeForcePowerRate;
  m_SideBrakeForcePowerRate = tuning.SideBrakeForcePowerRate;
  m_LifeTime = tuning.LifeTime;
}

void BreakableSurface::OnBehaviourStart() {
  age = 0;
  // No trigger of the game looks for a panel or its shards, and the shards start inside
  // the panel's own hit box: unseen by triggers, they cost no contact test against it.
  if (engine::MeshCollider* collider = m_MeshCollider.Get()) {
    collider->SetSeenByTriggers(false);
  }
  // This is the position the late pass restores, so a slab has to be in its place before it
  // starts.
  m_FirstPosition = GetTransform().Position();
  Reload();
}

void BreakableSurface::Reload() {
  engine::Transform& transform = GetTransform();
  // A scale of (4, 3, 0.2) gives corners from (-2, -1.5) to (2, 1.5) and a thickness of 0.2. The
  // scale then becomes 1, otherwise the size would apply twice. A width set through the scale, as
  // CorrectWall::SetWallSize does, therefore has to arrive before this runs. Later calls find an
  // outline and leave the scale alone.
  if (Polygon.empty()) {
    const glm::vec3 s = transform.LocalScale();
    Polygon.push_back({-s.x / 2, -s.y / 2});
    Polygon.push_back({s.x / 2, -s.y / 2});
    Polygon.push_back({s.x / 2, s.y / 2});
    Polygon.push_back({-s.x / 2, s.y / 2});
    Thickness = s.z * 0.5f * 2.0f;
    transform.SetLocalScale({1.0f, 1.0f, 1.0f});
    _Area = -1.0f;
  }
  if (engine::MeshCollider* collider = m_MeshCollider.Get()) {
    collider->SetMesh(HullFromPolygon(Polygon, Thickness));
  }
  engine::MeshData mesh = MeshFromPolygon(Polygon, Thickness);
  if (engine::MeshHolder* filter = m_Filter.Get()) {
    filter->SetMeshData(std::move(mesh));
  }
}

void BreakableSurface::BehaviourUpdate() {
  // Generation 0 never expires by time, even when it has fallen whole; only the distance test in
  // the fixed step removes it.
  if (m_Generation < 1) {
    return;
  }
  m_CurrentLifeTime += engine::Time::Delta();
  if (m_CurrentLifeTime >= m_LifeTime) {
    engine::Destroy(Owner());
  }
}

void BreakableSurface::BehaviourFixedUpdate() {
  ++age;
  if (glm::length(GetTransform().Position()) > MAX_DISTANCE_FROM_ORIGIN) {
    engine::Destroy(Owner());
  }
  // Shards are created with m_IsBreak set, so they keep their velocity while a whole slab loses
  // whatever a contact gave it.
  if (!m_IsBreak) {
    if (engine::PhysicsBody* body = m_Rigidbody.Get()) {
      body->SetVelocity(glm::vec3(0.0f));
      body->SetAngularVelocity(glm::vec3(0.0f));
      // The same age limit as in OnCollisionBegin, so the sixth step is the earliest. If the
      // computation fails, the flag stays false and the next step tries again with new draws.
      if (!m_HasPreparedBreak && age > STEPS_BEFORE_BREAKABLE && !body->IsKinematic()) {
        PrepareBreak();
      }
    }
  }
}

void BreakableSurface::BehaviourLateUpdate() {
  if (m_IsBreak) {
    return;
  }
  engine::Transform& transform = GetTransform();
  transform.SetPosition(m_FirstPosition);
  // The rotation goes back to identity rather than to a recorded one, so a whole slab stays
  // aligned with the world axes.
  transform.SetRotation(glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
}

bool BreakableSurface::PanelAcceptsHit(const engine::Collision& collision) {
  // Asking the panel has side effects, as it raises its events on an accepted hit, so ask once per
  // collision. Shards refer to the same panel, whose flag the accepted hit has already set.
  if (CorrectWall* wall = m_CorrectWall.Get()) {
    return wall->OnCollideCorrectWall(collision);
  }
  // A free-standing surface (no panel to ask): any hit counts while it is a piece of the
  // content; its shards have no panel flag to stop them, so they never break.
  return m_Generation == 0;
}

void BreakableSurface::OnCollisionBegin(const engine::Collision& collision) {
  if (!PanelAcceptsHit(collision)) {
    return;
  }
  const engine::MeshCollider* collider = m_MeshCollider.Get();
  if (collider == nullptr || !collider->Enabled()) {
    return;
  }
  if (age <= STEPS_BEFORE_BREAKABLE) {
    return;
  }
  // A speed of exactly MinImpactToBreak does not break the slab, and the negated form also rejects
  // a NaN speed.
  if (!(glm::length(collision.RelativeVelocity) > MinImpactToBreak)) {
    return;
  }
  // From here on the fixed and late passes stop pinning the object. A generation 0 slab struck by
  // something on the WallPart layer is released this way without being cut.
  m_IsBreak = true;
  if (collision.OtherObject != nullptr &&
      collision.OtherObject->Layer() == engine::Layers::LayerIndex(WALL_PART_LAYER) && m_Generation == 0) {
    return;
  }
  // With no contact point the object's own position is used, which maps to the local origin, the
  // middle of a rectangle derived from the scale. The local z is dropped because the outline is
  // flat.
  const glm::vec3 contact = collision.Contacts.empty() ? GetTransform().Position() : collision.Contacts.front().Point;
  const glm::vec3 local = GetTransform().ToLocalPoint(contact);
  Break({local.x, local.y});
}

void BreakableSurface::Break(const glm::vec2& position) {
  // The body is released before the area test, so that an outline too small to cut still falls.
  if (engine::PhysicsBody* body = m_Rigidbody.Get()) {
    body->SetGravityEnabled(true);
    // A slab still kinematic (its setter never freed it) would hang in the air whole or
    // as shards that never fall.
    body->SetIsKinematic(false);
  }
  const float area = Area();
  if (!(area > MinBreakArea)) {
    return;
  }

  VoronoiDiagram diagram;
  // Clamped before the cast, since a negative count would turn into a huge unsigned size.
  const auto count = static_cast<std::size_t>(std::max(m_DivideCount, 0));
  // A prepared diagram is used only if its site count still fits, because SetDivideCount may have
  // changed the number since.
  if (m_HasPreparedBreak && m_PreparedDiagram.Sites().size() == count) {
    diagram = std::move(m_PreparedDiagram);
  } else {
    VoronoiCalculator().CalculateDiagram(DrawSiteOffsets(), diagram);
  }
  m_HasPreparedBreak = false;
  m_PreparedDiagram.Clear();
  // Each site lands at exactly position + offset, the float it would have been had it
  // been drawn around the point of impact.
  diagram.Translate(position);

  VoronoiClipper clipper;
  std::vector<glm::vec2> clipped;
  // Nothing in the loop changes the runner's speed: read once, not per shard.
  const float runnerSpeed = RunnerSpeed();
  // For a 4 x 3 slab the area is 12, so cells of 0.000012 or less are skipped.
  const float smallest = area * MIN_SHARD_AREA_FRACTION;
  for (int32_t s = 0; s < m_DivideCount; ++s) {
    clipper.ClipSite(diagram, Polygon, s, clipped);
    if (clipped.size() < 3) {
      continue;
    }
    const float cellArea = Geom::Area(clipped);
    if (!(cellArea > smallest)) {
      continue;
    }
    MakeShard(clipped, cellArea, runnerSpeed);
  }

  // Comes after the loop because each shard is spawned from this object.
  Owner().SetSwitchedOn(false);
  engine::Destroy(Owner());
}

std::vector<glm::vec2> BreakableSurface::DrawSiteOffsets() const {
  std::vector<glm::vec2> offsets(static_cast<std::size_t>(std::max(m_DivideCount, 0)));
  for (glm::vec2& offset : offsets) {
    // The absolute value folds negative radii back, and the angle is uniform, so sites gather
    // around the impact in local units whatever the slab's size. A radius of 0.5 at a quarter turn
    // gives (0, 0.5).
    const float r = std::fabs(NormalizedRandom(0.5f, 0.5f));
    const float theta = engine::Random::Fraction() * TWO_PI;
    offset = {r * std::cos(theta), r * std::sin(theta)};
  }
  return offsets;
}

void BreakableSurface::PrepareBreak() {
  // Uses the same area test as Break, so no sites are drawn for a slab that would only fall whole.
  if (m_HasPreparedBreak || m_IsBreak || m_Generation != 0 || m_DivideCount < 3 || !(Area() > MinBreakArea)) {
    return;
  }
  try {
    VoronoiCalculator().CalculateDiagram(DrawSiteOffsets(), m_PreparedDiagram);
    // Set only after the calculation has returned, so an exception leaves the break unprepared.
    m_HasPreparedBreak = true;
  } catch (const std::exception&) {
    // Repeated or collinear draws: left for Break, which draws again and reports.
    m_PreparedDiagram.Clear();
  }
}

void BreakableSurface::MakeShard(const std::vector<glm::vec2>& cell, float cellArea, float runnerSpeed) {
  engine::SceneObject& self = Owner();
  engine::Transform& transform = GetTransform();
  // The cell is in the slab's local coordinates and is not recentred, so the copy needs exactly
  // the slab's parent and local pose for the pieces to fit together.
  engine::SceneObject& copy = engine::Spawn(self, transform.Parent());
  copy.GetTransform().SetLocalPosition(transform.LocalPosition());
  copy.GetTransform().SetLocalRotation(transform.LocalRotation());
  const int32_t wallPart = engine::Layers::LayerIndex(WALL_PART_LAYER);
  // A negative index means the layer is not defined; the shard then keeps the layer it was spawned
  // with.
  if (wallPart >= 0) {
    copy.SetLayer(wallPart);
  }

  BreakableSurface* shard = copy.Find<BreakableSurface>();
  if (shard == nullptr) {
    return;
  }
  // These must be set before the shard starts: its Reload builds from this Polygon and, as it is
  // not empty, skips the rectangle from the scale.
  shard->Thickness = Thickness;
  shard->Polygon.assign(cell.begin(), cell.end());
  shard->m_IsBreak = true;
  shard->m_Generation = m_Generation + 1;
  shard->_Area = cellArea;
  // Until the shard starts and builds its own mesh, its collider would still be the
  // whole slab; it collides with nothing meanwhile.
  if (engine::MeshCollider* collider = shard->m_MeshCollider.Get()) {
    collider->SetMesh({});
  }

  engine::PhysicsBody* body = shard->m_Rigidbody.Get();
  const engine::PhysicsBody* own = m_Rigidbody.Get();
  if (body != nullptr) {
    // Mass is shared by area: a slab of mass 10 and area 12 gives a cell of area 3 a mass of 2.5.
    // The floor keeps tiny cells from getting almost none.
    const float mass = own != nullptr ? own->Mass() * cellArea / Area() : 1.0f;
    body->SetMass(std::max(mass, MIN_SHARD_MASS));
    const float v = runnerSpeed;
    const float f = m_ForwardBrakeForcePowerRate;
    const float k = m_SideBrakeForcePowerRate;
    // The absolute value keeps the random range in order for a negative speed or rate. With a
    // speed of 10 and both rates 0.5, the push is 5 along z and between -5 and 5 along x.
    const float bound = std::fabs(k * v);
    const float q = engine::Random::Between(-bound, bound);
    body->ChangeVelocity(glm::vec3(0.0f, 0.0f, 1.0f) * (f * v) + glm::vec3(1.0f, 0.0f, 0.0f) * q);
  }
}

engine::MeshData BreakableSurface::MeshFromPolygon(const std::vector<glm::vec2>& polygon, float thickness) {
  engine::MeshData mesh;
  const auto n = static_cast<uint32_t>(polygon.size());
  const float e = thickness * 0.5f;
  // Corners are repeated so that each face has its own flat normal. A rectangle gives 24 vertices
  // and 36 indices.
  mesh.Positions.reserve(6u * n);
  mesh.Normals.reserve(6u * n);
  for (const glm::vec2& p : polygon) {
    mesh.Positions.push_back({p.x, p.y, e});
    mesh.Normals.push_back({0.0f, 0.0f, 1.0f});
  }
  for (const glm::vec2& p : polygon) {
    mesh.Positions.push_back({p.x, p.y, -e});
    mesh.Normals.push_back({0.0f, 0.0f, -1.0f});
  }
  for (uint32_t i = 0; i < n; ++i) {
    const glm::vec2& pi = polygon[i];
    const glm::vec2& pj = polygon[i + 1 == n ? 0 : i + 1];
    const glm::vec3 edge{pj.x - pi.x, pj.y - pi.y, 0.0f};
    // For a counter-clockwise outline this points outwards: a bottom edge along (1, 0) gives (0,
    // -1).
    const glm::vec3 side = glm::cross(edge, glm::vec3(0.0f, 0.0f, 1.0f));
    const float length = glm::length(side);
    // An edge of zero length has no direction; its quad has no area either.
    const glm::vec3 normal = length > 0.0f ? side / length : glm::vec3(0.0f);
    mesh.Positions.push_back({pi.x, pi.y, e});
    mesh.Positions.push_back({pi.x, pi.y, -e});
    mesh.Positions.push_back({pj.x, pj.y, -e});
    mesh.Positions.push_back({pj.x, pj.y, e});
    for (int c = 0; c < 4; ++c) {
      mesh.Normals.push_back(normal);
    }
  }
  // With no points the unsigned 4n - 4 would wrap round and reserve a huge block.
  if (n >= 2) {
    mesh.Indices.reserve(3u * (4u * n - 4u));
  }
  // A fan from corner 0 fills a convex outline; four corners give (0, 2, 1) and (0, 3, 2).
  for (uint32_t v = 2; v < n; ++v) {
    mesh.Indices.insert(mesh.Indices.end(), {0u, v, v - 1});
  }
  for (uint32_t v = 2; v < n; ++v) {
    mesh.Indices.insert(mesh.Indices.end(), {n, n + v - 1, n + v});
  }
  for (uint32_t i = 0; i < n; ++i) {
    // Skips the 2n face vertices, then four per earlier edge: with four corners, edge 1 starts at
    // 12.
    const uint32_t s = 2 * n + 4 * i;
    mesh.Indices.insert(mesh.Indices.end(), {s, s + 2, s + 1, s, s + 3, s + 2});
  }
  return mesh;
}

engine::MeshData BreakableSurface::HullFromPolygon(const std::vector<glm::vec2>& polygon, float thickness) {
  engine::MeshData hull;
  // The same half thickness as in MeshFromPolygon, so the solid and the drawn prism line up.
  const float e = thickness * 0.5f;
  hull.Positions.reserve(2 * polygon.size());
  for (const glm::vec2& p : polygon) {
    hull.Positions.push_back({p.x, p.y, e});
  }
  for (const glm::vec2& p : polygon) {
    hull.Positions.push_back({p.x, p.y, -e});
  }
  return hull;
}

float BreakableSurface::NormalizedRandom(float mean, float stddev) {
  // Drawn in separate statements to fix their order, which function arguments would not guarantee.
  const float u1 = engine::Random::Fraction();
  const float u2 = engine::Random::Fraction();
  return NormalFromUniforms(u1, u2, mean, stddev);
}

float BreakableSurface::NormalFromUniforms(float u1, float u2, float mean, float stddev) {
  // ln(0) is minus infinity: a site at an infinite radius would poison the diagram.
  if (!(u1 > 0.0f)) {
    u1 = std::numeric_limits<float>::min();
  }
  // A u1 of about 0.135 gives a factor of 2 and a u2 of 0.25 a sine of 1, so mean 0.5 and
  // deviation 0.5 yield 1.5.
  return mean + std::sqrt(-2.0f * std::log(u1)) * std::sin(u2 * TWO_PI) * stddev;
}

void BreakableSurface::CollectDebugView(DebugViewAttribute& view) const {
  view.Field("m_Generation", m_Generation);
  view.Field("m_CurrentLifeTime", m_CurrentLifeTime);
}

}  // namespace game
