#pragma once
// A plain CPU-side triangle mesh: what the game builds at run time (the shards of
// a broken answer wall, floor tiles, character parts) and hands on to whoever
// needs it: the renderer uploads it, a mesh collider turns it into a hull or a
// triangle mesh. No GPU or physics state lives here, so copying it is cheap to
// reason about and it can be built and tested anywhere.
//
// Contract: indices come in threes, counter-clockwise seen from the front in the
// game's left-handed world (x right, y up, z forward), so for a triangle a, b, c
// glm::cross(b - a, c - a) points against its outward normal; each index is
// below Positions.size(); Normals is empty or one per position; Uvs is
// empty or one per position. IsValid() checks exactly that.
#include <cstdint>
#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

namespace engine {

struct MeshData {
  std::vector<glm::vec3> Positions;
  std::vector<uint32_t> Indices;
  std::vector<glm::vec3> Normals;  // empty, or one per position
  std::vector<glm::vec2> Uvs;      // empty, or one per position

  size_t TriangleCount() const { return Indices.size() / 3; }
  bool IsValid() const {
    if (Indices.size() % 3 != 0) return false;
    if (!Normals.empty() && Normals.size() != Positions.size()) return false;
    if (!Uvs.empty() && Uvs.size() != Positions.size()) return false;
    for (uint32_t i : Indices)
      if (i >= Positions.size()) return false;
    return true;
  }
};

}  // namespace engine
