#pragma once
// An event slot: a multicast callback with subscribe, unsubscribe and raise.
// EventAction<> takes no argument; EventAction<T> passes one value to every listener.
#include "game/frame/MulticastCallback.h"

namespace game {

template <class... T>
class EventAction {
  static_assert(sizeof...(T) <= 1, "an event slot passes at most one value");

 public:
  using MyAction = Callback<T...>;

  void AddEvent(const MyAction& action) { Instance.Subscribe(action); }
  void RemoveEvent(const MyAction& action) { Instance.Unsubscribe(action); }
  void Execute(T... t1) const { Instance.Invoke(t1...); }
  bool HasListeners() const { return Instance.HasListeners(); }

 private:
  MulticastCallback<T...> Instance;
};

}  // namespace game
