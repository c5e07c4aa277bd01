/*
 * Tells which type codes carry a raw value, and builds primitives and member types. Each factory
 * sets just the fields its type code uses; the rest keep their defaults, which matters because the
 * defaulted operator== compares unused fields too.
 */
#include "engine/serial/NrbfTypes.h"

#include <utility>

namespace engine {

bool IsNrbfValuePrimitive(NrbfPrimitiveType type) {
    const int code = static_cast<int>(type);
    // Code 4 is a gap in the enumeration, and String (18) falls above the range.
    return code >= 1 && code <= 16 && code != 4;
}

NrbfPrimitive NrbfPrimitive::Int32(int32_t value) {
    NrbfPrimitive p;
    p.type = NrbfPrimitiveType::Int32;
    p.integer = value;
    return p;
}

NrbfPrimitive NrbfPrimitive::Boolean(bool value) {
    NrbfPrimitive p;
    p.type = NrbfPrimitiveType::Boolean;
    p.boolean = value;
    return p;
}

NrbfMemberType NrbfMemberType::Primitive(NrbfPrimitiveType type) {
    NrbfMemberType t;
    t.binaryType = NrbfBinaryType::Primitive;
    t.primitiveType = type;
    return t;
}

NrbfMemberType NrbfMemberType::String() {
    NrbfMemberType t;
    t.binaryType = NrbfBinaryType::String;
    return t;
}

NrbfMemberType NrbfMemberType::Class(std::string className, std::string libraryName) {
    NrbfMemberType t;
    t.binaryType = NrbfBinaryType::Class;
    t.className = std::move(className);
    t.libraryName = std::move(libraryName);
    return t;
}

}  // namespace engine
