#pragma once
// How deep a JSON text nests, counted before it is parsed. nlohmann's parser builds a tree of any
// depth, but copying, comparing or printing that tree recurses once per level, so a hostile file
// nested 100,000 deep ends the program on the stack. Readers of outside JSON refuse such a text
// first. Brackets inside strings do not count; the text need not be valid JSON.

#include <string_view>

namespace engine {

// True when no object or list in `json` lies more than `limit` levels deep (the outermost is 1).
bool JsonNestingWithin(std::string_view json, int limit);

}  // namespace engine
