/*
 * Keeps one camera of a list switched on, with creation and stepping both going through the
 * indexed ChangeMain.
 */
#include "game/player/Cameras.h"

#include <algorithm>

#include "engine/audio/Hearing.h"
#include "engine/core/SceneObject.h"

namespace game {

void Cameras::OnCreate() {
  SingletonComponent<Cameras>::OnCreate();
  if (Instance() != this) return;  // a duplicate, being destroyed
  // GetMain also sets m_CurrentCameraIndex, so it must run before ChangeMain reads it. If no
  // camera is enabled the index keeps its value, 0 by default.
  m_Main.Reset(GetMain());
  ChangeMain(m_CurrentCameraIndex);
}

engine::Camera* Cameras::GetMain() {
  for (size_t i = 0; i < m_Cameras.size(); ++i) {
    engine::Camera* c = m_Cameras[i].Get();
    if (c && c->Enabled()) {
      m_CurrentCameraIndex = static_cast<int32_t>(i);
      return c;
    }
  }
  return nullptr;
}

void Cameras::ChangeMain(int32_t index) {
  // With an empty list the upper bound would be -1, below the lower bound, which std::clamp does
  // not allow.
  if (m_Cameras.empty()) return;
  const int32_t a = std::clamp(index, 0, static_cast<int32_t>(m_Cameras.size()) - 1);
  for (size_t i = 0; i < m_Cameras.size(); ++i) {
    engine::Camera* c = m_Cameras[i].Get();
    if (!c) continue;
    const bool on = static_cast<int32_t>(i) == a;
    c->SetEnabled(on);
    if (auto* listener = c->Owner().Find<engine::Hearing>()) listener->SetEnabled(on);
  }
  m_CurrentCameraIndex = a;
  m_Main = m_Cameras[static_cast<size_t>(a)];
}

void Cameras::ChangeMain() {
  // With three cameras, index 2 becomes 3 and wraps to 0.
  int32_t index = m_CurrentCameraIndex + 1;
  if (index >= static_cast<int32_t>(m_Cameras.size())) index = 0;
  ChangeMain(index);
}

void Cameras::CollectDebugView(DebugViewAttribute& view) const {
  view.Reference("m_Main", m_Main.Get());
  view.Field("m_CurrentCameraIndex", m_CurrentCameraIndex);
}

}  // namespace game
