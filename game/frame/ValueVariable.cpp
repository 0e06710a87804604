/*
 * Fills value assets from JSON, with one shared template for the scalar types and a separate path
 * for vectors, which are read by component. A missing InitialValue or component throws from at().
 */
#include "game/frame/ValueVariable.h"

#include <nlohmann/json.hpp>

namespace game {
namespace {
template <class V>
void LoadScalar(V& v, const nlohmann::json& j) {
  v.InitialValue = j.at("InitialValue").get<decltype(v.InitialValue)>();
  // OnAfterLoad overwrites what is read here: InitialValue 3 with CurrentValue 7 ends as 3 in
  // both.
  if (j.contains("CurrentValue")) v.CurrentValue = j.at("CurrentValue").get<decltype(v.CurrentValue)>();
  v.OnAfterLoad();
}
glm::vec3 Vec3(const nlohmann::json& j) {
  return {j.at("x").get<float>(), j.at("y").get<float>(), j.at("z").get<float>()};
}
}  // namespace

void LoadValueVariable(BoolVariable& v, const nlohmann::json& j) { LoadScalar(v, j); }
void LoadValueVariable(FloatVariable& v, const nlohmann::json& j) { LoadScalar(v, j); }
void LoadValueVariable(IntVariable& v, const nlohmann::json& j) { LoadScalar(v, j); }
void LoadValueVariable(Vector3Variable& v, const nlohmann::json& j) {
  v.InitialValue = Vec3(j.at("InitialValue"));
  if (j.contains("CurrentValue")) v.CurrentValue = Vec3(j.at("CurrentValue"));
  v.OnAfterLoad();
}

}  // namespace game
