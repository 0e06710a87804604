/*
 * Turns live field values into text entries for the developer tools. Collect uses one collector
 * for the whole walk and sets its current object and component names before handing it to each
 * IDebugView. Add stamps those names on every entry, so an implementer passes just a field name
 * and a value.
 */
#include "game/frame/DebugViewAttribute.h"

#include <cstdio>

#include "engine/core/Asset.h"
#include "engine/core/Component.h"
#include "engine/core/SceneManager.h"
#include "engine/core/SceneObject.h"

namespace game {
namespace {
// %g keeps six significant digits and drops trailing zeros: 0.5 gives "0.5" and 1234567 gives
// "1.23457e+06".
std::string Num(float v) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%g", static_cast<double>(v));
  return buf;
}
}  // namespace

void DebugViewAttribute::Add(const char* name, std::string value) {
  m_Entries.push_back({m_Object, m_Component, name, std::move(value)});
}
void DebugViewAttribute::Field(const char* n, bool v) { Add(n, v ? "true" : "false"); }
void DebugViewAttribute::Field(const char* n, int32_t v) { Add(n, std::to_string(v)); }
void DebugViewAttribute::Field(const char* n, float v) { Add(n, Num(v)); }
void DebugViewAttribute::Field(const char* n, const glm::vec2& v) { Add(n, "(" + Num(v.x) + ", " + Num(v.y) + ")"); }
void DebugViewAttribute::Field(const char* n, const glm::vec3& v) {
  Add(n, "(" + Num(v.x) + ", " + Num(v.y) + ", " + Num(v.z) + ")");
}
void DebugViewAttribute::Field(const char* n, const std::string& v) { Add(n, v); }
void DebugViewAttribute::Reference(const char* n, const engine::Component* target) {
  Add(n, target ? target->Owner().Name() : "None");
}

std::vector<DebugViewAttribute::Entry> DebugViewAttribute::Collect(const engine::SceneManager& scenes,
                                                                   const engine::Assets* assets) {
  DebugViewAttribute view;
  scenes.ForEachObject([&](engine::SceneObject& go) {
    for (auto& c : go.Components()) {
      // The cast gives null for a component that does not implement IDebugView, which is then
      // skipped.
      if (auto* dv = dynamic_cast<const IDebugView*>(c.get())) {
        // Both names must be set before the call, or the fields would be listed under the
        // component visited before.
        view.m_Object = go.Name();
        view.m_Component = c->TypeName();
        dv->CollectDebugView(view);
      }
    }
  });
  if (assets) {
    assets->ForEach([&](const engine::Asset& asset) {
      if (auto* dv = dynamic_cast<const IDebugView*>(&asset)) {
        view.m_Object = "Assets";
        view.m_Component = asset.AssetName();
        dv->CollectDebugView(view);
      }
    });
  }
  return view.m_Entries;
}

}  // namespace game
