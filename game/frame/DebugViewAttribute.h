#pragma once
// Marks fields whose live values the developer tools show while the game runs.
// A component lists its marked fields by implementing IDebugView; the inspector
// (DebugViewAttribute::Collect) walks the loaded scenes (and, given them, the
// shared assets) and reads them. Marking a field has no effect on behaviour.
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <string>
#include <vector>

namespace engine {
class Assets;
class Component;
class SceneManager;
}  // namespace engine

namespace game {

class DebugViewAttribute {
 public:
  struct Entry {
    std::string Object;  // the scene object's name
    std::string Component;
    std::string Field;
    std::string Value;
  };

  void Field(const char* name, bool v);
  void Field(const char* name, int32_t v);
  void Field(const char* name, float v);
  void Field(const char* name, const glm::vec2& v);
  void Field(const char* name, const glm::vec3& v);
  void Field(const char* name, const std::string& v);
  // A reference shows the name of the object it points at, or "None".
  void Reference(const char* name, const engine::Component* target);
  template <class E>
  void FieldEnum(const char* name, E v) {
    Field(name, static_cast<int32_t>(v));
  }

  const std::vector<Entry>& Entries() const { return m_Entries; }

  // Every marked field of every live component of the loaded scenes, then of every
  // shared asset in `assets` (Object "Assets", Component the asset's name).
  static std::vector<Entry> Collect(const engine::SceneManager& scenes, const engine::Assets* assets = nullptr);

 private:
  void Add(const char* name, std::string value);
  std::vector<Entry> m_Entries;
  std::string m_Object;
  std::string m_Component;
};

class IDebugView {
 public:
  virtual ~IDebugView() = default;
  virtual void CollectDebugView(DebugViewAttribute& view) const = 0;
};

}  // namespace game
