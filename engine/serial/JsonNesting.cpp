/*
 * Scans the text once with a depth counter and an in-string flag, without recursion, so its stack
 * use does not grow with nesting.
 */
#include "engine/serial/JsonNesting.h"

namespace engine {

bool JsonNestingWithin(std::string_view json, int limit)
{
    int depth = 0;
    bool inString = false;
    for (std::size_t i = 0; i < json.size(); ++i) {
        const char c = json[i];
        if (inString) {
            if (c == '\\')
                ++i;  // the escaped character cannot end the string
            else if (c == '"')
                inString = false;
        } else if (c == '"') {
            inString = true;
        } else if (c == '[' || c == '{') {
            // With limit 2, "[[" passes and "[[[" fails at the third bracket.
            if (++depth > limit)
                return false;
        } else if ((c == ']' || c == '}') && depth > 0) {
            // Closers at depth 0 are skipped, so a leading "]]" cannot offset later openers.
            --depth;
        }
    }
    return true;
}

}  // namespace engine
