#pragma once
// Reading [x, y, z] vectors from the character and animation content files.
#include <glm/vec3.hpp>
#include <nlohmann/json.hpp>
#include <stdexcept>
#include <string>

namespace engine {

// Throws std::runtime_error naming `where` unless j is an array of three numbers.
inline glm::vec3 ReadVec3(const nlohmann::json& j, const std::string& where) {
  if (!j.is_array() || j.size() != 3) throw std::runtime_error(where + ": expected [x, y, z]");
  return {j[0].get<float>(), j[1].get<float>(), j[2].get<float>()};
}

}  // namespace engine
