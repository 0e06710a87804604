/*
 * Enables the loading picture in OnStart and disables it on the load event; OnDestroyed removes
 * the subscription so the event keeps no binding to a destroyed component.
 */
#include "game/ui/LoadBackGround.h"

namespace game {

void LoadBackGround::OnStart() {
  if (engine::Image* i = m_BackGround.Get()) i->SetEnabled(true);
  if (SceneEvents* e = m_SceneEvents.Get()) e->OnLoadCompleted += Action::Bind(this, &LoadBackGround::OnLoadCompleted);
}

void LoadBackGround::OnDestroyed() {
  if (SceneEvents* e = m_SceneEvents.Get()) e->OnLoadCompleted -= Action::Bind(this, &LoadBackGround::OnLoadCompleted);
}

void LoadBackGround::OnLoadCompleted() {
  if (engine::Image* i = m_BackGround.Get()) i->SetEnabled(false);
}

}  // namespace game
