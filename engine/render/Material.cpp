/*
 * Routes "_Color" to its own field and other property names to a map, so both ways of setting the
 * main colour agree.
 */
#include "engine/render/Material.h"

namespace engine {

uint64_t Material::NextId() {
  static uint64_t next = 1;
  return next++;
}

Material::Material(std::string name, ShaderKind kind, glm::vec4 color)
    : m_Name(std::move(name)), m_Kind(kind), m_Color(color) {}

// m_Id is left out of this list, so its default initialiser runs and draws a fresh NextId().
Material::Material(const Material& other)
    : m_Name(other.m_Name),
      m_Kind(other.m_Kind),
      m_Color(other.m_Color),
      m_Colors(other.m_Colors),
      m_MainTexture(other.m_MainTexture),
      m_Backdrop(other.m_Backdrop) {}

void Material::SetColor(const std::string& property, glm::vec4 color) {
  if (property == "_Color")
    m_Color = color;
  else
    m_Colors[property] = color;
}

glm::vec4 Material::GetColor(const std::string& property) const {
  if (property == "_Color") return m_Color;
  auto it = m_Colors.find(property);
  // Looking up with find adds no entry, so reading an unset colour leaves HasColor false.
  return it == m_Colors.end() ? glm::vec4(0.f) : it->second;
}

bool Material::HasColor(const std::string& property) const {
  return property == "_Color" || m_Colors.count(property) != 0;
}

}  // namespace engine
