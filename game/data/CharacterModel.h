#pragma once
// One character skin inside ModelData. The model is an object template
// instantiated under the character's model transform; the skeleton
// description and the materials are named resources of the animation and
// render layers; the delete items are names of children stripped from a new
// model.
#include <string>
#include <vector>

#include "engine/core/Object.h"

namespace engine {
class ObjectTemplate;
}

namespace game {

class CharacterModel {
 public:
  const engine::Ref<engine::ObjectTemplate>& Model() const { return m_Model; }
  void SetModel(engine::Ref<engine::ObjectTemplate> v) { m_Model = v; }
  const std::string& Avatar() const { return m_Avatar; }
  void SetSkeleton(std::string v) { m_Avatar = std::move(v); }
  const std::vector<std::string>& DeleteItems() const { return m_DeleteItems; }
  void SetDeleteItems(std::vector<std::string> v) { m_DeleteItems = std::move(v); }
  const std::vector<std::string>& Materials() const { return m_Materials; }
  void SetMaterials(std::vector<std::string> v) { m_Materials = std::move(v); }

 private:
  engine::Ref<engine::ObjectTemplate> m_Model;
  std::string m_Avatar;
  std::vector<std::string> m_DeleteItems;
  std::vector<std::string> m_Materials;
};

}  // namespace game
