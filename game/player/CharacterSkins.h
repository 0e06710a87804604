#pragma once
// The runner's skins as the content describes them ("Characters/Skins"): the
// colour materials by name, and one object template per skin, registered as a
// shared asset under the skin's name so the tuning table ModelData can name
// it. A skin template's root carries the body's CharacterDrawer; each
// removable item (a cap, a backpack) is a child object of its own, named as
// the item, with its own CharacterDrawer bound to the same skeleton, so
// ModelData's delete items can strip it by name.
//
// Skeleton descriptions ("Characters/RunnerSkeleton") and materials are
// looked up by the names the tuning tables use; each is read once.
#include <memory>
#include <string>
#include <vector>

#include "engine/animation/Skeleton.h"
#include "engine/core/Asset.h"
#include "engine/render/Material.h"

namespace game {

class CharacterSkins {
 public:
  static constexpr const char* TABLE = "Characters/Skins";

  // Reads the skins table and registers the templates and materials. Throws
  // std::runtime_error naming the file and entry at fault.
  static void Register(engine::Assets& assets);
  // nullptr (with a warning) when the name is unknown or the file is broken.
  static std::shared_ptr<const engine::Skeleton> Avatar(const std::string& name);
  static std::shared_ptr<engine::Material> MaterialNamed(const std::string& name);
  // Problems of the skins table in a content folder (models, items, skeletons
  // and materials that do not load), empty when sound.
  static std::vector<std::string> Check();
};

}  // namespace game
