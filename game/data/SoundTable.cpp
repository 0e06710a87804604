/*
 * Maps sound types to names and back, and files the asset's list into a map by type. GetSE reads
 * only that map, so a list changed by SetSoundParamList has no effect on it until OnAfterLoad
 * runs.
 */
#include "game/data/SoundTable.h"

#include <stdexcept>

namespace game {

std::string_view SoundTypeName(SoundType type) {
  switch (type) {
    case SoundType::Correct:
      return "Correct";
    case SoundType::Incorrect:
      return "Incorrect";
    case SoundType::Clear:
      return "Clear";
    case SoundType::GetDiamond:
      return "GetDiamond";
    case SoundType::Other:
      return "Other";
  }
  // Reached by a value cast from outside the enumeration.
  return "?";
}

std::optional<SoundType> ParseSoundType(std::string_view name) {
  // Relies on the enum values running without gaps from 0 to SOUND_TYPE_COUNT - 1.
  for (int32_t v = 0; v < SOUND_TYPE_COUNT; ++v)
    if (SoundTypeName(SoundType(v)) == name) return SoundType(v);
  return std::nullopt;
}

const std::string& SoundTable::GetSE(SoundType type) const {
  const auto it = m_SoundParamTable.find(type);
  if (it == m_SoundParamTable.end())
    throw std::out_of_range("SoundTable: no entry for sound type " + std::string(SoundTypeName(type)));
  // The reference points into the map, so it must not be kept across another OnAfterLoad.
  return it->second.AudioClip();
}

void SoundTable::OnAfterLoad() {
  m_SoundParamTable.clear();
  for (size_t p = 0; p < size_t(SOUND_TYPE_COUNT) && p < m_SoundParamList.size(); ++p) {
    const SoundParam& param = m_SoundParamList[p];
    // emplace leaves an existing entry alone and returns false in second, which reveals the
    // repeat.
    if (!m_SoundParamTable.emplace(param.SoundType(), param).second)
      throw std::invalid_argument("SoundTable: sound type " + std::string(SoundTypeName(param.SoundType())) +
                                  " is listed twice (entry " + std::to_string(p) + ")");
  }
}

}  // namespace game
