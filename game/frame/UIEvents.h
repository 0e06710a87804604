#pragma once
// Event channel for the touch that starts the run. A shared asset: it lives
// for the whole run and keeps its subscriptions across scene reloads, so every
// listener subscribes when its object starts and unsubscribes when it is destroyed.
// Senders raise a member only when it has listeners.
#include "engine/core/Asset.h"
#include "game/frame/ChannelEvent.h"

namespace game {

class UIEvents final : public engine::Asset {
 public:
  ChannelEvent OnTouchGameStartArea{"OnTouchGameStartArea"};
};

}  // namespace game
