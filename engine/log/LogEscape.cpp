/*
 * Copies text into a log-ready string one character at a time, replacing whatever could break the
 * line or steer a terminal. Bytes from 0x80 up are first checked as UTF-8, and the resulting
 * length decides both how they are written and how far the loop moves on.
 */
#include "engine/log/LogEscape.h"

#include <cstdint>

namespace engine {

namespace {

constexpr char kHex[] = "0123456789abcdef";

void AppendHex(std::string& out, const char* prefix, unsigned value, int digits)
{
    // Digits come out highest first: 0x1b with two digits gives '1' at shift 4, then 'b' at shift
    // 0.
    out += prefix;
    for (int shift = (digits - 1) * 4; shift >= 0; shift -= 4)
        out += kHex[(value >> shift) & 0xf];
}

// The length of the well-formed UTF-8 sequence at `text[i]` (2 to 4) and its code point, or 0.
std::size_t Utf8Sequence(std::string_view text, std::size_t i, std::uint32_t& codePoint)
{
    const auto lead = static_cast<unsigned char>(text[i]);
    std::size_t length = 0;
    std::uint32_t lowest = 0;
    // 0xc0 and 0xc1 are left out because they could only encode values below 0x80, which fit in
    // one byte.
    if (lead >= 0xc2 && lead <= 0xdf) {
        length = 2;
        codePoint = lead & 0x1f;
        lowest = 0x80;
    } else if (lead >= 0xe0 && lead <= 0xef) {
        length = 3;
        codePoint = lead & 0x0f;
        lowest = 0x800;
    } else if (lead >= 0xf0 && lead <= 0xf4) {
        length = 4;
        codePoint = lead & 0x07;
        lowest = 0x10000;
    } else {
        return 0;
    }
    if (i + length > text.size())
        return 0;
    for (std::size_t k = 1; k < length; ++k) {
        const auto next = static_cast<unsigned char>(text[i + k]);
        if ((next & 0xc0) != 0x80)
            return 0;
        codePoint = (codePoint << 6) | (next & 0x3f);
    }
    const bool surrogate = codePoint >= 0xd800 && codePoint <= 0xdfff;
    // Rejects overlong forms: e0 80 80 decodes to 0, below the 0x800 that three bytes must reach.
    // f4 90 80 80 gives 0x110000, past the last code point.
    return codePoint < lowest || codePoint > 0x10ffff || surrogate ? 0 : length;
}

}  // namespace

std::string EscapeForLog(std::string_view outside)
{
    std::string out;
    out.reserve(outside.size());
    for (std::size_t i = 0; i < outside.size();) {
        const char c = outside[i];
        const auto byte = static_cast<unsigned char>(c);
        std::uint32_t codePoint = 0;
        const std::size_t length = byte >= 0x80 ? Utf8Sequence(outside, i, codePoint) : 1;
        if (c == '\\')
            out += "\\\\";
        else if (c == '\n')
            out += "\\n";
        else if (c == '\r')
            out += "\\r";
        else if (c == '\t')
            out += "\\t";
        else if (byte < 0x20 || byte == 0x7f || length == 0)
            AppendHex(out, "\\x", byte, 2);  // a control byte, DEL, or a byte that is not UTF-8
        else if (byte >= 0x80 && codePoint < 0xa0)
            AppendHex(out, "\\u", codePoint, 4);  // a C1 control, which some terminals obey
        else
            out.append(outside.substr(i, length));
        // A bad byte advances by one only, so the byte after it is examined afresh: e2 0a comes
        // out as "\xe2" and then "\n", and the line feed is still escaped.
        i += length == 0 ? 1 : length;
    }
    return out;
}

}  // namespace engine
