#pragma once
// The base of everything that draws itself in the world (mesh, sprite and
// particle renderers). Holds the material slots and the shadow-receiving flag and
// reports world-space bounds. Only enabled renderers on active objects of loaded
// scenes draw: they enter the frame's list in OnEnable and leave it in OnDisable,
// so switching a renderer off (the question picture of a solved gate) takes
// effect in the next drawn frame.
//
// Materials: SharedMaterial(s) are the assets themselves; GetMaterial(s) first
// replaces the slot with a private copy (once per slot), so tinting one object
// never changes the others. A copied renderer makes its own copy again.
#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Bounds.h"
#include "engine/render/Material.h"

namespace engine {

class Renderer : public Component {
 public:
  Renderer() = default;
  Renderer(const Renderer& other);

  const std::vector<std::shared_ptr<Material>>& SharedMaterials() const { return m_Materials; }
  void SetSharedMaterials(std::vector<std::shared_ptr<Material>> materials);
  std::shared_ptr<Material> SharedMaterial() const;  // slot 0, or nullptr
  void SetSharedMaterial(std::shared_ptr<Material> material);
  // Slot 0's private copy (created on first use); nullptr when there is no slot 0.
  Material* GetMaterial();
  // Every slot's private copy.
  std::vector<Material*> GetMaterials();

  bool ReceiveShadows() const { return m_ReceiveShadows; }
  void SetReceiveShadows(bool receive) { m_ReceiveShadows = receive; }

  // World-space axis-aligned bounds; empty when there is nothing to draw.
  virtual Bounds GetBounds() const = 0;

  // The renderers that draw this frame.
  static const std::vector<Renderer*>& AllEnabled();

  void OnEnable() override;
  void OnDisable() override;

 private:
  std::vector<std::shared_ptr<Material>> m_Materials;
  std::vector<bool> m_Instanced;
  bool m_ReceiveShadows = true;
  int32_t m_RegistrySlot = -1;
};

}  // namespace engine
