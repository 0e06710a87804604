#pragma once
// The enabled members of one kind of render component (renderers, cameras,
// lights, blob shadows), kept up to date from OnEnabled/OnDisabled so that a frame
// never has to search the scenes. Order is registration order, with swap-removal;
// users that need a stable order (cameras) sort what they read.
#include <cstddef>
#include <cstdint>
#include <vector>

namespace engine {

template <class T>
class Registry {
 public:
  void Add(T* item, int32_t& slot) {
    if (slot >= 0) return;
    slot = static_cast<int32_t>(m_Items.size());
    m_Items.push_back(item);
    m_Slots.push_back(&slot);
  }
  void Remove(int32_t& slot) {
    if (slot < 0) return;
    size_t i = static_cast<size_t>(slot);
    m_Items[i] = m_Items.back();
    m_Slots[i] = m_Slots.back();
    *m_Slots[i] = static_cast<int32_t>(i);
    m_Items.pop_back();
    m_Slots.pop_back();
    slot = -1;
  }
  const std::vector<T*>& Items() const { return m_Items; }

 private:
  std::vector<T*> m_Items;
  std::vector<int32_t*> m_Slots;
};

}  // namespace engine
