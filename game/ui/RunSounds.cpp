/*
 * Plays one-shot effects and mixes the two music loops. Player and stage events and the button
 * feedback all lead to Play, which checks the sound setting. The music does not react to events
 * directly: OnLateFrame works out both target volumes anew from the settings, the speed rate and
 * the duck timer that OnGoal starts, and moves the current volumes towards them.
 */
#include "game/ui/RunSounds.h"

#include <algorithm>

#include <nlohmann/json.hpp>

#include "engine/audio/AudioSystem.h"
#include "engine/core/Time.h"
#include "game/frame/EventLog.h"
#include "game/ui/ButtonController.h"

namespace game {

const char* RunSounds::CueName(Cue c) {
  // Indexed by the value of Cue, so the names must keep the order of the enum.
  static constexpr const char* NAMES[CUE_COUNT] = {"Shatter", "Thud", "Whoosh", "StandUp", "Button", "Goal"};
  return NAMES[size_t(c)];
}

void RunSounds::Subscribe(bool add) {
  auto one = [&](ChannelEvent& e, void (RunSounds::*m)()) {
    if (add)
      e += Action::Bind(this, m);
    else
      e -= Action::Bind(this, m);
  };
  if (PlayerEvents* e = m_PlayerEvents.Get()) {
    one(e->OnCollideCorrectWall, &RunSounds::OnCorrect);
    one(e->OnCollideInCorrectWall, &RunSounds::OnIncorrect);
    one(e->OnCollideAnswerDecisionWall, &RunSounds::OnAnswerDecision);
    one(e->OnPlayerStandUp, &RunSounds::OnStandUp);
  }
  if (StageEvents* e = m_StageEvents.Get()) one(e->OnGoal, &RunSounds::OnGoal);
}

void RunSounds::OnStart() {
  Subscribe(true);
  // PressFeedback belongs to no single button or scene object, so it holds a Ref and checks it,
  // not a bare this.
  ButtonController::PressFeedback = [ref = engine::Ref<RunSounds>(this)] {
    if (RunSounds* s = ref.Get()) s->Play(Cue::Button);
  };
  if (engine::AudioSystem* audio = engine::AudioSystem::Current()) {
    // Both loops start silent, one right after the other, so they run in step; OnLateFrame raises
    // them.
    m_BaseLoop = audio->StartLoop(m_Music.Base, 0.f, Owner().Name());
    m_DriveLoop = audio->StartLoop(m_Music.Drive, 0.f, Owner().Name());
  }
}

void RunSounds::OnDestroyed() {
  Subscribe(false);
  ButtonController::PressFeedback = nullptr;
  if (engine::AudioSystem* audio = engine::AudioSystem::Current()) {
    audio->StopLoop(m_BaseLoop);
    audio->StopLoop(m_DriveLoop);
  }
}

void RunSounds::Play(Cue c) {
  const GameSettings* settings = m_GameSettings.Get();
  if (settings && !settings->SoundOn()) return;
  // The cue is logged even when its clip or the emitter is absent.
  EventLog::Record("Sound", {{"name", CueName(c)}});
  if (engine::SoundEmitter* e = m_Emitter.Get(); e && m_Clips[size_t(c)]) e->PlayOnce(m_Clips[size_t(c)]);
}

void RunSounds::OnGoal() {
  Play(Cue::Goal);
  m_DuckLeft = m_Music.DuckSeconds;
}

void RunSounds::OnLateFrame() {
  const float dt = engine::Time::RealDelta();
  m_DuckLeft = std::max(0.f, m_DuckLeft - dt);
  const GameSettings* settings = m_GameSettings.Get();
  const bool on = !settings || settings->MusicOn();
  const float rate = SpeedRateSource ? SpeedRateSource() : 1.f;
  // With DriveFullRise 0.6, a rate of 1.3 gives 0.5 and 1.6 or more gives 1. A rise of zero counts
  // as full and avoids the division.
  const float rise = m_Music.DriveFullRise > 0.f ? std::clamp((rate - 1.f) / m_Music.DriveFullRise, 0.f, 1.f) : 1.f;
  const float duck = m_DuckLeft > 0.f ? m_Music.DuckVolume : 1.f;
  const float base = on ? m_Music.Volume * duck : 0.f;
  const float drive = on ? m_Music.Volume * duck * rise : 0.f;
  // The largest change in one frame: Volume 0.45, FadeSeconds 0.5 and a frame of 0.02 s give
  // 0.018. toward stops at the target, so it never overshoots.
  const float step = m_Music.FadeSeconds > 0.f ? m_Music.Volume * dt / m_Music.FadeSeconds : 1.f;
  auto toward = [step](float from, float to) {
    return from < to ? std::min(to, from + step) : std::max(to, from - step);
  };
  m_BaseVolume = toward(m_BaseVolume, base);
  m_DriveVolume = toward(m_DriveVolume, drive);
  if (engine::AudioSystem* audio = engine::AudioSystem::Current()) {
    audio->SetLoopVolume(m_BaseLoop, m_BaseVolume);
    audio->SetLoopVolume(m_DriveLoop, m_DriveVolume);
  }
}

}  // namespace game
