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
    std::vector<size_t> order(m_Items.size());
    for (size_t i = 0; i < order.size(); ++i) order[i] = i;
    std::sort(order.begin(), order.end(), [&](size_t a, size_t b) { return m_Since[a] < m_Since[b]; });
    std::vector<T*> out;
    out.reserve(order.size());
    for (size_t i : order) out.push_back(m_Items[i]);
    return out;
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
};

}  // namespace engine
