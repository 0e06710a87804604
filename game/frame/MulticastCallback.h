#pragma once
// An ordered list of callbacks, the type of every event member in the game.
// - Subscribe appends (no duplicate check: subscribed twice, called twice).
// - Unsubscribe removes the last equal entry; nothing happens if there is none.
// - Raise calls every entry, first to last, over the list as it stood when the
//   raise began; changes made by a listener take effect from the next raise.
//   An exception from a listener ends the raise and goes on to the sender.
// The list is copy-on-write: raising allocates nothing, subscribing builds a new list.
// A copy (the member of a copied object) starts empty: subscriptions belong to
// the object that made them. Assigning one list to another (a hook's setter)
// takes over its entries.
#include <algorithm>
#include <memory>
#include <vector>

#include "game/frame/Callback.h"

namespace game {

template <class... Args>
class MulticastCallback {
 public:
  using CallbackType = Callback<Args...>;

  MulticastCallback() = default;
  MulticastCallback(const MulticastCallback&) {}
  MulticastCallback(MulticastCallback&&) noexcept = default;
  MulticastCallback& operator=(const MulticastCallback&) = default;
  MulticastCallback& operator=(MulticastCallback&&) noexcept = default;

  void Subscribe(const CallbackType& cb) {
    auto next = std::make_shared<std::vector<CallbackType>>();
    if (m_List) {
      next->reserve(m_List->size() + 1);
      *next = *m_List;
    }
    next->push_back(cb);
    m_List = std::move(next);
  }

  void Unsubscribe(const CallbackType& cb) {
    if (!m_List) return;
    auto it = std::find(m_List->rbegin(), m_List->rend(), cb);
    if (it == m_List->rend()) return;
    auto next = std::make_shared<std::vector<CallbackType>>(*m_List);
    next->erase(next->begin() + (std::distance(it, m_List->rend()) - 1));
    m_List = next->empty() ? nullptr : std::move(next);
  }

  MulticastCallback& operator+=(const CallbackType& cb) {
    Subscribe(cb);
    return *this;
  }
  MulticastCallback& operator-=(const CallbackType& cb) {
    Unsubscribe(cb);
    return *this;
  }

  void Invoke(Args... args) const {
    std::shared_ptr<const std::vector<CallbackType>> snapshot = m_List;  // the list as the raise began
    if (!snapshot) return;
    for (const CallbackType& cb : *snapshot) cb(args...);
  }
  void operator()(Args... args) const { Invoke(args...); }

  bool HasListeners() const { return m_List && !m_List->empty(); }
  size_t Count() const { return m_List ? m_List->size() : 0; }
  void Clear() { m_List.reset(); }

 private:
  std::shared_ptr<const std::vector<CallbackType>> m_List;
};

}  // namespace game
