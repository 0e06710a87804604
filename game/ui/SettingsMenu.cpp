/*
 * Runs the settings panel as a loop from click to stored choice to redrawn rows. Each row's
 * handler hands its choice to one routine that alters the settings object, saves it and redraws
 * from it, so the rows keep no values of their own. The buttons have to be set before OnStart,
 * which binds the clicks to those it finds.
 */
#include "game/ui/SettingsMenu.h"

namespace game {

void SettingsMenu::SetRow(Choice c, ButtonController* button, engine::Text* value, engine::Image* back) {
  Row& row = m_Rows[size_t(c)];
  row.Button.Reset(button);
  row.Value.Reset(value);
  row.Back.Reset(back);
}

void SettingsMenu::Subscribe(bool add) {
  using Method = void (SettingsMenu::*)();
  // Must keep the order of Choice, because the row index picks the handler: m_Rows[2] is the
  // vibration row and gets OnVibration.
  const std::array<Method, CHOICE_COUNT> methods = {&SettingsMenu::OnSound, &SettingsMenu::OnMusic,
                                                    &SettingsMenu::OnVibration, &SettingsMenu::OnSensitivity};
  auto one = [&](const engine::Ref<ButtonController>& ref, Method m) {
    ButtonController* b = ref.Get();
    if (!b) return;
    if (add)
      b->OnPointerClickAction += Action::Bind(this, m);
    else
      b->OnPointerClickAction -= Action::Bind(this, m);
  };
  for (size_t i = 0; i < methods.size(); ++i) one(m_Rows[i].Button, methods[i]);
  one(m_BackButton, &SettingsMenu::OnBack);
}

void SettingsMenu::OnStart() {
  Subscribe(true);
  Refresh();
}

void SettingsMenu::OnDestroyed() { Subscribe(false); }

void SettingsMenu::OnBack() { Owner().SetSwitchedOn(false); }

void SettingsMenu::Change(Choice c) {
  GameSettings* s = m_GameSettings.Get();
  if (!s) return;
  switch (c) {
    case Choice::Sound:
      s->SetSoundOn(!s->SoundOn());
      break;
    case Choice::Music:
      s->SetMusicOn(!s->MusicOn());
      break;
    case Choice::Vibration:
      s->SetVibrationOn(!s->VibrationOn());
      break;
    case Choice::Sensitivity:
      // Steps up by one and wraps to 0 after the last step; with three steps it would go 0, 1, 2,
      // 0.
      s->SetSensitivity((s->Sensitivity() + 1) % GameSettings::SENSITIVITY_STEPS);
      break;
  }
  s->Save();
  Refresh();
}

void SettingsMenu::Refresh() {
  const GameSettings* s = m_GameSettings.Get();
  if (!s) return;
  // Sensitivity has no off state, so its fixed true gives that row the on colour at every step.
  const std::array<bool, CHOICE_COUNT> on = {s->SoundOn(), s->MusicOn(), s->VibrationOn(), true};
  for (size_t i = 0; i < m_Rows.size(); ++i) {
    const Row& row = m_Rows[i];
    std::string text = on[i] ? m_OnWord : m_OffWord;
    // The stored step indexes the names directly, so it must lie within 0 to SENSITIVITY_STEPS -
    // 1.
    if (Choice(i) == Choice::Sensitivity) text = m_SensitivityNames[size_t(s->Sensitivity())];
    if (engine::Text* t = row.Value.Get()) t->SetText(text);
    if (engine::Image* b = row.Back.Get()) b->SetColor(on[i] ? m_OnColor : m_OffColor);
  }
}

}  // namespace game
