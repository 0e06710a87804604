#pragma once
// The diamond groups a stage can place (content/Tuning/DiamondGroups.json).
// Each group has a name (the stage content registers an object template
// under it; DiamondPatternData's lists name it) and the places of its
// diamonds: x across the corridor from its middle, and a step along it from
// the group's start, m_DiamondSpacing units a step; every diamond stands
// m_DiamondHeight above the floor. The game and the content checker read the
// table through Read, so they refuse the same tables.
#include <string>
#include <vector>

#include <glm/vec2.hpp>

#include "engine/resources/ContentReader.h"

namespace game {

struct DiamondGroupShape {
  std::string Name;
  std::vector<glm::vec2> Places;  // (x, step)
};

struct DiamondGroupTable {
  static constexpr const char* TABLE = "DiamondGroups";
  static constexpr size_t MAX_GROUPS = 64;
  static constexpr size_t MAX_NAME_LENGTH = 64;

  float Height = 0.f;
  float Spacing = 1.f;
  std::vector<DiamondGroupShape> Groups;

  // Reads the table with its bounds: a name is given once; a group has from
  // 1 to MAX_DIAMONDS_PER_SECTION diamonds. Problems are thrown or collected
  // as the file's mode says.
  static DiamondGroupTable Read(const engine::ContentNode& root);
};

}  // namespace game
