#pragma once
// Text from outside the game placed in a log line: an id or a title from a downloaded descriptor, a
// refused web address, a settings value, an input script's label. A line feed in it would start a
// line that reads like the game's own, and an escape sequence would drive the terminal, so control
// characters are written out instead: "\n", "\r", "\t", other control bytes and DEL as "\x1b",
// the C1 controls U+0080 to U+009F as "\u009b", bytes that are not UTF-8 as "\xff". A backslash
// becomes "\\", so an escape already in the text cannot pass for one of these. Everything else,
// other languages included, stays as it is.

#include <string>
#include <string_view>

namespace engine {

std::string EscapeForLog(std::string_view outside);

}  // namespace engine
