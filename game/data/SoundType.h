#pragma once
// The game's sound events. Stored in tuning files by name ("Correct") or value.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace game {

enum class SoundType : int32_t { Correct = 0, Incorrect = 1, Clear = 2, GetDiamond = 3, Other = 4 };

inline constexpr int32_t SOUND_TYPE_COUNT = 5;

std::string_view SoundTypeName(SoundType type);
std::optional<SoundType> ParseSoundType(std::string_view name);

}  // namespace game
