#include "game/stage/BuildingsGenerator.h"

#include <algorithm>
#include <string>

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
    const int32_t k = ((stage - 1) % n + n) % n;
    glm::vec4 c;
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

void BuildingsGenerator::CutFront(engine::SceneObject& building, const engine::Bounds& body,
                                  const engine::Bounds& before, float side) const {
  if (!(m_FrontSight > 0.f) || before.Max().y < m_FrontViewHeight) return;
  engine::SceneObject* front = nullptr;
  for (engine::SceneObject* child : building.Children())
    if (child->Name() == "Front") front = child;
  if (!front || !front->Find<engine::MeshDrawer>()) return;
  // Along the front: u from the corridor's side (0) outwards (width).
  const float width = body.Size().x, top = body.Max().y, bottom = body.Min().y;
  const float reach = side > 0.f ? before.Max().x - body.Min().x : body.Max().x - before.Min().x;
  const float strip = std::clamp(m_GenerateInterval * m_FrontSight, 0.f, width);
  const float hidden = std::clamp(reach, strip, width);  // the neighbour covers u in [strip, hidden]
  const glm::vec3 scale = building.GetTransform().LocalScale();
  const float z = front->GetTransform().Position().z;
  // Places a piece of the front over u0..u1, y0..y1 (world units).
  const auto place = [&](engine::SceneObject& piece, float u0, float u1, float y0, float y1) {
    const float x0 = side > 0.f ? body.Min().x + u0 : body.Max().x - u1;
    engine::Transform& t = piece.GetTransform();
    t.SetPosition({x0 + (u1 - u0) * 0.5f, (y0 + y1) * 0.5f, z});
    t.SetLocalScale(glm::vec3(u1 - u0, y1 - y0, 1.f) / glm::max(scale, glm::vec3(1e-6f)));
  };
  if (hidden < width) place(engine::Spawn(*front, &building.GetTransform()), hidden, width, bottom, top);
  if (before.Max().y < top && hidden > strip)
    place(engine::Spawn(*front, &building.GetTransform()), strip, hidden, before.Max().y, top);
  place(*front, 0.f, strip, bottom, top);
}

void BuildingsGenerator::GenerateRow(engine::Transform& parent, float side,
                                     std::vector<engine::Ref<engine::MeshDrawer>>& placed) {
  const glm::vec3 A = parent.Position();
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
    t.SetLocalScale(t.LocalScale() * m_ScaleMultiply);
    if (layer >= 0) building.SetLayer(layer);
    engine::MeshDrawer* renderer = building.Find<engine::MeshDrawer>();
    if (!renderer) {
      engine::Log::Warning("Building template without a mesh drawer on its root; the row ends here");
      engine::Destroy(building);
      return;
    }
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
      to.x = (p.x - c.x) * XZ.x + (anchorX + e.x);
      to.z = (p.z - c.z) * XZ.z + Z + e.z;
    } else {
      to.x = (p.x - c.x) * XZ.x + (anchorX - e.x);
      to.z = (p.z - c.z) * XZ.z + (Z + e.z + m_GenerateInterval);
    }
    to.y = A.y + (p.y - c.y) * XZ.y;
    t.SetPosition(to);

    const float d = bounds.Size().z;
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
    if (!placed.empty())
      if (engine::MeshDrawer* before = placed.back().Get())
        CutFront(building, renderer->GetBounds(), before->GetBounds(), side);
    placed.emplace_back(renderer);
    Z += e.z + e.z + m_GenerateInterval;
    C += d + m_GenerateInterval;
  }
}

}  // namespace game
