#pragma once
// Builds MS-NRBF byte streams by hand for reader tests: each call appends one field, little-endian,
// so a test reads as the record layout it is checking.

#include <cstdint>
#include <initializer_list>
#include <string_view>
#include <vector>

class NrbfStreamBuilder {
public:
    std::vector<uint8_t> bytes;

    NrbfStreamBuilder& U8(int v) {
        bytes.push_back(static_cast<uint8_t>(v));
        return *this;
    }
    NrbfStreamBuilder& Raw(std::initializer_list<int> values) {
        for (int v : values) U8(v);
        return *this;
    }
    NrbfStreamBuilder& I32(int32_t v) {
        for (int i = 0; i < 4; ++i) U8(static_cast<int>((static_cast<uint32_t>(v) >> (8 * i)) & 0xFF));
        return *this;
    }
    // Length-prefixed: 7-bit varint byte count, then the bytes.
    NrbfStreamBuilder& Str(std::string_view s) {
        uint32_t n = static_cast<uint32_t>(s.size());
        while (n >= 0x80) {
            U8(static_cast<int>((n & 0x7F) | 0x80));
            n >>= 7;
        }
        U8(static_cast<int>(n));
        bytes.insert(bytes.end(), s.begin(), s.end());
        return *this;
    }
    NrbfStreamBuilder& Header(int32_t rootId = 1) { return U8(0).I32(rootId).I32(-1).I32(1).I32(0); }
    NrbfStreamBuilder& Library(int32_t id, std::string_view name = "Lib") { return U8(12).I32(id).Str(name); }
    NrbfStreamBuilder& Reference(int32_t id) { return U8(9).I32(id); }
    NrbfStreamBuilder& String(int32_t id, std::string_view s) { return U8(6).I32(id).Str(s); }
    NrbfStreamBuilder& End() { return U8(11); }

    // A SystemClassWithMembersAndTypes record head whose members are all of type Object (2), so any
    // record may follow as a value: id, class name, member names.
    NrbfStreamBuilder& ObjectClass(int32_t id, std::string_view name, std::initializer_list<std::string_view> members) {
        U8(4).I32(id).Str(name).I32(static_cast<int32_t>(members.size()));
        for (std::string_view m : members) Str(m);
        for (size_t i = 0; i < members.size(); ++i) U8(2);
        return *this;
    }
};
