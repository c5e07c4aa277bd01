#pragma once
// The type codes of the binary serialisation stream (MS-NRBF) and the small value types built on them:
// a primitive value and the declared type of a class member or array element.

#include <cstdint>
#include <string>

namespace engine {

// The first byte of every record.
enum class NrbfRecordType : uint8_t {
    SerializationHeader = 0,
    ClassWithId = 1,
    SystemClassWithMembers = 2,
    ClassWithMembers = 3,
    SystemClassWithMembersAndTypes = 4,
    ClassWithMembersAndTypes = 5,
    BinaryObjectString = 6,
    BinaryArray = 7,
    MemberPrimitiveTyped = 8,
    MemberReference = 9,
    ObjectNull = 10,
    MessageEnd = 11,
    BinaryLibrary = 12,
    ObjectNullMultiple256 = 13,
    ObjectNullMultiple = 14,
    ArraySinglePrimitive = 15,
    ArraySingleObject = 16,
    ArraySingleString = 17,
};

// How a member's or element's type is declared (BinaryTypeEnum).
enum class NrbfBinaryType : uint8_t {
    Primitive = 0,       // raw value in place; primitiveType says which
    String = 1,          // a string record, a reference to one, or null
    Object = 2,          // any record
    SystemClass = 3,     // a class of the core library; className
    Class = 4,           // a user class or an array of one ("LevelData[]"); className, libraryName
    ObjectArray = 5,
    StringArray = 6,
    PrimitiveArray = 7,  // primitiveType
};

enum class NrbfPrimitiveType : uint8_t {
    Boolean = 1,
    Byte = 2,
    Char = 3,
    Decimal = 5,
    Double = 6,
    Int16 = 7,
    Int32 = 8,
    Int64 = 9,
    SByte = 10,
    Single = 11,
    TimeSpan = 12,
    DateTime = 13,
    UInt16 = 14,
    UInt32 = 15,
    UInt64 = 16,
    String = 18,  // only as a type code; string values are string records
};

// True for the codes that can be read or written as a raw primitive value (all but String).
bool IsNrbfValuePrimitive(NrbfPrimitiveType type);

// A primitive value. Only the field that belongs to `type` is meaningful.
struct NrbfPrimitive {
    NrbfPrimitiveType type = NrbfPrimitiveType::Int32;
    bool boolean = false;   // Boolean
    int64_t integer = 0;    // SByte, Int16, Int32, Int64; TimeSpan in ticks of 100 ns
    uint64_t unsignedInteger = 0;  // Byte, UInt16, UInt32, UInt64; Char as a Unicode code point;
                                   // DateTime as its raw 64 bits (ticks in bits 0-61, kind in 62-63)
    double real = 0;        // Single, Double
    std::string text;       // Decimal, as the decimal text the stream carries

    static NrbfPrimitive Int32(int32_t value);
    static NrbfPrimitive Boolean(bool value);
    bool operator==(const NrbfPrimitive&) const = default;
};

// The declared type of a member or of an array's elements.
struct NrbfMemberType {
    NrbfBinaryType binaryType = NrbfBinaryType::Object;
    NrbfPrimitiveType primitiveType = NrbfPrimitiveType::Int32;  // Primitive, PrimitiveArray
    std::string className;    // SystemClass, Class
    std::string libraryName;  // Class

    static NrbfMemberType Primitive(NrbfPrimitiveType type);
    static NrbfMemberType String();
    static NrbfMemberType Class(std::string className, std::string libraryName);
    bool operator==(const NrbfMemberType&) const = default;
};

}  // namespace engine
