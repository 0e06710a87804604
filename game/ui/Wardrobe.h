#pragma once
// The wardrobe on the start screen: a button that opens a picker of outfits
// (a skin of ModelData with one of its colours), each unlocked once the
// diamond total (GameProgressData::DiamondAmount, which diamonds never leave)
// reaches its authored threshold. A locked outfit shows the diamonds it
// needs and cannot be chosen; choosing an unlocked one wears it at once
// (Wear, wired by the application), makes it ModelData's current skin and
// colour, so the runner of every later stage is built in it, and writes it
// to settings.json (GameSettings::Skin). The button goes when the run starts.
// When the stage has loaded, an outfit the diamond total does not reach (a
// settings file from another save) is taken off for the first one.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/SceneObject.h"
#include "engine/ui/Text.h"
#include "game/data/GameProgressData.h"
#include "game/data/GameSettings.h"
#include "game/data/ModelData.h"
#include "game/frame/SceneEvents.h"
#include "game/frame/UIEvents.h"
#include "game/ui/ButtonController.h"

namespace game {

struct Outfit {
  std::string Word;  // the key of its name in the interface words (outfit_sprinter_sky)
  int32_t Skin = 0;
  int32_t Color = 0;
  int32_t Diamonds = 0;  // the diamond total that unlocks it
};

class Wardrobe final : public engine::Component {
 public:
  ENGINE_COMPONENT(Wardrobe)
  void VisitReferences(engine::ReferenceVisitor& visitor) override {
    visitor(m_GameProgressData, m_GameSettings, m_ModelData, m_SceneEvents, m_UIEvents, m_OpenButton, m_CloseButton,
            m_Panel, m_Backdrop);
    for (Card& card : m_Cards) visitor(card.Button, card.Lock, card.Worn);
  }

  // Puts the outfit on the runner in the scene (the application wires it).
  static inline std::function<void(const Outfit&)> Wear;
  // ModelData's current skin and colour become outfit's (what later stages build).
  static void Choose(ModelData& models, const Outfit& outfit);

  struct Card {
    engine::Ref<ButtonController> Button;
    engine::Ref<engine::SceneObject> Lock;  // shown while locked
    engine::Ref<engine::SceneObject> Worn;  // shown on the outfit worn
  };

  void SetGameProgressData(GameProgressData* v) { m_GameProgressData.Reset(v); }
  void SetGameSettings(GameSettings* v) { m_GameSettings.Reset(v); }
  void SetModelData(ModelData* v) { m_ModelData.Reset(v); }
  void SetSceneEvents(SceneEvents* v) { m_SceneEvents.Reset(v); }
  void SetUIEvents(UIEvents* v) { m_UIEvents.Reset(v); }
  void SetOutfits(std::vector<Outfit> v) { m_Outfits = std::move(v); }
  void SetOpenButton(ButtonController* v) { m_OpenButton.Reset(v); }
  void SetCloseButton(ButtonController* v) { m_CloseButton.Reset(v); }
  void SetPanel(engine::SceneObject* v) { m_Panel.Reset(v); }
  // Shown and hidden with the panel (the screen behind it, notch strips included).
  void SetBackdrop(engine::SceneObject* v) { m_Backdrop.Reset(v); }
  void AddCard(ButtonController* button, engine::SceneObject* lock, engine::SceneObject* worn);

  bool IsUnlocked(size_t outfit) const;

  void OnStart() override;
  void OnDestroyed() override;

  void OnOpen();
  void OnClose();
  void OnCard(int32_t index);
  void OnLoadCompleted();
  void OnTouchGameStartArea();
  void Refresh();

 private:
  void Subscribe(bool add);
  void Put(size_t outfit);
  void ShowPanel(bool on);

  engine::Ref<GameProgressData> m_GameProgressData;
  engine::Ref<GameSettings> m_GameSettings;
  engine::Ref<ModelData> m_ModelData;
  engine::Ref<SceneEvents> m_SceneEvents;
  engine::Ref<UIEvents> m_UIEvents;
  std::vector<Outfit> m_Outfits;
  engine::Ref<ButtonController> m_OpenButton;
  engine::Ref<ButtonController> m_CloseButton;
  engine::Ref<engine::SceneObject> m_Panel;
  engine::Ref<engine::SceneObject> m_Backdrop;
  std::vector<Card> m_Cards;
  bool m_IsRunStarted = false;
};

}  // namespace game
