/*
 * Builds the escaped copy byte by byte, so a multi-byte UTF-8 character becomes several escapes:
 * "é" (C3 A9) gives "%C3%A9".
 */
#include "engine/net/UrlEscape.h"

namespace engine {

std::string EscapeUrl(std::string_view value)
{
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string escaped;
    escaped.reserve(value.size());
    for (const char c : value) {
        // Unsigned, because a negative char would shift to a negative index into kHex.
        const auto byte = static_cast<unsigned char>(c);
        const bool plain = (byte >= 'a' && byte <= 'z') || (byte >= 'A' && byte <= 'Z') || (byte >= '0' && byte <= '9') ||
                           byte == '-' || byte == '_' || byte == '.' || byte == '~';
        if (plain) {
            escaped += c;
        } else {
            escaped += '%';
            escaped += kHex[byte >> 4];
            escaped += kHex[byte & 0xf];
        }
    }
    return escaped;
}

}  // namespace engine
