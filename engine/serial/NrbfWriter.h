#pragma once
// Writes a tree of NrbfObject values as one MS-NRBF stream, laid out the way the .NET binary formatter
// lays out a class tree (see NrbfWriter.cpp for the id numbering). Knows nothing about game classes.

#include <cstdint>
#include <string>
#include <vector>

#include "engine/serial/NrbfValue.h"

namespace engine {

class NrbfWriter {
public:
    struct Result {
        std::vector<uint8_t> bytes;  // the whole stream, header to end record; empty on failure
        std::string error;           // empty on success
        bool ok() const { return error.empty(); }
    };

    // Lays out `root` (object id 1) and everything reachable from it. Member types written:
    // Primitive, String, Object, SystemClass and Class (an object, or an array of any element type).
    // Fails, with a message, on a model that does not hold together: a value count that differs
    // from the class's member count, a value that does not fit its declared type, two classes of one
    // name and library with different members, or an array that is not single-dimension.
    static Result Write(const NrbfObject& root);
};

}  // namespace engine
