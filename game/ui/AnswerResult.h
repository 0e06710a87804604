#pragma once
// The right/wrong picture over the game screen. Each answer event swaps the
// picture at once and starts a routine of its own: fade in over
// IMAGE_FADE_IN_TIME, hold m_DisplayTime, fade out over IMAGE_FADE_OUT_TIME,
// then disable the element (a running routine is not stopped, so the first
// one to end hides the picture). All waits run on game time. A correct
// answer's picture may wait until the view is clear of the solved gate
// (SetCorrectShowWhen), so it never covers the panels the camera passes.
#include <functional>
#include <memory>

#include "engine/core/Picture.h"
#include "engine/ui/Image.h"
#include "game/frame/PlayerEvents.h"

namespace game {

class AnswerResult final : public engine::Component {
 public:
  ENGINE_COMPONENT(AnswerResult)
  ENGINE_REFERENCES(m_AnswerResultImage, m_PlayerEvents)
  static constexpr float IMAGE_FADE_IN_TIME = 0.1f;
  static constexpr float IMAGE_FADE_OUT_TIME = 0.2f;

  void SetAnswerResultImage(engine::Image* v) { m_AnswerResultImage.Reset(v); }
  void SetCorrectSprite(std::shared_ptr<engine::Picture> v) { m_CorrectSprite = std::move(v); }
  void SetIncorrectSprite(std::shared_ptr<engine::Picture> v) { m_IncorrectSprite = std::move(v); }
  void SetPlayerEvents(PlayerEvents* v) { m_PlayerEvents.Reset(v); }
  engine::Image* AnswerResultImage() const { return m_AnswerResultImage.Get(); }
  // A correct answer's picture waits until this says the view is clear of
  // the gate just solved (at most MAX_CORRECT_WAIT seconds); none: at once.
  void SetCorrectShowWhen(std::function<bool()> clear) { m_CorrectShowWhen = std::move(clear); }
  static constexpr float MAX_CORRECT_WAIT = 1.5f;
  float DisplayTime() const { return m_DisplayTime; }
  void SetDisplayTime(float v) { m_DisplayTime = v; }

  void SetImage(bool correct);
  void OnCorrect();
  void OnIncorrect();
  engine::Routine AnswerResultCoroutine();

  void OnStart() override;
  void OnDestroyed() override;

 private:
  engine::Ref<engine::Image> m_AnswerResultImage;
  std::shared_ptr<engine::Picture> m_CorrectSprite;
  std::shared_ptr<engine::Picture> m_IncorrectSprite;
  engine::Ref<PlayerEvents> m_PlayerEvents;
  float m_DisplayTime = 1.f;
  std::function<bool()> m_CorrectShowWhen;

  engine::Routine CorrectWhenClear();
};

}  // namespace game
