/*
 * Reacts to the goal event with picture, animation and sound, each of which is skipped on its own
 * if its reference is empty. OnStart has to run first: it looks up the FadeEffect, disables both
 * pictures and subscribes. The animation runs as a routine of this component.
 */
#include "game/ui/ClearUI.h"

#include <stdexcept>

#include "engine/audio/AudioClip.h"
#include "engine/core/Log.h"
#include "engine/core/Routine.h"
#include "engine/core/SceneObject.h"
#include "game/data/SoundClips.h"
#include "game/frame/EventLog.h"

#include <nlohmann/json.hpp>

namespace game {

void ClearUI::OnStart() {
  m_FadeEffect.Reset(Find<FadeEffect>());
  if (engine::Image* i = m_ClearImage.Get()) i->SetEnabled(false);
  if (engine::Image* i = m_ClearEffectImage.Get()) i->SetEnabled(false);
  if (StageEvents* e = m_StageEvents.Get()) e->OnGoal += Action::Bind(this, &ClearUI::OnGoal);
}

void ClearUI::OnDestroyed() {
  if (StageEvents* e = m_StageEvents.Get()) e->OnGoal -= Action::Bind(this, &ClearUI::OnGoal);
}

void ClearUI::OnGoal() {
  if (engine::Image* i = m_ClearImage.Get()) i->SetEnabled(true);
  if (FadeEffect* f = m_FadeEffect.Get()) StartRoutine(f->FadeEffectCoroutine());
  PlayClearSound();
}

void ClearUI::PlayClearSound() {
  engine::SoundEmitter* source = m_AudioSource.Get();
  SoundTable* table = m_SoundTable.Get();
  if (!source || !table) return;
  // Missing settings count as sound on; only settings that say off keep the jingle silent.
  if (const GameSettings* s = m_GameSettings.Get(); s && !s->SoundOn()) return;
  // Recorded before the clip is fetched, so the entry appears even when no clip can be played.
  EventLog::Record("Sound", {{"name", SoundTypeName(SoundType::Clear)}});
  // A missing clip costs the jingle, not the clear screen (SoundClips warns
  // once and hands back nothing).
  try {
    if (auto clip = SoundClips::Get(table->GetSE(SoundType::Clear))) source->PlayOnce(clip);
  } catch (const std::exception& e) {
    engine::Log::Warning(std::string("Clear sound: ") + e.what());
  }
}

}  // namespace game
