#pragma once
// Reads one MS-NRBF stream into the value model. The input is outside data (a file anyone can edit),
// so every length and count is checked against the bytes that remain before anything is allocated,
// and a malformed stream yields an error message, never a crash or an exception.
//
// Accepted records: the header; BinaryLibrary; class records with and without member types (without
// types only when an earlier record of that class gave them) and ClassWithId; BinaryObjectString;
// BinaryArray (single, jagged and rectangular; the lower-bound forms are refused); ArraySinglePrimitive,
// ArraySingleObject, ArraySingleString; MemberPrimitiveTyped, MemberReference (to an object written
// before or after), ObjectNull, ObjectNullMultiple256, ObjectNullMultiple; MessageEnd. All value
// primitives are read (Decimal as its text, Char as UTF-8).

#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "engine/serial/NrbfValue.h"

namespace engine {

class NrbfReader {
public:
    struct Limits {
        int maxDepth = 64;              // longest chain of objects and arrays below the root
        size_t maxValues = 1u << 20;    // members plus array elements (nulls too) in the whole stream
        bool allowSharedObjects = true; // false: an object or array reachable along two paths fails;
                                        // strings may be shared either way
        bool allowTrailingBytes = false; // true: bytes after the end record are counted, not an error
    };

    struct Result {
        NrbfValue root;  // the object, array or string the header names; null on failure
        std::vector<std::shared_ptr<const NrbfClass>> classes;  // every class the stream describes, in order
        std::string error;  // "at byte N: what was wrong"; empty on success
        size_t trailingBytes = 0;  // after the end record (only with allowTrailingBytes)
        bool ok() const { return error.empty(); }
    };

    // Reads one stream from the start of `bytes`; bytes after the end record are an error unless the
    // limits allow them.
    // The result owns everything it holds; `bytes` may be released afterwards.
    static Result Read(std::span<const uint8_t> bytes, const Limits& limits);
    static Result Read(std::span<const uint8_t> bytes) { return Read(bytes, Limits{}); }
};

}  // namespace engine
