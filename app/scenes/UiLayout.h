#pragma once
// The interface's layout (content/Tuning/UiLayout.json): the canvas's design
// resolution, the named rectangles, colours and font sizes of the HUD, the
// feedback, the clear, start, loading and error screens and the debug panel,
// the debug panel's rows and steps, and the feedback's and HUD's timings.
// Every key is required; a problem is a line in Problems (the value keeps a
// neutral fallback).
#include <string>
#include <vector>

#include <glm/vec2.hpp>

#include "app/scenes/UiLayoutTable.h"

namespace app {

// Every picture these screens show, by resource path.
extern const std::vector<const char*> UI_PICTURES;

struct UiLayout : UiLayoutTable {
  glm::vec2 DesignResolution{540.f, 960.f};
  float HeightMatch = 0.5f;
  float RowTop = 0.f, RowHeight = 56.f, RowGap = 8.f, LabelWidth = 180.f, ButtonWidth = 60.f, ValueWidth = 110.f;
  float AnswerDisplayTime = 1.f, HudPopScale = 1.4f, HudPopSeconds = 0.25f;
  float PlayerSpeedStep = 0.5f, SideSpeedStep = 0.05f;
  std::vector<std::string> Problems;
};

UiLayout ParseUiLayout(const engine::ContentFile& file);

}  // namespace app
