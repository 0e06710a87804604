#pragma once
// The catalogue of character skins and the skin/colour in use: one shared
// asset ("ModelData"). The debug menu steps the indices; the character applies
// them. The after-load step does nothing.
#include <cstdint>
#include <vector>

#include "engine/core/Asset.h"
#include "game/data/CharacterModel.h"

namespace game {

class ModelData : public engine::Asset {
 public:
  static constexpr const char* ASSET_NAME = "ModelData";

  const std::vector<CharacterModel>& CharacterModels() const { return m_CharacterModels; }
  void SetCharacterModels(std::vector<CharacterModel> v) { m_CharacterModels = std::move(v); }
  int32_t CurrentSkinIndex() const { return m_CurrentSkinIndex; }
  void SetCurrentSkinIndex(int32_t v) { m_CurrentSkinIndex = v; }
  int32_t CurrentColorIndex() const { return m_CurrentColorIndex; }
  void SetCurrentColorIndex(int32_t v) { m_CurrentColorIndex = v; }
  void OnAfterLoad() override {}

 private:
  std::vector<CharacterModel> m_CharacterModels;
  int32_t m_CurrentSkinIndex = 0;
  int32_t m_CurrentColorIndex = 0;
};

}  // namespace game
