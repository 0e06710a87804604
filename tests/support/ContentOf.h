#pragma once
// A content file made from a JSON value, for handing a reader under test what
// an author would have written in a file named name.
#include <string>

#include <nlohmann/json.hpp>

#include "engine/resources/ContentReader.h"

namespace testsupport {

inline engine::ContentFile ContentOf(const nlohmann::json& value, std::string name = "Test.json",
                                     engine::ContentMode mode = engine::ContentMode::FirstProblemThrows) {
  return engine::ContentFile(std::move(name), value.dump(), mode);
}

}  // namespace testsupport
