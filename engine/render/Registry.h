#pragma once
// The enabled members of one kind of component (renderers, cameras, lights,
// blob shadows, canvases), so that a frame never has to search the scenes.
//
// A class joins from its constructors:
//
//     Light::Light() { ListWhileEnabled(TheLights()); }
//
// and the engine keeps the list: a member is in it exactly while its OnEnabled is
// in effect, and leaves it when it is disabled, deactivated, destroyed or freed
// by any path (see Component::ListWhileEnabled), so the list never names a freed
// component. Items() is in no particular order (removal moves the last entry into
// the gap); InEnableOrder() is oldest first. Main thread only.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/core/Component.h"

namespace engine {

template <class T>
class Registry final : public ComponentList {
 public:
  Registry() = default;
  ~Registry() {
    for (T* item : m_Items) Forget(*item, *this);
  }

  const std::vector<T*>& Items() const { return m_Items; }
  std::vector<T*> InEnableOrder() const {
    std::vector<T*> out;
    InEnableOrder(out);
    return out;
  }
  // The same into out, reusing its storage and the registry's (no allocation
  // once both have grown: the frame gathering calls it every frame).
  void InEnableOrder(std::vector<T*>& out) const {
    m_Order.resize(m_Items.size());
    for (size_t i = 0; i < m_Order.size(); ++i) m_Order[i] = i;
    std::sort(m_Order.begin(), m_Order.end(), [&](size_t a, size_t b) { return m_Since[a] < m_Since[b]; });
    out.clear();
    for (size_t i : m_Order) out.push_back(m_Items[i]);
  }
  // The member enabled longest ago, or nullptr.
  T* Oldest() const {
    auto it = std::min_element(m_Since.begin(), m_Since.end());
    return it == m_Since.end() ? nullptr : m_Items[static_cast<size_t>(it - m_Since.begin())];
  }

 private:
  size_t Insert(Component& c) override {
    m_Items.push_back(static_cast<T*>(&c));
    m_Since.push_back(++m_Counter);
    return m_Items.size() - 1;
  }
  Component* Erase(size_t position) override {
    const size_t last = m_Items.size() - 1;
    Component* moved = nullptr;
    if (position != last) {
      m_Items[position] = m_Items[last];
      m_Since[position] = m_Since[last];
      moved = m_Items[position];
    }
    m_Items.pop_back();
    m_Since.pop_back();
    return moved;
  }

  std::vector<T*> m_Items;
  std::vector<uint64_t> m_Since;  // enabling sequence number of each item
  uint64_t m_Counter = 0;
  mutable std::vector<size_t> m_Order;  // scratch of InEnableOrder
};

}  // namespace engine
