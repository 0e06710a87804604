#pragma once
// The question pinned in the interface while the player decides: from the
// answer-decision trigger of a gate (or earlier, as soon as the board's
// picture rises to where the banner stands, under the heads-up display, which
// would cover it) until its correct panel is hit, the
// gate's question picture shows in a banner under the heads-up display,
// inside the safe area, so it stays readable when the board in the world has
// slid out of view (also through a retry after a wrong panel). The question
// comes from a source the composition gives (the board's picture of the gate
// ahead of the runner); it shows at once and fades out over FADE_TIME of game
// time after the hit. The question shows once: while it is pinned here the
// board's picture is off (the board stays, and the gate hides its picture for
// good at the hit), so a retry does not show it both here and behind.
#include <functional>
#include <memory>

#include "engine/core/Picture.h"
#include "engine/render/SpriteDrawer.h"
#include "engine/ui/Image.h"
#include "game/frame/PlayerEvents.h"

namespace game {

class QuestionBanner final : public engine::Component {
 public:
  ENGINE_COMPONENT(QuestionBanner)
  ENGINE_REFERENCES(m_BannerImage, m_PlayerEvents)
  static constexpr float FADE_TIME = 0.15f;

  using Source = std::function<engine::SpriteDrawer*()>;
  void SetBannerImage(engine::Image* image) { m_BannerImage.Reset(image); }
  void SetPlayerEvents(PlayerEvents* events) { m_PlayerEvents.Reset(events); }
  // The question picture on the board of the gate being decided, or null when there is none.
  void SetQuestionSource(Source source) { m_Source = std::move(source); }
  bool IsShown() const { return m_Shown; }
  engine::Image* BannerImage() const { return m_BannerImage.Get(); }

  void OnStart() override;
  void OnDestroyed() override;
  void OnFrame() override;
  uint32_t EnginePhases() const override { return engine::kPhaseFrame; }

 private:
  void OnDecision();
  void OnCorrect();
  void Pin();
  bool BoardRisesUnderTheHud() const;

  engine::Ref<engine::Image> m_BannerImage;
  engine::Ref<PlayerEvents> m_PlayerEvents;
  Source m_Source;
  bool m_Shown = false;
  float m_Alpha = 0.f;
};

}  // namespace game
