#pragma once
// The settings panel, opened from the PAUSED overlay: one row per choice of
// GameSettings (sound effects, music, vibration: on or off; steering: the
// sensitivity steps in turn) and BACK. A click on a row's button changes that
// choice, shows it at once and writes settings.json (GameSettings::Save);
// BACK switches the panel's own object off.
#include <array>
#include <string>

#include <glm/vec4.hpp>

#include "engine/core/SceneObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/data/GameSettings.h"
#include "game/ui/ButtonController.h"

namespace game {

class SettingsMenu final : public engine::Component {
 public:
  ENGINE_COMPONENT(SettingsMenu)
  void VisitReferences(engine::ReferenceVisitor& visitor) override {
    visitor(m_GameSettings, m_BackButton);
    for (Row& row : m_Rows) visitor(row.Button, row.Value, row.Back);
  }
  enum class Choice : int32_t { Sound, Music, Vibration, Sensitivity };
  static constexpr int32_t CHOICE_COUNT = 4;

  void SetGameSettings(GameSettings* v) { m_GameSettings.Reset(v); }
  // The button of a choice, the text showing its value and the picture behind it.
  void SetRow(Choice c, ButtonController* button, engine::Text* value, engine::Image* back);
  void SetBackButton(ButtonController* v) { m_BackButton.Reset(v); }
  void SetColors(glm::vec4 on, glm::vec4 off) {
    m_OnColor = on;
    m_OffColor = off;
  }
  // The words a row shows: on, off, and each sensitivity step's name.
  void SetWords(std::string on, std::string off,
                const std::array<std::string, GameSettings::SENSITIVITY_STEPS>& sensitivityNames) {
    m_OnWord = std::move(on);
    m_OffWord = std::move(off);
    m_SensitivityNames = sensitivityNames;
  }

  void OnStart() override;
  void OnEnabled() override { Refresh(); }
  void OnDestroyed() override;

  void OnSound() { Change(Choice::Sound); }
  void OnMusic() { Change(Choice::Music); }
  void OnVibration() { Change(Choice::Vibration); }
  void OnSensitivity() { Change(Choice::Sensitivity); }
  void OnBack();
  // Shows the current choices.
  void Refresh();

 private:
  struct Row {
    engine::Ref<ButtonController> Button;
    engine::Ref<engine::Text> Value;
    engine::Ref<engine::Image> Back;
  };
  void Change(Choice c);
  void Subscribe(bool add);

  engine::Ref<GameSettings> m_GameSettings;
  std::array<Row, CHOICE_COUNT> m_Rows;
  engine::Ref<ButtonController> m_BackButton;
  glm::vec4 m_OnColor{0.13f, 0.63f, 0.31f, 1.f};
  glm::vec4 m_OffColor{0.23f, 0.26f, 0.33f, 1.f};
  std::string m_OnWord, m_OffWord;
  std::array<std::string, GameSettings::SENSITIVITY_STEPS> m_SensitivityNames;
};

}  // namespace game
