#include "engine/core/Object.h"

namespace engine {

// A freed slot's generation moves on, so every Ref to the old occupant fails the
// comparison; a new occupant takes the new generation.
Object::Object() {
  auto& s = *s_Slots;
  if (!s.freeList.empty()) {
    m_Index = s.freeList.back();
    s.freeList.pop_back();
  } else {
    m_Index = static_cast<uint32_t>(s.generations.size());
    s.generations.push_back(1);
  }
  m_Generation = s.generations[m_Index];
}

Object::Object(const Object&) : Object() {}

Object::~Object() {
  auto& s = *s_Slots;
  s.generations[m_Index]++;
  s.freeList.push_back(m_Index);
}

}  // namespace engine
