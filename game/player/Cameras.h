#pragma once
// Knows the switchable cameras (in authored order) and which one is the main
// camera: the only one whose camera component, and the hearing on the
// same object, are enabled. When created it takes the first enabled camera as
// the main one and brings the others into line. The list must hold at least
// one camera.
#include <cstdint>
#include <vector>

#include "engine/render/Camera.h"
#include "game/frame/DebugViewAttribute.h"
#include "game/frame/SingletonComponent.h"

namespace game {

class Cameras final : public SingletonComponent<Cameras>, public IDebugView {
 public:
  ENGINE_COMPONENT(Cameras)
  void CollectDebugView(DebugViewAttribute& view) const override;  // the fields marked for the debug view

  const std::vector<engine::Ref<engine::Camera>>& Cameras_() const { return m_Cameras; }
  void SetCameras_(std::vector<engine::Ref<engine::Camera>> cameras) { m_Cameras = std::move(cameras); }
  engine::Camera* Main() const { return m_Main.Get(); }
  void SetMain(engine::Camera* camera) { m_Main.Reset(camera); }
  int32_t CurrentCameraIndex() const { return m_CurrentCameraIndex; }

  // The first enabled camera of the list (its index becomes current), or null.
  engine::Camera* GetMain();
  // Makes camera index (clamped to the list) the main one.
  void ChangeMain(int32_t index);
  // The next camera of the list, wrapping round.
  void ChangeMain();

 protected:
  void OnCreate() override;

 private:
  std::vector<engine::Ref<engine::Camera>> m_Cameras;
  engine::Ref<engine::Camera> m_Main;
  int32_t m_CurrentCameraIndex = 0;
};

}  // namespace game
