#pragma once
// The engine's escaping of a value placed in a web address: letters, digits and "-", "_", ".", "~"
// stay as they are, every other byte becomes "%" and two upper-case hex digits (a space is "%20").

#include <string>
#include <string_view>

namespace engine {

std::string EscapeUrl(std::string_view value);

}  // namespace engine
