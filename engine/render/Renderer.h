#pragma once
// The base of everything that draws itself in the world (mesh, sprite and
// particle renderers). Holds the material slots and the shadow-receiving flag and
// reports world-space bounds. Only enabled renderers on active objects of loaded
// scenes draw: they are in the frame's list exactly while enabled (an engine
// Registry, kept whatever a subclass does in its hooks), so switching a renderer
// off (the question picture of a solved gate) takes effect in the next drawn frame.
//
// Materials: MaterialIn(slot) is the shared asset itself; OwnMaterialIn(slot)
// first replaces the slot with a private copy (once per slot), so tinting one
// object never changes the others. A copied renderer makes its own copy again.
//
// Each frame a renderer describes what it draws (Describe, to a DrawSink); the
// frame gathering culls, batches and sorts what it is told.
#include <memory>
#include <vector>

#include "engine/core/Bounds.h"
#include "engine/core/Component.h"
#include "engine/render/Material.h"

namespace engine {

class DrawSink;

class Renderer : public Component {
 public:
  Renderer();
  Renderer(const Renderer& other);

  const std::vector<std::shared_ptr<Material>>& Materials() const { return m_Materials; }
  void SetMaterials(std::vector<std::shared_ptr<Material>> materials);
  // The shared material in a slot, or nullptr for an empty or missing slot.
  std::shared_ptr<Material> MaterialIn(size_t slot) const;
  // Sets slot 0 (creating it), shared again.
  void SetMaterial(std::shared_ptr<Material> material);
  // The slot's private copy (created on first use, so a change tints this
  // renderer only); nullptr for an empty or missing slot.
  Material* OwnMaterialIn(size_t slot);
  // Every slot's private copy.
  std::vector<Material*> OwnMaterials();

  bool ReceivesShadows() const { return m_ReceivesShadows; }
  void SetReceivesShadows(bool receive) { m_ReceivesShadows = receive; }

  // World-space axis-aligned bounds; empty when there is nothing to draw.
  virtual Bounds GetBounds() const = 0;
  // Tells the frame gathering what this renderer draws now (nothing by default).
  virtual void Describe(DrawSink& sink) const;

  // The renderers that draw this frame.
  static const std::vector<Renderer*>& AllEnabled();

 private:
  std::vector<std::shared_ptr<Material>> m_Materials;
  std::vector<bool> m_Instanced;
  bool m_ReceivesShadows = true;
};

}  // namespace engine
