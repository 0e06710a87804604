#pragma once
// Starts the clear screen at the goal: enables the clear picture, runs the
// FadeEffect animation of its own object and plays the clear jingle once.
// The flash picture stays disabled until the animation shows it.
#include <memory>

#include "engine/audio/SoundEmitter.h"
#include "engine/ui/Image.h"
#include "game/data/GameSettings.h"
#include "game/data/SoundTable.h"
#include "game/frame/StageEvents.h"
#include "game/ui/FadeEffect.h"

namespace game {

class ClearUI final : public engine::Component {
 public:
  ENGINE_COMPONENT(ClearUI)
  ENGINE_REFERENCES(m_StageEvents, m_SoundTable, m_ClearImage, m_ClearEffectImage, m_FadeEffect, m_AudioSource,
                    m_GameSettings)

  void SetStageEvents(StageEvents* v) { m_StageEvents.Reset(v); }
  void SetSoundTable(SoundTable* v) { m_SoundTable.Reset(v); }
  void SetClearImage(engine::Image* v) { m_ClearImage.Reset(v); }
  void SetClearEffectImage(engine::Image* v) { m_ClearEffectImage.Reset(v); }
  void SetAudioSource(engine::SoundEmitter* v) { m_AudioSource.Reset(v); }
  // With sound effects off the jingle stays silent.
  void SetGameSettings(GameSettings* v) { m_GameSettings.Reset(v); }

  void OnStart() override;
  void OnDestroyed() override;
  void OnGoal();

 private:
  void PlayClearSound();

  engine::Ref<StageEvents> m_StageEvents;
  engine::Ref<SoundTable> m_SoundTable;
  engine::Ref<engine::Image> m_ClearImage;
  engine::Ref<engine::Image> m_ClearEffectImage;
  engine::Ref<FadeEffect> m_FadeEffect;
  engine::Ref<engine::SoundEmitter> m_AudioSource;
  engine::Ref<GameSettings> m_GameSettings;
};

}  // namespace game
