#pragma once
// Which sound clip plays for which game event: one shared asset
// ("SoundTable"). The after-load step files the first five entries of the
// list by their sound type; GetSE looks a type up and throws
// std::out_of_range ("SoundTable: no entry for sound type X") when it has no
// entry. A type listed twice among the first five throws while filing and the
// entries from the repeat on are not filed.
#include <map>
#include <string>
#include <vector>

#include "engine/core/Asset.h"
#include "game/data/SoundParam.h"

namespace game {

class SoundTable : public engine::Asset {
 public:
  static constexpr const char* ASSET_NAME = "SoundTable";

  const std::vector<SoundParam>& SoundParamList() const { return m_SoundParamList; }
  void SetSoundParamList(std::vector<SoundParam> v) { m_SoundParamList = std::move(v); }

  const std::string& GetSE(SoundType type) const;
  void OnAfterLoad() override;

 private:
  std::vector<SoundParam> m_SoundParamList;
  std::map<SoundType, SoundParam> m_SoundParamTable;
};

}  // namespace game
