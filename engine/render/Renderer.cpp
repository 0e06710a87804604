#include "engine/render/Renderer.h"

#include "engine/render/Registry.h"

namespace engine {
namespace {
Registry<Renderer>& TheRegistry() {
  static Registry<Renderer> registry;
  return registry;
}
}  // namespace

Renderer::Renderer(const Renderer& other)
    : Component(other), m_Materials(other.m_Materials), m_Instanced(other.m_Materials.size(), false), m_ReceiveShadows(other.m_ReceiveShadows) {}

void Renderer::SetSharedMaterials(std::vector<std::shared_ptr<Material>> materials) {
  m_Materials = std::move(materials);
  m_Instanced.assign(m_Materials.size(), false);
}

std::shared_ptr<Material> Renderer::SharedMaterial() const { return m_Materials.empty() ? nullptr : m_Materials[0]; }

void Renderer::SetSharedMaterial(std::shared_ptr<Material> material) {
  if (m_Materials.empty()) {
    m_Materials.push_back(std::move(material));
    m_Instanced.push_back(false);
  } else {
    m_Materials[0] = std::move(material);
    m_Instanced[0] = false;
  }
}

Material* Renderer::GetMaterial() {
  if (m_Materials.empty() || !m_Materials[0]) return nullptr;
  if (!m_Instanced[0]) {
    m_Materials[0] = std::make_shared<Material>(*m_Materials[0]);
    m_Instanced[0] = true;
  }
  return m_Materials[0].get();
}

std::vector<Material*> Renderer::GetMaterials() {
  std::vector<Material*> out;
  for (size_t i = 0; i < m_Materials.size(); ++i) {
    if (m_Materials[i] && !m_Instanced[i]) {
      m_Materials[i] = std::make_shared<Material>(*m_Materials[i]);
      m_Instanced[i] = true;
    }
    out.push_back(m_Materials[i].get());
  }
  return out;
}

const std::vector<Renderer*>& Renderer::AllEnabled() { return TheRegistry().Items(); }
void Renderer::OnEnable() { TheRegistry().Add(this, m_RegistrySlot); }
void Renderer::OnDisable() { TheRegistry().Remove(m_RegistrySlot); }

}  // namespace engine
