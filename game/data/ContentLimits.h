#pragma once
// The bounds of every count, length, size and index the game reads from its
// content, in one table that the game's readers and --check-content share:
// content outside them is refused by both, with the same message, before
// anything is built from it. Each bound is far above what the shipped content
// uses and low enough that a stage built at the bound stays small and quick.
#include <cstddef>
#include <cstdint>

namespace game::limits {

// Stages the game can be told to have (and --stage accepts).
inline constexpr int32_t MAX_STAGE_COUNT = 100000;
// Records of one list of a data table (stages, questions of a group, ...).
inline constexpr size_t MAX_TABLE_LIST = 100000;
// Quiz gates of one stage (the shipped stages have up to 6).
inline constexpr int32_t MAX_GATES_PER_STAGE = 50;
// Answer panels of one gate: at least a correct and a wrong one; the corridor
// holds no more than 8 side by side (the shipped questions have up to 4).
inline constexpr int32_t MIN_ANSWER_COUNT = 2;
inline constexpr int32_t MAX_ANSWER_COUNT = 8;
inline constexpr size_t MAX_INCORRECT_ANSWERS = 16;
// Genres and difficulty levels of the question catalogue, and a genre's weight.
inline constexpr size_t MAX_GENRES = 64;
inline constexpr int32_t MAX_DIFFICULTY = 64;
inline constexpr int32_t MAX_GENRE_WEIGHT = 1000000;
// Diamonds of one corridor section, the sections of a stage's diamond list,
// and the groups a pattern chooses from.
inline constexpr int32_t MAX_DIAMONDS_PER_SECTION = 100;
inline constexpr size_t MAX_DIAMOND_SECTIONS = 1000;
inline constexpr size_t MAX_DIAMOND_PATTERNS = 100;
// Colour sets, character skins and their materials, sounds.
inline constexpr size_t MAX_COLOR_SETS = 1000;
inline constexpr size_t MAX_SKINS = 100;
inline constexpr size_t MAX_SKIN_MATERIALS = 32;
inline constexpr size_t MAX_SOUNDS = 100;
// Speeds (units or degrees per second) and other magnitudes of the tuning.
inline constexpr float MAX_SPEED = 1000.f;
inline constexpr float MAX_DISTANCE = 100000.f;

}  // namespace game::limits
