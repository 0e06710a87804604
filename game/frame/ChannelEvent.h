#pragma once
// A member of an event channel: a multicast callback without arguments that
// knows its own name, so every raise is written to the event log.
#include "game/frame/EventLog.h"
#include "game/frame/MulticastCallback.h"

namespace game {

class ChannelEvent : public MulticastCallback<> {
 public:
  explicit ChannelEvent(const char* name) : m_Name(name) {}
  // A copy is a new, empty member of the same name: subscriptions belong to
  // the member they were made on.
  ChannelEvent(const ChannelEvent& other) : MulticastCallback<>(), m_Name(other.m_Name) {}
  ChannelEvent& operator=(const ChannelEvent&) = delete;

  const char* Name() const { return m_Name; }

  void Invoke() const {
    EventLog::Raised(m_Name);
    MulticastCallback<>::Invoke();
  }
  void operator()() const { Invoke(); }

 private:
  const char* m_Name;
};

}  // namespace game
