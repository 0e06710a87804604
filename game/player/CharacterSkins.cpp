/*
 * Turns the skins table into materials and object templates, and serves materials and skeletons by
 * name. Register and Check share Parse, which reads the table and loads the models it names before
 * anything is registered. Materials and skeletons live in two process-wide maps: Register fills
 * the first, so MaterialNamed finds nothing until it has run, while Avatar fills the second on
 * demand.
 */
#include "game/player/CharacterSkins.h"

#include <algorithm>
#include <map>
#include <stdexcept>

#include "engine/resources/ContentReader.h"
#include "game/data/ContentLimits.h"

#include "engine/animation/SkinnedModel.h"
#include "engine/core/Log.h"
#include "engine/core/ObjectTemplate.h"
#include "engine/core/SceneObject.h"
#include "engine/render/CharacterDrawer.h"
#include "engine/resources/Resources.h"

namespace game {
namespace {

// The map is a function-local static, built on first use, so callers do not depend on the
// initialisation order of other globals.
std::map<std::string, std::shared_ptr<engine::Material>>& MaterialTable() {
  static std::map<std::string, std::shared_ptr<engine::Material>> table;
  return table;
}
std::map<std::string, std::shared_ptr<const engine::Skeleton>>& SkeletonCache() {
  static std::map<std::string, std::shared_ptr<const engine::Skeleton>> cache;
  return cache;
}

std::string ResolveJson(const std::string& name) {
  auto path = engine::Resources::Resolve(name, {".json"});
  if (!path) throw std::runtime_error(name + ".json is missing");
  return *path;
}

// [r, g, b] or [r, g, b, a], components from 0 to 1.
glm::vec4 ReadColor(const engine::ContentNode& c) {
  // Starting from ones gives a three-part colour full alpha: [0.5, 0, 0] becomes (0.5, 0, 0, 1).
  glm::vec4 out(1.f);
  const std::vector<engine::ContentNode> parts = c.AsList(4, 3);
  for (size_t i = 0; i < parts.size(); ++i) out[int(i)] = parts[i].AsNumber(0.f, 1.f);
  return out;
}

struct Parsed {
  std::vector<std::pair<std::string, glm::vec4>> Materials;
  struct Item {
    std::string Name;
    std::shared_ptr<const engine::SkinnedModel> Model;
  };
  struct Skin {
    std::string Name;
    std::shared_ptr<const engine::SkinnedModel> Model;
    std::vector<Item> Items;
  };
  std::vector<Skin> Skins;
};

// Skins read their models, which throw std::runtime_error for a broken model
// file: that becomes a problem of the skin in the catalogue's format.
std::shared_ptr<const engine::SkinnedModel> LoadModel(const engine::ContentNode& name) {
  if (!name.IsText()) {
    // Called only for the check it makes on the node; the text is not used.
    name.AsText();
    return nullptr;
  }
  try {
    return engine::SkinnedModel::Load(ResolveJson(name.AsText()));
  } catch (const std::runtime_error& e) {
    // The loader's message is attached to the name node, so the problem points at the entry that
    // named the model. If Fail returns, the null model lets parsing go on to later entries.
    name.Fail("", e.what());
    return nullptr;
  }
}

Parsed Parse(const engine::ContentFile& file) {
  const engine::ContentNode j = file.Root().AsObject();
  Parsed out;
  for (const engine::ContentNode& m : j.List("m_Materials", game::limits::MAX_SKIN_MATERIALS * 8)) {
    const std::string name = m.Text("m_Name");
    out.Materials.emplace_back(name, ReadColor(m.Member("m_Color")));
  }
  for (const engine::ContentNode& s : j.List("m_Skins", game::limits::MAX_SKINS)) {
    Parsed::Skin skin;
    skin.Name = s.Text("m_Name");
    skin.Model = LoadModel(s.Member("m_Model"));
    // Items are optional; a skin without them keeps an empty list.
    if (s.Has("m_Items"))
      for (const engine::ContentNode& i : s.List("m_Items", game::limits::MAX_SKIN_MATERIALS))
        skin.Items.push_back({i.Text("m_Name"), LoadModel(i.Member("m_Model"))});
    out.Skins.push_back(std::move(skin));
  }
  // One recorded problem discards the whole result, so a caller never gets a table with null
  // models or half-read skins.
  if (!file.Problems().empty()) return {};
  return out;
}

}  // namespace

void CharacterSkins::Register(engine::Assets& assets) {
  Parsed parsed = Parse(engine::ContentFile::FromResource(TABLE));
  // A repeated name replaces the table's entry, while holders of the earlier shared pointer keep
  // the old material.
  for (auto& [name, color] : parsed.Materials)
    MaterialTable()[name] = std::make_shared<engine::Material>(name, engine::Material::ShaderKind::Lit, color);
  for (auto& skin : parsed.Skins) {
    auto& tmpl = assets.Add<engine::ObjectTemplate>(skin.Name, skin.Name);
    tmpl.Root().Add<engine::CharacterDrawer>().SetModel(skin.Model);
    // Each item becomes a separate child, so removing one leaves the body and the other items
    // intact.
    for (auto& item : skin.Items) tmpl.CreateChild(item.Name).Add<engine::CharacterDrawer>().SetModel(item.Model);
  }
}

std::shared_ptr<const engine::Skeleton> CharacterSkins::Avatar(const std::string& name) {
  auto& cache = SkeletonCache();
  if (auto it = cache.find(name); it != cache.end()) return it->second;
  std::shared_ptr<const engine::Skeleton> sk;
  try {
    sk = engine::Skeleton::Load(ResolveJson(name));
  } catch (const std::runtime_error& e) {
    engine::Log::Warning("Skeleton \"" + name + "\": " + e.what());
    return nullptr;
  }
  // Only successful loads are cached. A failed name is tried again, and warned about again, on the
  // next call.
  cache[name] = sk;
  return sk;
}

std::shared_ptr<engine::Material> CharacterSkins::MaterialNamed(const std::string& name) {
  auto& table = MaterialTable();
  if (auto it = table.find(name); it != table.end()) return it->second;
  engine::Log::Warning("Character material \"" + name + "\" is unknown");
  return nullptr;
}

std::vector<std::string> CharacterSkins::Check() {
  std::vector<std::string> problems;
  // CollectAll lets one pass gather the problems instead of ending at the first. Parse's result is
  // dropped because the problems stay in the file object, and neither templates nor materials are
  // registered.
  const auto file = engine::ContentFile::FromResource(TABLE, engine::ContentMode::CollectAll);
  Parse(file);
  for (const auto& p : file.Problems()) problems.push_back(p.what());
  return problems;
}

}  // namespace game
