#pragma once
// Simple meshes built in code: boxes for the corridor, quads for sprites and
// floors, a disc. Faces are counter-clockwise seen from the front in the game's
// left-handed world, with outward normals and uvs.
#include <glm/vec3.hpp>

#include "engine/core/MeshData.h"

namespace engine {

class Primitives {
 public:
  // A box of the given size centred on the origin.
  static MeshData Box(glm::vec3 size = glm::vec3(1.f));
  // A width x height quad in the x/y plane, centred, facing −z.
  static MeshData Quad(float width = 1.f, float height = 1.f);
  // A quad in the x/z plane, centred, facing +y.
  static MeshData Plane(float width = 1.f, float depth = 1.f);
};

}  // namespace engine
