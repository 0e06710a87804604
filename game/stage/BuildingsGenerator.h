#pragma once
// Lines both sides of the corridor with buildings (GenerateBuildings, called
// once per load of the game scene by GameInit right after the corridor). Each
// row draws templates at random, scales them by ScaleMultiply, puts them on
// the layer "Building" with the one shared building material, and packs them
// along z with GenerateInterval between neighbours: the right row from its
// anchor outwards (+x), the left row one gap further along and outwards (-x).
// A row ends at the first building whose depth would bring the covered length
// to TotalStageLength + 20; that building is destroyed.
//
// A building's front (its child "Front", a quad facing -z) mostly lies
// behind the building before it in the row. When that neighbour is at least
// as tall as FrontViewHeight (no camera sees over it), the front is cut to
// what a camera in the corridor can still see: a strip along the corridor's
// side seen through the gap, the part beyond the neighbour's width and the
// part above its roof. Looking ahead with at most FrontSight sideways per
// unit forward (the tangent of half the horizontal view, plus room to turn),
// the gap shows no more of the front than GenerateInterval x FrontSight from
// its edge: that is the strip. The rest is never drawn. FrontSight 0 keeps
// every front whole. Behind a neighbour at least FrontLowViewHeight tall (and
// lower than FrontViewHeight) the part a camera above its roof could see goes
// on the layer "HighView", drawn only by the cameras that show that layer
// (the high ones); the others never draw it. The front's windows (the child
// "FrontWindows") keep the triangles that reach into what is left of the
// front; those that reach into the "HighView" part are copied onto that
// layer. Cut window meshes are shared by the buildings cut alike. The shared building
// and fog materials are tinted with the stage's colour set. Not a singleton:
// GameInit finds the live one.
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <glm/vec3.hpp>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/ObjectTemplate.h"
#include "engine/core/Transform.h"
#include "engine/render/Material.h"
#include "engine/render/MeshDrawer.h"
#include "game/data/BackGroundColorDataTable.h"
#include "game/data/GameProgressData.h"
#include "game/stage/StageGenerator.h"

namespace game {

class BuildingsGenerator : public engine::Component {
 public:
  ENGINE_COMPONENT(BuildingsGenerator)

  void GenerateBuildings();
  void GenerateFog() {}

  static constexpr float ROW_MARGIN = 20.f;
  const glm::vec3 XZ{1.f, 0.f, 1.f};

  const std::vector<engine::Ref<engine::MeshDrawer>>& RightGeneratedBuildings() const {
    return m_RightGeneratedBuildings;
  }
  const std::vector<engine::Ref<engine::MeshDrawer>>& LeftGeneratedBuildings() const {
    return m_LeftGeneratedBuildings;
  }

  // Authoring.
  void SetGameProgressData(GameProgressData* d) { m_GameProgressData.Reset(d); }
  void SetBuildCount(int32_t n) { m_BuildCount = n; }
  void SetGenerateInterval(float v) { m_GenerateInterval = v; }
  void SetUseMaterial(std::shared_ptr<engine::Material> m) { m_UseMaterial = std::move(m); }
  void SetFogMaterial(std::shared_ptr<engine::Material> m) { m_FogMaterial = std::move(m); }
  void SetBuildInterval(float v) { m_BuildInterval = v; }
  void SetScaleMultiply(float v) { m_ScaleMultiply = v; }
  void SetBuildingList(std::vector<engine::Ref<engine::ObjectTemplate>> l) { m_BuildingList = std::move(l); }
  void SetRightBuildingsParent(engine::Transform* t) { m_RightBuildingsParent.Reset(t); }
  void SetLeftBuildingsParent(engine::Transform* t) { m_LeftBuildingsParent.Reset(t); }
  void SetStageGenerator(StageGenerator* s) { m_StageGenerator.Reset(s); }
  void SetFrontSight(float v) { m_FrontSight = v; }
  void SetFrontViewHeight(float v) { m_FrontViewHeight = v; }
  void SetFrontLowViewHeight(float v) { m_FrontLowViewHeight = v; }

 private:
  // One row; side +1 (right) or -1 (left).
  void GenerateRow(engine::Transform& parent, float side, std::vector<engine::Ref<engine::MeshDrawer>>& placed);
  // Cuts the front of building (its body's bounds) to what before (the body
  // of the building before it in the row) leaves in sight.
  void CutFront(engine::SceneObject& building, const engine::Bounds& body, const engine::Bounds& before, float side);
  // A part of a front: u (from the corridor's side outwards) and y, world units.
  struct FrontPart {
    float U0, U1, Y0, Y1;
  };
  // The triangles of mesh (placed by model) that reach into any of parts.
  std::shared_ptr<engine::Mesh> WindowsIn(const std::shared_ptr<engine::Mesh>& mesh, const glm::mat4& model,
                                          const engine::Bounds& body, float side, const std::vector<FrontPart>& parts);

  engine::Ref<GameProgressData> m_GameProgressData;
  int32_t m_BuildCount = 50;
  float m_GenerateInterval = 0.f;
  std::shared_ptr<engine::Material> m_UseMaterial;
  std::shared_ptr<engine::Material> m_FogMaterial;
  float m_BuildInterval = 1.f;
  float m_ScaleMultiply = 1.f;
  float m_FrontSight = 0.f;
  float m_FrontViewHeight = 0.f;
  float m_FrontLowViewHeight = 0.f;
  std::map<std::string, std::shared_ptr<engine::Mesh>> m_CutWindows;
  std::vector<engine::Ref<engine::ObjectTemplate>> m_BuildingList;
  engine::Ref<engine::Transform> m_RightBuildingsParent;
  engine::Ref<engine::Transform> m_LeftBuildingsParent;
  engine::Ref<StageGenerator> m_StageGenerator;
  std::vector<engine::Ref<engine::MeshDrawer>> m_RightGeneratedBuildings;
  std::vector<engine::Ref<engine::MeshDrawer>> m_LeftGeneratedBuildings;
  engine::Ref<BackGroundColorDataTable> m_BackGroundColorDataTable;
};

}  // namespace game
