#pragma once
// The HTML colour parser. Accepts "#RGB", "#RGBA", "#RRGGBB", "#RRGGBBAA"
// (hexadecimal digits in either case) and the 148 named colours of CSS Color
// Module Level 4, names case-insensitive. Anything else does not parse and
// gives transparent black (0, 0, 0, 0). Components are 0 to 1.
#include <string_view>

#include <glm/vec4.hpp>

namespace engine {

bool ParseHtmlColor(std::string_view text, glm::vec4& color);
inline constexpr int32_t HTML_NAMED_COLOR_COUNT = 148;

}  // namespace engine
