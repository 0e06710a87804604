#pragma once
// A developer aid: when it starts, writes one log line per listed renderer,
// "<object name> <world bounds>", in list order.
#include <string>
#include <vector>

#include "engine/core/Bounds.h"
#include "engine/render/MeshDrawer.h"

namespace game {

class CheckBounds final : public engine::Component {
 public:
  ENGINE_COMPONENT(CheckBounds)
  void AddMesh(engine::MeshDrawer* r) { m_MeshList.emplace_back(r); }
  void OnStart() override;
  // "Center: (x, y, z), Extents: (x, y, z)" with two decimals.
  static std::string BoundsText(const engine::Bounds& b);

 private:
  std::vector<engine::Ref<engine::MeshDrawer>> m_MeshList;
};

}  // namespace game
