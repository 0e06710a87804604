/*
 * Keeps the look shared by all diamonds and builds the diamond-group templates from it.
 * RegisterDiamondLooks has to run first: it stores the tuning, gem mesh and material in one static
 * slot and registers the sparkle template. BuildDiamondTemplates then makes a template per group,
 * and AddDiamondParts turns each child into a working diamond, reading the stored look and the
 * shared assets.
 */
#include "app/scenes/DiamondContent.h"

#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "app/scenes/Authoring.h"
#include "engine/core/Engine.h"
#include "engine/core/ObjectTemplate.h"
#include "engine/core/SceneObject.h"
#include "engine/particles/ParticleEffect.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshDrawer.h"
#include "engine/render/MeshHolder.h"
#include "engine/render/ParticleDrawer.h"
#include "game/data/DiamondGroupTable.h"
#include "game/data/GameProgressData.h"
#include "game/frame/PlayerEvents.h"
#include "game/player/Diamond.h"
#include "game/player/GemMesh.h"
#include "game/player/PlayerEffects.h"
#include "game/player/PlayerRig.h"

namespace app {
namespace {

constexpr const char* DIAMOND_SPARKLE = "DiamondPickUpSparkle";

struct DiamondLooks {
  float FloatFrequency, FloatAmplitude, TriggerSize;
  glm::vec3 RotationSpeed, PositionOffset;
  std::shared_ptr<engine::Mesh> Gem;
  std::shared_ptr<engine::Material> GemMaterial;
};
// Empty until RegisterDiamondLooks fills it; a later registration replaces the whole set, and
// diamonds built afterwards use the new one.
std::optional<DiamondLooks>& Looks() {
  static std::optional<DiamondLooks> looks;
  return looks;
}

// A diamond group: objects named "Diamond" (tag "Diamond") where the group
// wants them, each made a diamond (behaviour, trigger, gem).
void BuildDiamondGroup(engine::Engine& e, const game::DiamondGroupTable& table, const game::DiamondGroupShape& shape) {
  engine::ObjectTemplate& tmpl = Template(e, shape.Name);
  for (const glm::vec2& p : shape.Places) {
    engine::SceneObject& d = tmpl.CreateChild("Diamond");
    d.SetTag("Diamond");
    // The x of a place is used as it is, while its y counts steps along the corridor: place (1, 2)
    // with Spacing 1.5 gives x 1 and z 3.
    d.GetTransform().SetLocalPosition({p.x, table.Height, p.y * table.Spacing});
    AddDiamondParts(d);
  }
}

}  // namespace

void RegisterDiamondLooks(engine::Engine& e, const game::PlayerRig& rig) {
  // The values follow the order in which the fields are declared. The first three are all floats,
  // so swapping two would still compile. The two nulls are the mesh and material set just below.
  DiamondLooks looks{rig.DiamondFloatFrequency,
                     rig.DiamondFloatAmplitude,
                     rig.DiamondTriggerSize,
                     rig.DiamondRotationSpeed,
                     rig.DiamondPositionOffset,
                     nullptr,
                     nullptr};
  looks.Gem = std::make_shared<engine::Mesh>(game::GemMesh::Build(), "Gem");
  looks.GemMaterial = game::GemMesh::GemMaterial();
  Looks() = std::move(looks);
  // The pick-up sparkle: a template copied where a diamond was collected.
  auto& sparkle = e.SharedAssets().Add<engine::ObjectTemplate>(DIAMOND_SPARKLE, DIAMOND_SPARKLE);
  sparkle.Root().Add<engine::ParticleEffect>().SetTemplate(game::PlayerEffects::PickUpSparkle());
  sparkle.Root().Add<engine::ParticleDrawer>().SetAdditive(true);
}

void BuildDiamondTemplates(engine::Engine& e, const game::DiamondGroupTable& groups) {
  for (const game::DiamondGroupShape& shape : groups.Groups) BuildDiamondGroup(e, groups, shape);
}

void AddDiamondParts(engine::SceneObject& obj) {
  // Checked before obj is touched, so a call made too early throws without leaving a half-built
  // diamond.
  if (!Looks()) throw std::runtime_error("AddDiamondParts: RegisterPlayerContent has not run");
  const DiamondLooks& c = *Looks();
  engine::Assets& assets = engine::Engine::Get().SharedAssets();
  auto& diamond = obj.Add<game::Diamond>();
  // Both assets are required and must be registered by now; the sparkle below is looked up with
  // Find, and without it the diamond is built with no pick-up effect.
  diamond.SetReferences(&assets.Get<game::GameProgressData>(game::GameProgressData::ASSET_NAME),
                        &assets.Get<game::PlayerEvents>("PlayerEvents"));
  diamond.SetFloat(c.FloatFrequency, c.FloatAmplitude);
  diamond.SetRotationSpeed(c.RotationSpeed);
  diamond.SetPositionOffset(c.PositionOffset);
  if (auto* sparkle = assets.Find<engine::ObjectTemplate>(DIAMOND_SPARKLE)) diamond.SetPickUpEffect(&sparkle->Root());
  // A trigger volume and a mesh the object already has (a group template's
  // own) are kept; the mesh becomes the faceted gem.
  if (!obj.Find<engine::BoxCollider>()) {
    // Only a new box gets the trigger flag and the tuned size; one already there keeps its own
    // settings.
    auto& trigger = obj.Add<engine::BoxCollider>();
    trigger.SetTrigger(true);
    trigger.SetSize(glm::vec3(c.TriggerSize));
  }
  // Reusing a holder or drawer that is already there avoids a second one on the same object.
  auto* holder = obj.Find<engine::MeshHolder>();
  (holder ? *holder : obj.Add<engine::MeshHolder>()).SetMesh(c.Gem);
  auto* renderer = obj.Find<engine::MeshDrawer>();
  (renderer ? *renderer : obj.Add<engine::MeshDrawer>()).SetMaterial(c.GemMaterial);
  // Added without looking for an existing one, as is the Diamond component above, so call this
  // once per object.
  obj.Add<engine::ParticleEffect>().SetTemplate(game::PlayerEffects::GemGlint());
  obj.Add<engine::ParticleDrawer>().SetAdditive(true);
}

}  // namespace app
