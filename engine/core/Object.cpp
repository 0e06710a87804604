#include "engine/core/Object.h"

#include <vector>

namespace engine {
namespace {
struct Slots {
  std::vector<uint32_t> generations{0};  // slot 0 is never used: a zero Ref is absent
  std::vector<uint8_t> live{0};
  std::vector<uint32_t> freeList;
};
Slots& S() {
  static Slots* s = new Slots();  // never freed: objects may outlive static destruction order
  return *s;
}
}  // namespace

Object::Object() {
  auto& s = S();
  if (!s.freeList.empty()) {
    m_Index = s.freeList.back();
    s.freeList.pop_back();
  } else {
    m_Index = static_cast<uint32_t>(s.generations.size());
    s.generations.push_back(1);
    s.live.push_back(0);
  }
  s.live[m_Index] = 1;
  m_Generation = s.generations[m_Index];
}

Object::Object(const Object&) : Object() {}

Object::~Object() {
  auto& s = S();
  s.generations[m_Index]++;
  s.live[m_Index] = 0;
  s.freeList.push_back(m_Index);
}

bool Object::IsAlive(uint32_t index, uint32_t generation) {
  auto& s = S();
  return index != 0 && index < s.generations.size() && s.live[index] && s.generations[index] == generation;
}

}  // namespace engine
