/*
 * Connects the debug panel's buttons to the shared game data. Each control binds its handlers in
 * OnStart; a click then changes an asset, the pause or the scene, and controls with a display
 * refresh it from the asset. Changes to running objects, such as the worn skin or the camera, go
 * through the DebugTargets hooks, which are tested before each call. References are resolved at
 * each use, and a control whose target is absent skips that step.
 */
#include "game/debug/DebugControls.h"

#include <algorithm>
#include <sstream>

#include "engine/core/Engine.h"
#include "game/debug/DebugTargets.h"
#include "game/frame/PauseManager.h"

namespace game {

// Default stream formatting gives six significant digits without trailing zeros: 5.0 shows as "5"
// and 7.25 as "7.25". This also hides the small rounding errors that repeated steps of 0.05 build
// up.
std::string DebugNumberText(float value) {
  std::ostringstream out;
  out << value;
  return out.str();
}

namespace {
template <class T>
void OnClickOf(const engine::Ref<ButtonController>& button, T* target, void (T::*method)()) {
  if (ButtonController* b = button.Get()) b->OnPointerClickAction += Action::Bind(target, method);
}
void Show(const engine::Ref<engine::Text>& text, const std::string& s) {
  if (engine::Text* t = text.Get()) t->SetText(s);
}
}  // namespace

// --- DebugMenuButton
void DebugMenuButton::OnStart() {
  if (engine::SceneObject* m = m_DebugMenu01.Get()) m->SetSwitchedOn(false);
  OnClickOf(m_ButtonController, this, &DebugMenuButton::OnClick);
}

// The pause and the panel are each flipped from their own state, not one from the other. They
// agree only while both start off and nothing else changes just one of them. Without a
// PauseManager the panel still opens and closes.
void DebugMenuButton::OnClick() {
  if (PauseManager* p = PauseManager::Instance()) {
    if (p->IsPlayerPause())
      p->PlayerPauseResume();
    else
      p->PlayerPause();
  }
  if (engine::SceneObject* m = m_DebugMenu01.Get()) m->SetSwitchedOn(!m->IsSwitchedOn());
}

// --- speeds
void SpeedDebugBase::OnStart() {
  Show();
  OnClickOf(m_PlusButton, this, &SpeedDebugBase::OnPlus);
  OnClickOf(m_MinusButton, this, &SpeedDebugBase::OnMinus);
}

// Get and Set are the subclass's choice of speed. With a step of 0.5, a forward speed of 5 becomes
// 5.5 on plus and 4.5 on minus; Show then reads the value back from the asset.
void SpeedDebugBase::Step(float by) {
  if (PlayerData* d = m_PlayerData.Get()) Set(*d, Get(*d) + by);
  Show();
}

void SpeedDebugBase::Show() {
  // The qualifier is needed: inside this class the member Show hides the free function of the same
  // name.
  if (const PlayerData* d = m_PlayerData.Get()) game::Show(m_SpeedText, DebugNumberText(Get(*d)));
}

// --- CorrectAccelerateDebug
void CorrectAccelerateDebug::OnStart() {
  Show();
  OnClickOf(m_ButtonController, this, &CorrectAccelerateDebug::OnClick);
}

void CorrectAccelerateDebug::OnClick() {
  if (PlayerData* d = m_PlayerData.Get()) d->SetIsCorrectAcceleration(!d->IsCorrectAcceleration());
  Show();
}

void CorrectAccelerateDebug::Show() {
  const PlayerData* d = m_PlayerData.Get();
  if (engine::Image* i = m_ToggleImage.Get(); i && d) i->SetEnabled(d->IsCorrectAcceleration());
}

// --- SkinChangeDebug
void SkinChangeDebug::OnStart() {
  // The stepper goes on from the skin the runner wears: the runner was dressed from
  // these indices when its scene was built (an index past the catalogue wears skin 0).
  // Resetting them here made the first press after a reload land on the skin already
  // worn.
  if (ModelData* m = m_ModelData.Get()) {
    const int32_t skin = m->CurrentSkinIndex();
    // With an empty catalogue even index 0 is out of range. The colour index counts within one
    // skin's materials, so it is reset along with the skin.
    if (skin < 0 || skin >= int32_t(m->CharacterModels().size())) {
      m->SetCurrentSkinIndex(0);
      m->SetCurrentColorIndex(0);
    }
  }
  OnClickOf(m_ButtonController, this, &SkinChangeDebug::OnClick);
}

void SkinChangeDebug::OnClick() {
  ModelData* m = m_ModelData.Get();
  if (!m || m->CharacterModels().empty()) return;  // nothing to cycle through
  int32_t next = m->CurrentSkinIndex() + 1;
  if (next >= int32_t(m->CharacterModels().size())) next = 0;
  m->SetCurrentSkinIndex(next);
  // The old colour index belonged to the previous skin's materials and may not exist in the new
  // skin's list.
  m->SetCurrentColorIndex(0);
  if (DebugTargets::ChangeSkin) DebugTargets::ChangeSkin(m->CharacterModels()[size_t(next)]);
}

// --- ColorChangeDebug
void ColorChangeDebug::OnStart() { OnClickOf(m_ButtonController, this, &ColorChangeDebug::OnClick); }

void ColorChangeDebug::OnClick() {
  ModelData* m = m_ModelData.Get();
  if (!m) return;
  const int32_t skin = m->CurrentSkinIndex();
  if (skin < 0 || skin >= int32_t(m->CharacterModels().size())) return;
  const auto& materials = m->CharacterModels()[size_t(skin)].Materials();
  if (materials.empty()) return;  // a skin without colours keeps its look
  // With three colours the index goes 0, 1, 2, 0. A stored index outside the list, such as 9, also
  // comes back to 0, so the lookup below stays in range.
  int32_t next = m->CurrentColorIndex() + 1;
  if (next >= int32_t(materials.size()) || next < 0) next = 0;
  m->SetCurrentColorIndex(next);
  if (DebugTargets::ChangeColor) DebugTargets::ChangeColor(materials[size_t(next)]);
}

// --- CameraChangeDebug
void CameraChangeDebug::OnStart() { OnClickOf(m_ButtonConteroller, this, &CameraChangeDebug::OnClick); }

void CameraChangeDebug::OnClick() {
  if (DebugTargets::ChangeMain) DebugTargets::ChangeMain();
}

// --- StageSelectDebug
void StageSelectDebug::OnStart() {
  OnClickOf(m_PlusButton, this, &StageSelectDebug::OnPlus);
  OnClickOf(m_MinusButton, this, &StageSelectDebug::OnMinus);
  if (SceneEvents* e = m_SceneEvents.Get())
    e->OnLoadCompleted += Action::Bind(this, &StageSelectDebug::OnLoadCompleated);
  // The panel starts closed, so its controls start when it first opens, after
  // the stage has loaded: show the number at once rather than an empty field.
  OnLoadCompleated();
}

// Takes back the subscription made in OnStart, so that a later load does not call into a destroyed
// control.
void StageSelectDebug::OnDestroyed() {
  if (SceneEvents* e = m_SceneEvents.Get())
    e->OnLoadCompleted -= Action::Bind(this, &StageSelectDebug::OnLoadCompleated);
}

void StageSelectDebug::Step(int32_t by) {
  GameProgressData* p = m_GameProgressData.Get();
  if (!p) return;
  // A maximum of 0 means no upper limit. With a maximum of 20, plus at 20 gives 21 and is cut to
  // 20; minus at 1 gives 0 and is raised to 1. Only the number changes here; no stage is loaded.
  const int32_t max = DebugTargets::MaxStageCount ? DebugTargets::MaxStageCount() : 0;
  int32_t n = p->StageNumber() + by;
  if (max > 0) n = std::min(n, max);
  n = std::max(n, 1);
  p->SetStageNumber(n);
  Show(m_NumberText, std::to_string(n));
}

void StageSelectDebug::OnLoadCompleated() {
  if (const GameProgressData* p = m_GameProgressData.Get()) Show(m_NumberText, std::to_string(p->StageNumber()));
}

// --- StageNumberDebug
void StageNumberDebug::OnStart() {
  if (SceneEvents* e = m_SceneEvents.Get())
    e->OnLoadCompleted += Action::Bind(this, &StageNumberDebug::OnLoadCompleted);
  // Shows the number at once, in case the load completed before this control started.
  OnLoadCompleted();
}

void StageNumberDebug::OnDestroyed() {
  if (SceneEvents* e = m_SceneEvents.Get())
    e->OnLoadCompleted -= Action::Bind(this, &StageNumberDebug::OnLoadCompleted);
}

void StageNumberDebug::OnLoadCompleted() {
  if (const GameProgressData* p = m_GameProgressData.Get()) Show(m_StageNumber, std::to_string(p->StageNumber()));
}

// --- ReloadDebug
void ReloadDebug::OnStart() { OnClickOf(m_ButtonController, this, &ReloadDebug::OnClick); }

void ReloadDebug::OnClick() {
  // Comes before the check for pending loads, so a click during a load still lifts the pause.
  if (PauseManager* p = PauseManager::Instance()) p->PlayerPauseResume();
  engine::SceneManager& scenes = engine::Scenes();
  // Keeps repeated clicks from requesting a second load while one is pending.
  if (scenes.HasPendingLoads()) return;
  scenes.RequestLoad(scenes.ActiveSceneName(), engine::LoadMode::Single);
}

}  // namespace game
