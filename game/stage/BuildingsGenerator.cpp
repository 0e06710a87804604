/*
 * Lines both sides of the corridor with randomly picked buildings and tints them for the stage.
 * GenerateBuildings sets the shared material colours, then runs GenerateRow for each side.
 * GenerateRow spawns, places and records buildings along z until the row is long enough. Each
 * building after the first goes to CutFront with the bounds of the one before it, which trims the
 * front to what that neighbour leaves visible. WindowsIn does the same for the window mesh and
 * caches the result for both rows.
 */
#include "game/stage/BuildingsGenerator.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/render/MeshHolder.h"

#include "engine/core/Engine.h"
#include "engine/core/Layers.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/SceneObject.h"
#include "game/stage/StageGenerator.h"

namespace game {
namespace {

// Entry k of list, or the first entry when the list is shorter; false when empty.
bool ColorAt(const std::vector<glm::vec4>& list, int32_t k, glm::vec4& out) {
  if (list.empty()) return false;
  out = size_t(k) < list.size() ? list[size_t(k)] : list[0];
  return true;
}

}  // namespace

void BuildingsGenerator::GenerateBuildings() {
  m_BackGroundColorDataTable.Reset(engine::Scenes().FindLive<BackGroundColorDataTable>());
  if (BackGroundColorDataTable* table = m_BackGroundColorDataTable.Get();
      table && !table->BackGorundColorList().empty()) {
    const int32_t stage = m_GameProgressData ? m_GameProgressData->StageNumber() : 1;
    const int32_t n = int32_t(table->BackGorundColorList().size());
    // Wraps the stage onto the colour sets, also below 1, where % alone would be negative. With 4
    // sets, stage 6 gives 5 % 4 = 1, and stage 0 gives (-1 + 4) % 4 = 3.
    const int32_t k = ((stage - 1) % n + n) % n;
    glm::vec4 c;
    // GenerateRow puts this same material on its buildings, so one change tints them all.
    if (m_UseMaterial && ColorAt(table->BuildingColorList(), k, c)) m_UseMaterial->SetColor(c);
    if (m_FogMaterial && ColorAt(table->FogColorList(), k, c)) m_FogMaterial->SetColor(c);
  } else {
    engine::Log::Warning("Colour table has no colour sets; the buildings and the fog keep their authored colours");
  }
  if (m_BuildingList.empty()) {
    engine::Log::Warning("No building templates; the corridor has no buildings");
    return;
  }
  if (engine::Transform* right = m_RightBuildingsParent.Get()) GenerateRow(*right, 1.f, m_RightGeneratedBuildings);
  if (engine::Transform* left = m_LeftBuildingsParent.Get()) GenerateRow(*left, -1.f, m_LeftGeneratedBuildings);
}

// Keeps the triangles whose bounding rectangle touches one of the parts, measured as u across the
// front and world height. The key holds the source mesh, the side and the parts, so mirrored cuts
// stay apart.
std::shared_ptr<engine::Mesh> BuildingsGenerator::WindowsIn(const std::shared_ptr<engine::Mesh>& mesh,
                                                            const glm::mat4& model, const engine::Bounds& body,
                                                            float side, const std::vector<FrontPart>& parts) {
  // Buildings of one kind behind neighbours of one kind are cut alike: one mesh for them all.
  std::string key = std::to_string(mesh->Id()) + (side > 0.f ? "R" : "L");
  // Heights are taken from the building's origin, as U is already taken from its body, so equal
  // buildings at different places share a key. Rounding to thousandths hides float noise: 1.2341
  // becomes 1234.
  const glm::vec3 origin(model[3]);
  for (const FrontPart& p : parts)
    for (float v : {p.U0, p.U1, p.Y0 - origin.y, p.Y1 - origin.y}) key += ":" + std::to_string(std::lround(v * 1000.f));
  if (auto it = m_CutWindows.find(key); it != m_CutWindows.end()) return it->second;
  const engine::MeshData& from = mesh->Data();
  engine::MeshData out;
  // Vertices are copied whole and just the index list is thinned, so the kept indices stay valid.
  out.Positions = from.Positions;
  out.Normals = from.Normals;
  out.Uvs = from.Uvs;
  for (size_t i = 0; i + 2 < from.Indices.size(); i += 3) {
    float u0 = INFINITY, u1 = -INFINITY, y0 = INFINITY, y1 = -INFINITY;
    for (size_t k = 0; k < 3; ++k) {
      const glm::vec3 w(model * glm::vec4(from.Positions[from.Indices[i + k]], 1.f));
      // Measured from the corridor side: with a body from 5 to 9 on the right, x = 6 gives 1;
      // mirrored on the left, x = -6 in -9 to -5 also gives 1.
      const float u = side > 0.f ? w.x - body.Min().x : body.Max().x - w.x;
      u0 = std::min(u0, u);
      u1 = std::max(u1, u);
      y0 = std::min(y0, w.y);
      y1 = std::max(y1, w.y);
    }
    // Touching counts: a window on the edge of a part shows.
    for (const FrontPart& p : parts)
      if (u1 >= p.U0 && u0 <= p.U1 && y1 >= p.Y0 && y0 <= p.Y1) {
        out.Indices.insert(out.Indices.end(), from.Indices.begin() + long(i), from.Indices.begin() + long(i) + 3);
        // A triangle touching two parts is added once.
        break;
      }
  }
  auto cut = std::make_shared<engine::Mesh>(std::move(out), mesh->Name() + "Cut");
  m_CutWindows.emplace(std::move(key), cut);
  return cut;
}

// Both bounds must be in final world positions. The front is split into rectangles; those behind
// the neighbour are left out or moved to the layer for higher cameras.
void BuildingsGenerator::CutFront(engine::SceneObject& building, const engine::Bounds& body,
                                  const engine::Bounds& before, float side) {
  if (!(m_FrontSight > 0.f)) return;
  // Hidden from every camera, or only from those that do not see the layer "HighView".
  const int32_t highView = engine::Layers::LayerIndex("HighView");
  // A neighbour below these heights can be seen over, so the front then stays whole.
  const bool hiddenFromAll = before.Max().y >= m_FrontViewHeight;
  const bool hiddenFromLow = m_FrontLowViewHeight > 0.f && before.Max().y >= m_FrontLowViewHeight && highView >= 0;
  if (!hiddenFromAll && !hiddenFromLow) return;
  // Found before pieces are spawned, since those become children of the same building.
  engine::SceneObject *front = nullptr, *frontWindows = nullptr;
  for (engine::SceneObject* child : building.Children()) {
    if (child->Name() == "Front") front = child;
    if (child->Name() == "FrontWindows") frontWindows = child;
  }
  if (!front || !front->Find<engine::MeshDrawer>()) return;
  // Along the front: u from the corridor's side (0) outwards (width).
  const float width = body.Size().x, top = body.Max().y, bottom = body.Min().y;
  // The neighbour's outer edge as u: on the right, a body starting at 5 and a neighbour ending at
  // 8 give 3.
  const float reach = side > 0.f ? before.Max().x - body.Min().x : body.Max().x - before.Min().x;
  // The part seen through the gap between the buildings: a gap of 2 and a sight of 1.5 show 3
  // units, at most the full width.
  const float strip = std::clamp(m_GenerateInterval * m_FrontSight, 0.f, width);
  const float hidden = std::clamp(reach, strip, width);  // the neighbour covers u in [strip, hidden]
  const glm::vec3 scale = building.GetTransform().LocalScale();
  const float z = front->GetTransform().Position().z;
  // Places a piece of the front over u0..u1, y0..y1 (world units).
  const auto place = [&](engine::SceneObject& piece, float u0, float u1, float y0, float y1) {
    const float x0 = side > 0.f ? body.Min().x + u0 : body.Max().x - u1;
    engine::Transform& t = piece.GetTransform();
    t.SetPosition({x0 + (u1 - u0) * 0.5f, (y0 + y1) * 0.5f, z});
    // Pieces are children of the building, so its scale is divided out: 3 world units under a
    // scale of 1.5 become 2. The tiny floor avoids a division by zero.
    t.SetLocalScale(glm::vec3(u1 - u0, y1 - y0, 1.f) / glm::max(scale, glm::vec3(1e-6f)));
  };
  // With width 10, strip 3, hidden 8, heights 0 to 20 and a neighbour 12 high, the kept parts are
  // u 0 to 3 and 8 to 10 at full height and 3 to 8 from 12 up. The high part is 3 to 8 from 0 to
  // 12.
  std::vector<FrontPart> kept{{0.f, strip, bottom, top}}, high;
  if (hidden < width) kept.push_back({hidden, width, bottom, top});
  if (before.Max().y < top && hidden > strip) kept.push_back({strip, hidden, before.Max().y, top});
  // What a higher camera may see over the neighbour's roof.
  if (!hiddenFromAll && hidden > strip) high.push_back({strip, hidden, bottom, std::min(before.Max().y, top)});
  // Starts at 1 because entry 0 is covered by the original front, shrunk last.
  for (size_t k = 1; k < kept.size(); ++k)
    place(engine::Spawn(*front, &building.GetTransform()), kept[k].U0, kept[k].U1, kept[k].Y0, kept[k].Y1);
  for (const FrontPart& p : high) {
    engine::SceneObject& piece = engine::Spawn(*front, &building.GetTransform());
    piece.SetLayer(highView);
    place(piece, p.U0, p.U1, p.Y0, p.Y1);
  }
  place(*front, 0.f, strip, bottom, top);

  auto* holder = frontWindows ? frontWindows->Find<engine::MeshHolder>() : nullptr;
  if (!holder || !holder->SharedMesh()) return;
  // Both cuts start from this uncut mesh, which the pointer keeps alive after the holder gets its
  // new one.
  const std::shared_ptr<engine::Mesh> all = holder->SharedMesh();
  const glm::mat4 model = frontWindows->GetTransform().LocalToWorldMatrix();
  if (!high.empty()) {
    engine::SceneObject& copy = engine::Spawn(*frontWindows, &building.GetTransform());
    copy.SetLayer(highView);
    copy.Find<engine::MeshHolder>()->SetMesh(WindowsIn(all, model, body, side, high));
  }
  holder->SetMesh(WindowsIn(all, model, body, side, kept));
}

void BuildingsGenerator::GenerateRow(engine::Transform& parent, float side,
                                     std::vector<engine::Ref<engine::MeshDrawer>>& placed) {
  const glm::vec3 A = parent.Position();
  // Without a stage generator the row is just as long as the margin.
  const float limit = (m_StageGenerator ? m_StageGenerator->TotalStageLength() : 0.f) + ROW_MARGIN;
  const int32_t layer = engine::Layers::LayerIndex("Building");
  float Z = A.z;
  float C = 0.f;
  for (;;) {
    const int32_t pick = engine::Random::Between(0, int32_t(m_BuildingList.size()));
    engine::ObjectTemplate* tmpl = m_BuildingList[size_t(pick)].Get();
    if (!tmpl) {
      engine::Log::Warning("Building template " + std::to_string(pick) + " is missing; the row ends here");
      return;
    }
    engine::SceneObject& building = engine::Spawn(tmpl->Root(), &parent);
    engine::Transform& t = building.GetTransform();
    // Scaled before the bounds are read, because the placement and the row length depend on the
    // final size.
    t.SetLocalScale(t.LocalScale() * m_ScaleMultiply);
    if (layer >= 0) building.SetLayer(layer);
    engine::MeshDrawer* renderer = building.Find<engine::MeshDrawer>();
    if (!renderer) {
      engine::Log::Warning("Building template without a mesh drawer on its root; the row ends here");
      engine::Destroy(building);
      return;
    }
    // One entry per material slot, and at least one, all sharing m_UseMaterial.
    std::vector<std::shared_ptr<engine::Material>> slots(std::max<size_t>(renderer->Materials().size(), 1),
                                                         m_UseMaterial);
    renderer->SetMaterials(std::move(slots));
    renderer->SetReceivesShadows(false);

    const glm::vec3 p = t.Position();
    const engine::Bounds bounds = renderer->GetBounds();
    const glm::vec3 c = bounds.Center();
    const glm::vec3 e = bounds.Extents();
    const float anchorX = parent.Position().x;
    glm::vec3 to;
    if (side > 0.f) {
      // p - c is the pivot's offset from the centre of the bounds, weighted per axis by XZ. At
      // weight 1 the inner face lands on the anchor: anchor 10 and half width 4 span 10 to 18.
      to.x = (p.x - c.x) * XZ.x + (anchorX + e.x);
      to.z = (p.z - c.z) * XZ.z + Z + e.z;
    } else {
      to.x = (p.x - c.x) * XZ.x + (anchorX - e.x);
      // The left row starts one interval further along than the right.
      to.z = (p.z - c.z) * XZ.z + (Z + e.z + m_GenerateInterval);
    }
    to.y = A.y + (p.y - c.y) * XZ.y;
    t.SetPosition(to);

    const float d = bounds.Size().z;
    // A building that would reach the limit is removed, not shortened. With limit 100, depth 20
    // and gap 5, C runs 0, 25, 50, 75 and four are kept; the fifth would reach 120.
    if (C + d >= limit) {
      engine::Destroy(building);
      return;
    }
    if (!(d + m_GenerateInterval > 0.f)) {
      // Nothing would ever end the row: keep this one and stop.
      engine::Log::Warning("Buildings without depth and no gap between them; the row ends after one");
      placed.emplace_back(renderer);
      return;
    }
    // The bounds are read again because the earlier ones predate the move.
    if (!placed.empty())
      if (engine::MeshDrawer* before = placed.back().Get())
        CutFront(building, renderer->GetBounds(), before->GetBounds(), side);
    placed.emplace_back(renderer);
    Z += e.z + e.z + m_GenerateInterval;
    C += d + m_GenerateInterval;
  }
}

}  // namespace game
