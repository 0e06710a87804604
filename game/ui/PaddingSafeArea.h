#pragma once
// Fits its rectangle into the screen's safe area (the part no notch or rounded
// corner covers): anchors = safe area / resolution, zero size delta. Refits in
// the first frame and whenever the device orientation changes; while the
// orientation is undetermined it refits every frame. Takes the engine's frame
// call itself.
#include "engine/core/Input.h"
#include "engine/ui/UiTransform.h"

namespace game {

class PaddingSafeArea final : public engine::Component {
 public:
  ENGINE_COMPONENT(PaddingSafeArea)

  engine::DeviceOrientation PostOrientation = engine::DeviceOrientation::Unknown;

  uint32_t EnginePhases() const override { return engine::kPhaseFrame; }
  void OnFrame() override;
  // The fit itself; a screen without a size leaves the rectangle as it is.
  void Refit();
};

}  // namespace game
