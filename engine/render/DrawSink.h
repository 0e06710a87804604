#pragma once
// What a renderer hands to the frame gathering: it describes what it draws this
// frame (meshes with materials, picture quads, particles) and the gathering
// culls, batches and sorts. Renderers never see the GPU.
#include <memory>
#include <vector>

#include <glm/mat4x4.hpp>
#include <glm/vec4.hpp>

#include "engine/core/Picture.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"

namespace engine {

struct Particle;

class DrawSink {
 public:
  virtual ~DrawSink() = default;
  // A mesh placed by model (object to world), tinted by tint; a null material
  // draws with the default grey.
  virtual void DrawMesh(const std::shared_ptr<Mesh>& mesh, const std::shared_ptr<Material>& material,
                        const glm::mat4& model, glm::vec4 tint, bool receivesShadows) = 0;
  // A picture on the unit quad (x/y plane, centred) placed by model: unlit,
  // blended, fogged, seen from both sides.
  virtual void DrawPicture(const std::shared_ptr<Picture>& picture, const glm::mat4& model, glm::vec4 tint) = 0;
  // Camera-facing particles in world space, one draw for all of them; a null
  // texture draws each as a soft round glow.
  virtual void DrawParticles(const std::vector<Particle>& particles, const std::shared_ptr<Picture>& texture,
                             bool additive) = 0;
};

}  // namespace engine
