#pragma once
// The value model of a serialisation stream: what the writer lays out and what the reader hands back.
// NrbfValue, NrbfClass, NrbfObject and NrbfArray refer to one another, so they live in one header.
//
// Ownership: nodes are held by shared_ptr because a stream may legally share one object or string
// between several members; the reader refuses cycles, so these pointers never form a loop. The writer
// gives each distinct node (by address) one object id, so sharing a node writes a reference to it.

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "engine/serial/NrbfTypes.h"

namespace engine {

struct NrbfObject;
struct NrbfArray;

using NrbfString = std::shared_ptr<const std::string>;
using NrbfObjectPtr = std::shared_ptr<NrbfObject>;
using NrbfArrayPtr = std::shared_ptr<NrbfArray>;

// One member value or array element: null, a primitive, a string, an object or an array.
class NrbfValue {
public:
    std::variant<std::monostate, NrbfPrimitive, NrbfString, NrbfObjectPtr, NrbfArrayPtr> value;

    NrbfValue() = default;
    NrbfValue(NrbfPrimitive primitive) : value(std::move(primitive)) {}
    NrbfValue(NrbfString string) : value(std::move(string)) {}
    NrbfValue(NrbfObjectPtr object) : value(std::move(object)) {}
    NrbfValue(NrbfArrayPtr array) : value(std::move(array)) {}
    static NrbfValue Text(std::string text);

    bool IsNull() const { return std::holds_alternative<std::monostate>(value); }
    // Each returns null when the value holds something else (a null string pointer included).
    const NrbfPrimitive* AsPrimitive() const { return std::get_if<NrbfPrimitive>(&value); }
    const std::string* AsString() const;
    const NrbfObject* AsObject() const;
    const NrbfArray* AsArray() const;
};

// A class as a class record describes it; shared by every object of that class.
struct NrbfClass {
    std::string name;                       // e.g. "LevelData" (the full type name)
    std::string libraryName;                // empty for a class of the core library
    std::vector<std::string> memberNames;   // in stream order
    std::vector<NrbfMemberType> memberTypes;  // one per member name

    // Index of the member with that name, or -1.
    int IndexOf(std::string_view member) const;
    bool operator==(const NrbfClass&) const = default;
};

struct NrbfObject {
    std::shared_ptr<const NrbfClass> cls;
    std::vector<NrbfValue> values;  // one per member of cls, in member order

    // The value of the named member, or null when the class has no such member.
    const NrbfValue* Find(std::string_view member) const;
};

struct NrbfArray {
    NrbfMemberType elementType;
    std::vector<int32_t> lengths;     // one per dimension; a single-dimension array has one
    std::vector<NrbfValue> elements;  // all dimensions flattened, last index fastest
};

}  // namespace engine
