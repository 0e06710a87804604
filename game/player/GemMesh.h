#pragma once
// The diamond's look: a faceted gem (an octagonal table, crown and pavilion,
// flat-shaded so every facet catches the light on its own) and its bright
// material. Centred on the origin, one unit across and about 0.8 high.
#include <memory>

#include "engine/core/MeshData.h"
#include "engine/render/Material.h"

namespace game {

class GemMesh {
 public:
  static engine::MeshData Build(int32_t sides = 8);
  static std::shared_ptr<engine::Material> GemMaterial();
};

}  // namespace game
