#pragma once
// BreakableSurface: the slab on the face of a correct answer panel. Its outline is a
// polygon in the object's local x-y plane, extruded along local z by Thickness into a
// prism that is both drawn and collided with. Until a valid, hard enough hit it is held
// in place; then it cuts its outline into the Voronoi cells of random sites around the
// point of impact and replaces itself with one shard per cell. Shards are copies of the
// surface's object (generation one more), fly forwards and sideways with the runner's
// speed, fall, and remove themselves after m_LifeTime seconds.
//
// Contract:
// - Driven by UpdateManager in all three passes: the fixed step counts `age`, destroys
//   an object that strays beyond 1000 units and, while whole, zeroes the body's
//   velocities; the late pass puts a whole surface back at its first pose; the frame
//   pass counts a shard's lifetime.
// - A collision that begins on the object is first handed to the panel
//   (CorrectWall::OnCollideCorrectWall), so the panel raises its events whatever the
//   surface decides; the surface then needs its mesh collider enabled, `age` > 5 and a
//   relative speed above MinImpactToBreak. A surface without a panel takes any hit while
//   it is a piece of the content (generation 0); its shards never break.
// - Ahead of the hit (PrepareBreak): a whole surface of generation 0 with an outline
//   larger than MinBreakArea draws its m_DivideCount sites around the origin and
//   computes their Voronoi diagram in the first fixed step in which it could break
//   (`age` > 5) with its body free to move: in a gate, the step after its setter frees
//   the slab, before the runner arrives. The break then moves that diagram to the point
//   of impact (the cells of sites moved together are the moved cells), so the frame of
//   the hit does only the clipping and the shards.
// - Break: gravity on and the body dynamic (a kinematic slab would hang in the air); an
//   outline of at most MinBreakArea falls whole; otherwise m_DivideCount sites (drawn
//   ahead, or now when they were not), one diagram, one clip per site, and a shard for
//   every cell with an area a body can have (at least a millionth of the outline's:
//   slivers and cells of one or two points, which only touch the outline, make none).
//   Fewer than three sites throw "Not implemented for < 3 vertices", leaving the
//   surface released and whole.
// - A shard copies the authored fields and m_Generation, m_CurrentLifeTime, m_IsBreak;
//   `_Area`, m_FirstPosition and `age` start afresh. Its component references are its
//   own (rigid body, collider, mesh holder, renderer; the engine's copy redirects them);
//   m_CorrectWall stays on the panel.
// - The collider gets HullFromPolygon (the 2n corners), the renderer MeshFromPolygon;
//   from the start the collider is unseen by triggers (solid collisions only).
// - MeshFromPolygon gives 6n vertices (front face, back face, four per side quad) and
//   3 x (4n - 4) indices: front fan, back fan, side quads. The engine draws triangles
//   whose corners turn clockwise seen from outside (engine/core/MeshData.h), so every
//   triangle lists its corners in that turn: (0, v, v - 1) for the front fan,
//   (n, n + v - 1, n + v) for the back fan, (s, s + 2, s + 1) and (s, s + 3, s + 2) for
//   a side quad starting at vertex s.

#include "engine/core/MeshData.h"
#include "engine/core/Object.h"
#include "engine/core/ReferenceVisitor.h"
#include "game/frame/DebugViewAttribute.h"
#include "game/frame/UpdatableBehaviour.h"
#include "game/geometry/VoronoiDiagram.h"

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include "engine/resources/ContentReader.h"

#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

namespace engine {
class MeshCollider;
class MeshHolder;
class MeshDrawer;
class PhysicsBody;
class SceneObject;
struct Collision;
}  // namespace engine

namespace game {

class CorrectWall;

// The designer's numbers for the breakable wall (content/Tuning/BreakableWall.json,
// keys as the field names).
struct BreakableWallTuning {
  float MinImpactToBreak = 5.0f;
  float MinBreakArea = 0.01f;
  int32_t DivideCount = 12;
  float ForwardBrakeForcePowerRate = 0.5f;
  float SideBrakeForcePowerRate = 0.5f;
  float LifeTime = 2.0f;

  // A missing or out-of-range value is a problem naming the file and key.
  static BreakableWallTuning Parse(const engine::ContentNode& json);
  // Reads "Tuning/BreakableWall" from the content.
  static BreakableWallTuning Load();
};

// --check-content: checks <contentDir>/Tuning/BreakableWall.json; prints each problem.
bool CheckBreakableWallTuning(const std::string& contentDir, std::ostream& out);

class BreakableSurface final : public UpdatableBehaviour, public IDebugView {
 public:
  ENGINE_COMPONENT(BreakableSurface)
  void CollectDebugView(DebugViewAttribute& view) const override;  // the fields marked for the debug view
  // A copy (a gate from its template, a shard from its slab) points the body, collider,
  // mesh and renderer at its own; the panel stays the one outside the copy.
  void VisitReferences(engine::ReferenceVisitor& visitor) override;

  BreakableSurface();
  BreakableSurface(const BreakableSurface& other);

  // Authored outline (local x-y, counter-clockwise); empty means "a rectangle from the
  // scale" at start. Shards receive their cell here.
  std::vector<glm::vec2> Polygon;
  float Thickness = 1.0f;
  float MinBreakArea = 0.01f;
  float MinImpactToBreak = 50.0f;

  // Smallest share of the outline's area a cell needs to become a shard.
  static constexpr float MIN_SHARD_AREA_FRACTION = 1e-6f;
  static constexpr float MIN_SHARD_MASS = 0.01f;
  static constexpr float MAX_DISTANCE_FROM_ORIGIN = 1000.0f;
  static constexpr int32_t STEPS_BEFORE_BREAKABLE = 5;

  engine::MeshHolder* Filter() const { return m_Filter.Get(); }
  engine::MeshDrawer* MeshDrawer() const { return m_MeshRenderer.Get(); }
  // Makes slab a breakable slab: adds its mesh holder and drawer, its mesh
  // collider, its own body (gravity off until it breaks) and the surface wired
  // to them, in that order. The caller gives the mesh, material, the body's
  // mass or hold, and the tuning.
  static BreakableSurface& AddSlab(engine::SceneObject& slab);

  engine::MeshCollider* MeshCollider() const { return m_MeshCollider.Get(); }
  engine::PhysicsBody* PhysicsBody() const { return m_Rigidbody.Get(); }
  int32_t Generation() const { return m_Generation; }
  void SetGeneration(int32_t generation) { m_Generation = generation; }
  int32_t DivideCount() const { return m_DivideCount; }
  void SetDivideCount(int32_t count) { m_DivideCount = count; }
  bool IsBreak() const { return m_IsBreak; }
  void SetIsBreak(bool isBreak) { m_IsBreak = isBreak; }
  // The outline's area, computed once and cached.
  float Area();

  // Authoring.
  void SetRigidbody(engine::PhysicsBody* body);
  void SetMeshCollider(engine::MeshCollider* collider);
  void SetMeshRenderer(engine::MeshDrawer* renderer);
  void SetFilter(engine::MeshHolder* filter);
  void SetCorrectWall(CorrectWall* wall);
  CorrectWall* GetCorrectWall() const { return m_CorrectWall.Get(); }
  void SetForwardBrakeForcePowerRate(float rate) { m_ForwardBrakeForcePowerRate = rate; }
  void SetSideBrakeForcePowerRate(float rate) { m_SideBrakeForcePowerRate = rate; }
  void SetLifeTime(float seconds) { m_LifeTime = seconds; }
  float LifeTime() const { return m_LifeTime; }
  float CurrentLifeTime() const { return m_CurrentLifeTime; }
  int32_t Age() const { return age; }
  // The designer's numbers (the slab body's mass is the gate's).
  void ApplyTuning(const BreakableWallTuning& tuning);

  // Rebuilds the mesh from Polygon (deriving the rectangle from the scale when empty).
  void Reload();
  // Breaks the surface around a point of its local x-y plane.
  void Break(const glm::vec2& position);
  // Draws the sites (as offsets from the point of impact) and computes their diagram
  // now, for the coming Break. Does nothing for a shard, a surface that is broken or
  // released, one too small to shatter, fewer than three sites, or when already done.
  // A diagram that cannot be computed is left undone: Break draws again and reports.
  void PrepareBreak();
  bool IsBreakPrepared() const { return m_HasPreparedBreak; }

  static engine::MeshData MeshFromPolygon(const std::vector<glm::vec2>& polygon, float thickness);
  // The collider's mesh: the prism's 2n corners alone (front ring, then back ring), no
  // triangles. The collider takes their convex hull in every body mode: the same solid
  // as the drawn prism for a convex outline (every shard's cell is), a third of the
  // points the drawn mesh repeats per face, and none of the cost of a triangle mesh.
  static engine::MeshData HullFromPolygon(const std::vector<glm::vec2>& polygon, float thickness);
  // Box-Muller; a first draw of exactly 0 is taken as the smallest positive float, so
  // the result stays finite.
  static float NormalizedRandom(float mean, float stddev);
  // The Box-Muller step of NormalizedRandom for two given uniform draws.
  static float NormalFromUniforms(float u1, float u2, float mean, float stddev);

  void OnBehaviourStart() override;
  void OnBehaviourDestory() override {}
  void BehaviourUpdate() override;
  void BehaviourFixedUpdate() override;
  void BehaviourLateUpdate() override;

  void OnCollisionBegin(const engine::Collision& collision) override;

 private:
  bool PanelAcceptsHit(const engine::Collision& collision);
  // m_DivideCount site offsets from the point of impact, drawn in index order.
  std::vector<glm::vec2> DrawSiteOffsets() const;
  void MakeShard(const std::vector<glm::vec2>& cell, float cellArea, float runnerSpeed);

  engine::Ref<engine::PhysicsBody> m_Rigidbody;
  engine::Ref<engine::MeshCollider> m_MeshCollider;
  engine::Ref<engine::MeshDrawer> m_MeshRenderer;
  engine::Ref<engine::MeshHolder> m_Filter;
  int32_t m_DivideCount = 10;
  float m_ForwardBrakeForcePowerRate = 0.5f;
  float m_SideBrakeForcePowerRate = 0.5f;
  int32_t m_Generation = 0;
  float m_CurrentLifeTime = 0.0f;
  float _Area = -1.0f;
  bool m_IsBreak = false;
  engine::Ref<CorrectWall> m_CorrectWall;
  glm::vec3 m_FirstPosition{0.0f};
  int32_t age = 0;
  float m_LifeTime = 2.0f;
  // The diagram of the site offsets, drawn ahead of the hit (never copied to a shard).
  VoronoiDiagram m_PreparedDiagram;
  bool m_HasPreparedBreak = false;
};

}  // namespace game
