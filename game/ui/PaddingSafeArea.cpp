/*
 * Turns the screen's safe area into anchors with no size offset, once per settled orientation.
 */
#include "game/ui/PaddingSafeArea.h"

#include "engine/core/SceneObject.h"
#include "engine/ui/Screen.h"

namespace game {

void PaddingSafeArea::OnFrame() {
  const engine::DeviceOrientation now = engine::Input::Orientation();
  if (now != engine::DeviceOrientation::Unknown && now == PostOrientation) return;
  PostOrientation = now;
  Refit();
}

void PaddingSafeArea::Refit() {
  engine::UiTransform* rt = Find<engine::UiTransform>();
  const float w = engine::Screen::Width(), h = engine::Screen::Height();
  if (!rt || w <= 0.f || h <= 0.f) return;
  const engine::Rect safe = engine::Screen::SafeArea();
  rt->SetSizeOffset({0.f, 0.f});
  // On a screen 1000 wide whose safe area spans x 50 to 950, the x anchors run from 0.05 to 0.95.
  rt->SetAnchorMax({safe.XMax() / w, safe.YMax() / h});
  rt->SetAnchorMin({safe.XMin() / w, safe.YMin() / h});
}

}  // namespace game
