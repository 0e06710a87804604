/*
 * Manages a renderer's material slots and its place in the list of enabled renderers. m_Instanced
 * runs parallel to m_Materials and marks the slots that already hold a private copy, so each
 * change to one vector must be matched in the other.
 */
#include "engine/render/Renderer.h"

#include "engine/render/Registry.h"

namespace engine {
namespace {
Registry<Renderer>& TheRegistry() {
  static Registry<Renderer> registry;
  return registry;
}
}  // namespace

Renderer::Renderer() { ListWhileEnabled(TheRegistry()); }

// The flags start false, so the new renderer shares the other's materials until it asks for its
// own.
Renderer::Renderer(const Renderer& other)
    : Component(other),
      m_Materials(other.m_Materials),
      m_Instanced(other.m_Materials.size(), false),
      m_ReceivesShadows(other.m_ReceivesShadows) {
  ListWhileEnabled(TheRegistry());
}

void Renderer::SetMaterials(std::vector<std::shared_ptr<Material>> materials) {
  m_Materials = std::move(materials);
  m_Instanced.assign(m_Materials.size(), false);
}

std::shared_ptr<Material> Renderer::MaterialIn(size_t slot) const {
  return slot < m_Materials.size() ? m_Materials[slot] : nullptr;
}

void Renderer::SetMaterial(std::shared_ptr<Material> material) {
  if (m_Materials.empty()) {
    m_Materials.push_back(std::move(material));
    m_Instanced.push_back(false);
  } else {
    m_Materials[0] = std::move(material);
    m_Instanced[0] = false;
  }
}

// The slot keeps ownership; the raw pointer is good only while the slot or another owner holds
// that material.
Material* Renderer::OwnMaterialIn(size_t slot) {
  if (slot >= m_Materials.size() || !m_Materials[slot]) return nullptr;
  if (!m_Instanced[slot]) {
    m_Materials[slot] = std::make_shared<Material>(*m_Materials[slot]);
    m_Instanced[slot] = true;
  }
  return m_Materials[slot].get();
}

std::vector<Material*> Renderer::OwnMaterials() {
  std::vector<Material*> out;
  for (size_t i = 0; i < m_Materials.size(); ++i) {
    if (m_Materials[i] && !m_Instanced[i]) {
      m_Materials[i] = std::make_shared<Material>(*m_Materials[i]);
      m_Instanced[i] = true;
    }
    // Empty slots add nullptr, so positions in the result match slot numbers.
    out.push_back(m_Materials[i].get());
  }
  return out;
}

void Renderer::Describe(DrawSink&) const {}

const std::vector<Renderer*>& Renderer::AllEnabled() { return TheRegistry().Items(); }

}  // namespace engine
