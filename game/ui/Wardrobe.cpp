/*
 * Lets the player pick an outfit and carries the pick to the places that use it. A card click
 * arrives as the card's number, is checked against the diamond total and goes through one routine
 * that updates the model data, the saved settings and the runner in the scene, then redraws the
 * cards. Loading a stage uses the same routine to fall back to the first outfit. Cards and outfits
 * are paired by index, so both need the same order, and cards must be added before OnStart binds
 * their clicks.
 */
#include "game/ui/Wardrobe.h"

namespace game {

void Wardrobe::Choose(ModelData& models, const Outfit& outfit) {
  models.SetCurrentSkinIndex(outfit.Skin);
  models.SetCurrentColorIndex(outfit.Color);
}

void Wardrobe::AddCard(ButtonController* button, engine::SceneObject* lock, engine::SceneObject* worn) {
  Card c;
  c.Button.Reset(button);
  c.Lock.Reset(lock);
  c.Worn.Reset(worn);
  // The card's number tells the handler which outfit it is.
  if (button) button->SetiButtonNum(int32_t(m_Cards.size()));
  // Pushed after the number is taken, so the first card is 0 and stands for m_Outfits[0].
  m_Cards.push_back(c);
}

bool Wardrobe::IsUnlocked(size_t outfit) const {
  const GameProgressData* p = m_GameProgressData.Get();
  // An index past the list or a missing progress record counts as locked. The threshold itself
  // unlocks: for 50 diamonds, a total of 50 is enough and 49 is not.
  return outfit < m_Outfits.size() && p && p->DiamondAmount() >= m_Outfits[outfit].Diamonds;
}

void Wardrobe::Subscribe(bool add) {
  auto click = [&](const engine::Ref<ButtonController>& ref, void (Wardrobe::*m)()) {
    if (ButtonController* b = ref.Get()) {
      if (add)
        b->OnPointerClickAction += Action::Bind(this, m);
      else
        b->OnPointerClickAction -= Action::Bind(this, m);
    }
  };
  click(m_OpenButton, &Wardrobe::OnOpen);
  click(m_CloseButton, &Wardrobe::OnClose);
  // Cards use the click event that carries a number, so one handler serves them all.
  for (const Card& c : m_Cards)
    if (ButtonController* b = c.Button.Get()) {
      if (add)
        b->OnPointerClickAction_num += Callback<int32_t>::Bind(this, &Wardrobe::OnCard);
      else
        b->OnPointerClickAction_num -= Callback<int32_t>::Bind(this, &Wardrobe::OnCard);
    }
  if (SceneEvents* e = m_SceneEvents.Get()) {
    if (add)
      e->OnLoadCompleted += Action::Bind(this, &Wardrobe::OnLoadCompleted);
    else
      e->OnLoadCompleted -= Action::Bind(this, &Wardrobe::OnLoadCompleted);
  }
  if (UIEvents* e = m_UIEvents.Get()) {
    if (add)
      e->OnTouchGameStartArea += Action::Bind(this, &Wardrobe::OnTouchGameStartArea);
    else
      e->OnTouchGameStartArea -= Action::Bind(this, &Wardrobe::OnTouchGameStartArea);
  }
}

void Wardrobe::ShowPanel(bool on) {
  if (engine::SceneObject* p = m_Panel.Get()) p->SetSwitchedOn(on);
  if (engine::SceneObject* b = m_Backdrop.Get()) b->SetSwitchedOn(on);
  // The open button steps aside while the panel is up.
  if (ButtonController* b = m_OpenButton.Get(); b && !m_IsRunStarted) b->Owner().SetSwitchedOn(!on);
}

void Wardrobe::OnStart() {
  ShowPanel(false);
  Subscribe(true);
}

void Wardrobe::OnDestroyed() { Subscribe(false); }

void Wardrobe::OnOpen() {
  // The diamond total may have changed since the last drawing, so locks are redrawn before the
  // panel shows.
  Refresh();
  ShowPanel(true);
}

void Wardrobe::OnClose() { ShowPanel(false); }

void Wardrobe::OnTouchGameStartArea() {
  // Closing switches the open button back on while the flag is unset, so the button is hidden
  // last; the flag then keeps later ShowPanel calls from touching it.
  OnClose();
  m_IsRunStarted = true;
  if (ButtonController* b = m_OpenButton.Get()) b->Owner().SetSwitchedOn(false);
}

void Wardrobe::Put(size_t outfit) {
  if (outfit >= m_Outfits.size()) return;
  if (ModelData* m = m_ModelData.Get()) Choose(*m, m_Outfits[outfit]);
  // Saves only when the choice differs, so picking the worn outfit again writes no file but still
  // sets the model data and the runner.
  if (GameSettings* s = m_GameSettings.Get(); s && s->Skin() != int32_t(outfit)) {
    s->SetSkin(int32_t(outfit));
    s->Save();
  }
  if (Wear) Wear(m_Outfits[outfit]);
  Refresh();
}

void Wardrobe::OnCard(int32_t index) {
  // A click on a locked card ends here and changes nothing.
  if (index >= 0 && IsUnlocked(size_t(index))) Put(size_t(index));
}

void Wardrobe::OnLoadCompleted() {
  const GameSettings* s = m_GameSettings.Get();
  // A stored skin outside the list also counts as locked, since a negative one becomes a huge
  // size_t. Put does not check the threshold, so outfit 0 goes on whatever the total.
  if (s && !IsUnlocked(size_t(s->Skin())) && !m_Outfits.empty()) Put(0);
  Refresh();
}

void Wardrobe::Refresh() {
  const GameSettings* s = m_GameSettings.Get();
  for (size_t i = 0; i < m_Cards.size(); ++i) {
    const bool unlocked = IsUnlocked(i);
    if (engine::SceneObject* l = m_Cards[i].Lock.Get()) l->SetSwitchedOn(!unlocked);
    // The worn mark follows the settings, not ModelData; without settings no card is marked.
    if (engine::SceneObject* w = m_Cards[i].Worn.Get()) w->SetSwitchedOn(s && s->Skin() == int32_t(i));
  }
}

}  // namespace game
