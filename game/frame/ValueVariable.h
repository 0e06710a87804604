#pragma once
// Value assets: an authored InitialValue and the CurrentValue in use. Every time
// the asset's values are loaded, CurrentValue starts again from InitialValue, so
// a run never inherits what the previous one left behind.
#include <cstdint>
#include <glm/vec3.hpp>
#include <nlohmann/json_fwd.hpp>

#include "engine/core/Asset.h"

namespace game {

template <class T>
class ValueVariable : public engine::Asset {
 public:
  T InitialValue{};
  T CurrentValue{};

  void ResetValue() { CurrentValue = InitialValue; }
  void OnAfterLoad() override { CurrentValue = InitialValue; }
};

class BoolVariable final : public ValueVariable<bool> {};
class FloatVariable final : public ValueVariable<float> {};
class IntVariable final : public ValueVariable<int32_t> {};
class Vector3Variable final : public ValueVariable<glm::vec3> {};

// Loads an asset's authored values from {"InitialValue": ..., "CurrentValue": ...}
// (CurrentValue optional), then runs its after-load step.
void LoadValueVariable(BoolVariable& v, const nlohmann::json& j);
void LoadValueVariable(FloatVariable& v, const nlohmann::json& j);
void LoadValueVariable(IntVariable& v, const nlohmann::json& j);
void LoadValueVariable(Vector3Variable& v, const nlohmann::json& j);

}  // namespace game
