#pragma once
// One listener on one event of an event channel (a shared asset), held from
// Subscribe until Unsubscribe: the subscription a component makes when it starts
// and gives back when it is destroyed.
// - Subscribe does nothing without a channel; Unsubscribe does nothing when not
//   subscribed or when the channel is gone.
// - A copy (the member of a copied component) starts unsubscribed: the
//   subscription belongs to the component that made it.
#include "engine/core/Object.h"
#include "game/frame/Callback.h"
#include "game/frame/ChannelEvent.h"

namespace game {

template <class Channel>
class ChannelSubscription {
 public:
  using Event = ChannelEvent Channel::*;

  ChannelSubscription() = default;
  ChannelSubscription(const ChannelSubscription&) {}
  ChannelSubscription& operator=(const ChannelSubscription&) { return *this; }

  void Subscribe(Channel* channel, Event event, const Action& listener) {
    if (!channel || m_Subscribed) return;
    (channel->*event).Subscribe(listener);
    m_Channel.Reset(channel);
    m_Event = event;
    m_Listener = listener;
    m_Subscribed = true;
  }
  void Unsubscribe() {
    if (!m_Subscribed) return;
    m_Subscribed = false;
    if (Channel* channel = m_Channel.Get()) (channel->*m_Event).Unsubscribe(m_Listener);
  }
  bool IsSubscribed() const { return m_Subscribed; }

 private:
  engine::Ref<Channel> m_Channel;
  Event m_Event = nullptr;
  Action m_Listener;
  bool m_Subscribed = false;
};

}  // namespace game
