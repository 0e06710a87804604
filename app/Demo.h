#pragma once
// The engine demo scene ("quizrunner --demo"): a lit, fogged corridor of boxes
// under a sky that fades from the fog's colour at the horizon to its tint
// overhead, a textured sprite, a looping glowing particle burst, a runner, crates
// and walls with soft contact shadows, and a user interface banner with text and
// a button (rounded, with a drop shadow) that fires an extra burst. It shows every part of the renderer and the canvas
// in one frame, so its screenshots are what reviewers and tests look at.
#include <glm/vec4.hpp>

#include "engine/core/Engine.h"

namespace app {

// Registers the scene "Demo" and loads it.
void RegisterDemo(engine::Engine& engine);

// Colours the demo's screenshot tests look for.
inline constexpr glm::vec4 DEMO_SKY_TINT{0.45f, 0.70f, 0.95f, 1.f};
inline constexpr glm::vec4 DEMO_BANNER_COLOR{0.08f, 0.10f, 0.25f, 1.f};
inline constexpr glm::vec4 DEMO_BUTTON_COLOR{0.20f, 0.80f, 0.30f, 1.f};
inline constexpr glm::vec4 DEMO_CRATE_COLOR{1.00f, 0.55f, 0.15f, 1.f};
inline constexpr glm::vec4 DEMO_FOG_COLOR{0.82f, 0.87f, 0.95f, 1.f};

}  // namespace app
