#pragma once
// The start screen's choice between the shipped questions and the question
// packs installed in <data dir>/packs/: one button whose label names what plays
// ("QUESTIONS: ALL" or "PACK: <name>"); each click moves on to the next choice
// (a pack the checker refuses is skipped, its problem logged), remembers it in
// <data dir>/pack-choice.json (never in savedata.json) and loads the game scene
// again so the stage, its questions and its progress are the chosen ones. The
// button hides itself when no pack is installed. ApplyRemembered, called once
// at launch, puts the remembered choice in play unless a pack already is.
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/ui/Text.h"
#include "game/data/QuestionPack.h"
#include "game/ui/ButtonController.h"

namespace game {

class QuestionPackChoice final : public engine::Component {
 public:
  ENGINE_COMPONENT(QuestionPackChoice)
  ENGINE_REFERENCES(m_Button, m_Label)
  static constexpr const char* CHOICE_FILE = QuestionPack::CHOICE_FILE;

  void SetButton(ButtonController* b) { m_Button.Reset(b); }
  void SetLabel(engine::Text* t) { m_Label.Reset(t); }

  void OnStart() override;
  void OnDestroyed() override;

  // The label for what plays now.
  static std::string LabelFor(const std::string& packName);
  // Loads the remembered pack (a refused or vanished one leaves the shipped questions).
  static void ApplyRemembered();

 private:
  void OnClick();

  engine::Ref<ButtonController> m_Button;
  engine::Ref<engine::Text> m_Label;
  std::vector<std::string> m_Files;  // installed packs
};

}  // namespace game
