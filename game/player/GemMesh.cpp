#include "game/player/GemMesh.h"

#include <cmath>
#include <vector>

#include <glm/geometric.hpp>

namespace game {
namespace {
constexpr float GIRDLE_RADIUS = 0.5f;
constexpr float TABLE_RADIUS = 0.29f;
constexpr float TABLE_HEIGHT = 0.21f;
constexpr float CULET_DEPTH = -0.57f;

// One flat facet, wound so that (b − a) × (c − a) points inwards (the
// engine's front-face rule in its left-handed world) with outward normals.
void Facet(engine::MeshData& m, glm::vec3 a, glm::vec3 b, glm::vec3 c) {
  const glm::vec3 centre = (a + b + c) / 3.f;
  if (glm::dot(glm::cross(b - a, c - a), centre) > 0.f) std::swap(b, c);
  const glm::vec3 n = -glm::normalize(glm::cross(b - a, c - a));
  const uint32_t base = static_cast<uint32_t>(m.Positions.size());
  for (glm::vec3 p : {a, b, c}) {
    m.Positions.push_back(p);
    m.Normals.push_back(n);
    m.Uvs.push_back({p.x + 0.5f, p.z + 0.5f});
  }
  m.Indices.insert(m.Indices.end(), {base, base + 1, base + 2});
}
}  // namespace

engine::MeshData GemMesh::Build(int32_t sides) {
  engine::MeshData m;
  const float step = 6.2831853f / float(sides);
  auto ring = [&](float radius, float y, float turn) {
    std::vector<glm::vec3> r;
    for (int32_t i = 0; i < sides; ++i) {
      const float a = step * (float(i) + turn);
      r.push_back({radius * std::cos(a), y, radius * std::sin(a)});
    }
    return r;
  };
  const auto table = ring(TABLE_RADIUS, TABLE_HEIGHT, 0.5f);
  const auto girdle = ring(GIRDLE_RADIUS, 0.f, 0.f);
  const glm::vec3 top(0.f, TABLE_HEIGHT, 0.f), culet(0.f, CULET_DEPTH, 0.f);
  for (int32_t i = 0; i < sides; ++i) {
    const int32_t j = (i + 1) % sides;
    Facet(m, top, table[size_t(i)], table[size_t(j)]);
    // Crown: a kite between two girdle corners and a table corner, and the
    // star facet between two table corners and a girdle corner.
    Facet(m, girdle[size_t(j)], table[size_t(i)], girdle[size_t(i)]);
    Facet(m, table[size_t(i)], table[size_t(j)], girdle[size_t(j)]);
    Facet(m, girdle[size_t(i)], girdle[size_t(j)], culet);
  }
  return m;
}

std::shared_ptr<engine::Material> GemMesh::GemMaterial() {
  static auto material =
      std::make_shared<engine::Material>("Gem", engine::Material::ShaderKind::Lit, glm::vec4(0.45f, 0.95f, 1.f, 1.f));
  return material;
}

}  // namespace game
