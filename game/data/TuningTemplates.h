#pragma once
// The object templates the tuning tables may name, by shared-asset name. The
// stage content registers a diamond group template under each diamond group
// name (app/scenes/DiamondContent.cpp); the content checker loads the tuning
// tables against exactly these names, so a table that passes the check names
// only templates the game registers. Character skins' templates join the list
// when the skin catalogue (ModelData) gains entries.
#include <array>

namespace game {

inline constexpr std::array<const char*, 5> DIAMOND_GROUP_TEMPLATE_NAMES = {
    "DiamondGroup3Line", "DiamondGroup3Arc", "DiamondGroup5Line", "DiamondGroup5Zigzag", "DiamondGroup8Double"};

}  // namespace game
