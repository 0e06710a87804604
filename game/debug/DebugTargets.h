#pragma once
// Where the debug controls reach the running character, the cameras and the
// stage progression. The game's composition points these at the character's
// ChangeSkin/ChangeColor, the cameras' ChangeMain and the stage manager's
// maximum stage count; unset, a control changes only the shared assets.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "game/data/CharacterModel.h"

namespace game {

struct DebugTargets {
  // (model, skeleton, items to strip) of the new skin.
  static inline std::function<void(const CharacterModel&)> ChangeSkin;
  // The material (by name) to apply.
  static inline std::function<void(const std::string&)> ChangeColor;
  static inline std::function<void()> ChangeMain;
  // The highest stage number; 0 or unset: no upper bound is known.
  static inline std::function<int32_t()> MaxStageCount;

  static void Reset() {
    ChangeSkin = nullptr;
    ChangeColor = nullptr;
    ChangeMain = nullptr;
    MaxStageCount = nullptr;
  }
};

// The default text form of a number on the panel: "15", "14.5", "0.05".
std::string DebugNumberText(float value);

}  // namespace game
