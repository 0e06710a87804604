#pragma once
// Event channel for the character's contacts with walls and diamonds, and its standing up. A shared asset: it lives
// for the whole run and keeps its subscriptions across scene reloads, so every
// listener subscribes when its object starts and unsubscribes when it is destroyed.
// Senders raise a member only when it has listeners.
#include "engine/core/Asset.h"
#include "game/frame/ChannelEvent.h"

namespace game {

class PlayerEvents final : public engine::Asset {
 public:
  ChannelEvent OnCollideCorrectWall{"OnCollideCorrectWall"};
  ChannelEvent OnCollideInCorrectWall{"OnCollideInCorrectWall"};
  ChannelEvent OnCollideAnswerDecisionWall{"OnCollideAnswerDecisionWall"};
  ChannelEvent OnPlayerStandUp{"OnPlayerStandUp"};
  ChannelEvent OnGetDiamond{"OnGetDiamond"};
};

}  // namespace game
