#include "game/player/CharacterSkins.h"

#include <algorithm>
#include <map>
#include <stdexcept>

#include <nlohmann/json.hpp>

#include "engine/animation/SkinnedModel.h"
#include "engine/core/Log.h"
#include "engine/core/ObjectTemplate.h"
#include "engine/render/CharacterDrawer.h"
#include "engine/resources/Resources.h"

namespace game {
namespace {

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
  if (!path) throw std::runtime_error("resource \"" + name + "\" is missing");
  return *path;
}

nlohmann::json ReadTable() {
  auto text = engine::Resources::ReadText(CharacterSkins::TABLE);
  if (!text) throw std::runtime_error(std::string(CharacterSkins::TABLE) + ": missing");
  try {
    return nlohmann::json::parse(*text);
  } catch (const nlohmann::json::exception& e) {
    throw std::runtime_error(std::string(CharacterSkins::TABLE) + ": " + e.what());
  }
}

glm::vec4 ReadColor(const nlohmann::json& c, const std::string& where) {
  if (!c.is_array() || c.size() < 3 || c.size() > 4) throw std::runtime_error(where + ": expected [r, g, b(, a)]");
  glm::vec4 out(1.f);
  for (size_t i = 0; i < c.size(); ++i) {
    if (!c[i].is_number()) throw std::runtime_error(where + ": expected [r, g, b(, a)]");
    out[int(i)] = c[i].get<float>();
    if (out[int(i)] < 0.f || out[int(i)] > 1.f) throw std::runtime_error(where + ": components run from 0 to 1");
  }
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

Parsed Parse() {
  const nlohmann::json j = ReadTable();
  const std::string t = CharacterSkins::TABLE;
  Parsed out;
  try {
    for (const auto& m : j.at("m_Materials")) {
      const std::string name = m.at("m_Name").get<std::string>();
      out.Materials.emplace_back(name, ReadColor(m.at("m_Color"), t + ": material \"" + name + "\""));
    }
    for (const auto& s : j.at("m_Skins")) {
      Parsed::Skin skin;
      skin.Name = s.at("m_Name").get<std::string>();
      const std::string where = t + ": skin \"" + skin.Name + "\"";
      try {
        skin.Model = engine::SkinnedModel::Load(ResolveJson(s.at("m_Model").get<std::string>()));
        for (const auto& i : s.value("m_Items", nlohmann::json::array())) {
          Parsed::Item item{i.at("m_Name").get<std::string>(),
                            engine::SkinnedModel::Load(ResolveJson(i.at("m_Model").get<std::string>()))};
          skin.Items.push_back(std::move(item));
        }
      } catch (const std::runtime_error& e) {
        throw std::runtime_error(where + ": " + e.what());
      }
      out.Skins.push_back(std::move(skin));
    }
  } catch (const nlohmann::json::exception& e) {
    throw std::runtime_error(t + ": " + e.what());
  }
  return out;
}

}  // namespace

void CharacterSkins::Register(engine::Assets& assets) {
  Parsed parsed = Parse();
  for (auto& [name, color] : parsed.Materials)
    MaterialTable()[name] = std::make_shared<engine::Material>(name, engine::Material::ShaderKind::Lit, color);
  for (auto& skin : parsed.Skins) {
    auto& tmpl = assets.Add<engine::ObjectTemplate>(skin.Name, skin.Name);
    tmpl.Root().Add<engine::CharacterDrawer>().SetModel(skin.Model);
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
  try {
    Parse();
  } catch (const std::runtime_error& e) {
    problems.push_back(e.what());
  }
  return problems;
}

}  // namespace game
