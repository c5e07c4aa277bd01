#include "engine/serial/NrbfWriter.h"

// Id numbering, as the .NET binary formatter does it.
//
// The formatter keeps one id generator (by object identity) that starts at 1 and hands out the next
// id the first time it meets an object; asking again for a known object returns its id. It is asked:
//  - for the root before anything is written: the root is 1;
//  - for a library, the first time a record needs it: the library id is drawn from the same counter,
//    so with one library it is 2 and the first nested object is 3;
//  - for a string member when the string is written in place: a new string takes the next id and is
//    written as a BinaryObjectString, a string met before is written as a MemberReference;
//  - for a nested object or array when the member (or array element) holding it is written: it
//    takes the next id there, a MemberReference is written in its place, and the object is queued.
// After the root, queued objects are written first-in first-out, each under the id it was given
// when it was met; writing them meets further objects, which join the end of the queue. So ids run
// breadth-first over the tree, with each object's strings numbered where its record is written.
// Null members and null array elements take no id. The first object of a class carries the member
// names and types (ClassWithMembersAndTypes); later objects of that class carry ClassWithId whose
// MetadataId is the id of that first object.

#include <bit>
#include <cstring>
#include <deque>
#include <map>
#include <new>
#include <unordered_map>
#include <utility>

namespace engine {
namespace {

struct WriteFault {
    std::string message;
};

class Layout {
public:
    std::vector<uint8_t> Run(const NrbfObject& root) {
        out_.reserve(4096);
        const int32_t rootId = IdFor(&root, Pending{&root, nullptr});
        WriteHeader(rootId);
        while (!queue_.empty()) {
            const Queued next = queue_.front();
            queue_.pop_front();
            if (next.pending.object) {
                WriteObject(*next.pending.object, next.id);
            } else {
                WriteArray(*next.pending.array, next.id);
            }
        }
        U8(NrbfRecordType::MessageEnd);
        return std::move(out_);
    }

private:
    struct Pending {
        const NrbfObject* object;
        const NrbfArray* array;
    };
    struct Queued {
        Pending pending;
        int32_t id;
    };
    // Names the member being written, for messages; built into text only on failure.
    struct Where {
        const NrbfClass* cls;
        size_t member;
        std::string Text() const { return cls ? cls->name + "." + cls->memberNames[member] : "array element"; }
    };
    struct FirstOfClass {
        int32_t id;
        const NrbfClass* cls;
    };

    std::vector<uint8_t> out_;
    int32_t nextId_ = 1;
    std::unordered_map<const void*, int32_t> ids_;  // objects, arrays and strings by address
    std::deque<Queued> queue_;
    std::unordered_map<std::string, int32_t> libraryIds_;
    std::map<std::pair<std::string, std::string>, FirstOfClass> classes_;  // (library, name)
    std::unordered_map<const NrbfClass*, int32_t> classIds_;  // class object -> id of its first object

    // Ids and the queue.

    int32_t NextId() {
        if (nextId_ == INT32_MAX) throw WriteFault{"too many objects for one stream"};
        return nextId_++;
    }

    // The id of an object or array, given (and queued) on first meeting.
    int32_t IdFor(const void* node, Pending pending) {
        auto found = ids_.find(node);
        if (found != ids_.end()) return found->second;
        const int32_t id = NextId();
        ids_.emplace(node, id);
        queue_.push_back(Queued{pending, id});
        return id;
    }

    int32_t LibraryId(const std::string& name) {
        auto found = libraryIds_.find(name);
        if (found != libraryIds_.end()) return found->second;
        const int32_t id = NextId();
        libraryIds_.emplace(name, id);
        U8(NrbfRecordType::BinaryLibrary);
        I32(id);
        Text(name);
        return id;
    }

    // Records.

    void WriteHeader(int32_t rootId) {
        U8(NrbfRecordType::SerializationHeader);
        I32(rootId);
        I32(-1);  // header id
        I32(1);   // major version
        I32(0);   // minor version
    }

    void WriteObject(const NrbfObject& object, int32_t id) {
        if (!object.cls) throw WriteFault{"an object has no class"};
        const NrbfClass& cls = *object.cls;
        if (cls.memberNames.size() != cls.memberTypes.size() || object.values.size() != cls.memberNames.size()) {
            throw WriteFault{"class " + cls.name + ": member names, types and values differ in count"};
        }
        auto seen = classIds_.find(&cls);
        if (seen != classIds_.end()) {
            U8(NrbfRecordType::ClassWithId);
            I32(id);
            I32(seen->second);
        } else {
            classIds_.emplace(&cls, FirstRecordOf(cls, id));
        }
        for (size_t i = 0; i < object.values.size(); ++i) {
            WriteMember(cls.memberTypes[i], object.values[i], Where{&cls, i});
        }
    }

    // The record head of the first object met with this class object: the full class record, or
    // ClassWithId when another class object of the same name and library came first. Returns the id
    // later objects of the class name as their metadata.
    int32_t FirstRecordOf(const NrbfClass& cls, int32_t id) {
        // Libraries first, as the formatter asks for them before the record: the object's, then the
        // members' in member order.
        const int32_t libraryId = cls.libraryName.empty() ? 0 : LibraryId(cls.libraryName);
        for (const NrbfMemberType& type : cls.memberTypes) {
            if (type.binaryType == NrbfBinaryType::Class) LibraryId(type.libraryName);
        }
        auto key = std::make_pair(cls.libraryName, cls.name);
        auto first = classes_.find(key);
        if (first == classes_.end()) {
            classes_.emplace(std::move(key), FirstOfClass{id, &cls});
            WriteClassWithTypes(cls, id, libraryId);
            return id;
        }
        if (!(*first->second.cls == cls)) {
            throw WriteFault{"class " + cls.name + " is written with two different member lists"};
        }
        U8(NrbfRecordType::ClassWithId);
        I32(id);
        I32(first->second.id);
        return first->second.id;
    }

    void WriteClassWithTypes(const NrbfClass& cls, int32_t id, int32_t libraryId) {
        const bool system = cls.libraryName.empty();
        U8(system ? NrbfRecordType::SystemClassWithMembersAndTypes : NrbfRecordType::ClassWithMembersAndTypes);
        I32(id);
        Text(cls.name);
        I32(static_cast<int32_t>(cls.memberNames.size()));
        for (const std::string& name : cls.memberNames) Text(name);
        for (const NrbfMemberType& type : cls.memberTypes) U8(static_cast<uint8_t>(type.binaryType));
        for (const NrbfMemberType& type : cls.memberTypes) WriteTypeInfo(type, cls.name);
        if (!system) I32(libraryId);
    }

    void WriteTypeInfo(const NrbfMemberType& type, const std::string& where) {
        switch (type.binaryType) {
            case NrbfBinaryType::Primitive:
            case NrbfBinaryType::PrimitiveArray:
                if (!IsNrbfValuePrimitive(type.primitiveType)) throw WriteFault{where + ": not a primitive type"};
                U8(static_cast<uint8_t>(type.primitiveType));
                break;
            case NrbfBinaryType::SystemClass:
                Text(type.className);
                break;
            case NrbfBinaryType::Class:
                Text(type.className);
                I32(LibraryId(type.libraryName));
                break;
            case NrbfBinaryType::String:
            case NrbfBinaryType::Object:
            case NrbfBinaryType::ObjectArray:
            case NrbfBinaryType::StringArray:
                break;
        }
    }

    void WriteMember(const NrbfMemberType& type, const NrbfValue& value, Where where) {
        switch (type.binaryType) {
            case NrbfBinaryType::Primitive: {
                const NrbfPrimitive* p = value.AsPrimitive();
                if (!p || p->type != type.primitiveType) throw WriteFault{where.Text() + ": value does not fit its primitive type"};
                WritePrimitive(*p);
                return;
            }
            case NrbfBinaryType::String:
                if (!value.IsNull() && !value.AsString()) throw WriteFault{where.Text() + ": value is not a string"};
                WriteReferenceOrInline(value, where);
                return;
            case NrbfBinaryType::Object:
                if (const NrbfPrimitive* p = value.AsPrimitive()) {
                    U8(NrbfRecordType::MemberPrimitiveTyped);
                    U8(static_cast<uint8_t>(p->type));
                    WritePrimitive(*p);
                    return;
                }
                WriteReferenceOrInline(value, where);
                return;
            case NrbfBinaryType::SystemClass:
            case NrbfBinaryType::Class:
            case NrbfBinaryType::ObjectArray:
            case NrbfBinaryType::StringArray:
            case NrbfBinaryType::PrimitiveArray:
                if (value.AsPrimitive() || value.AsString()) throw WriteFault{where.Text() + ": value is not an object"};
                WriteReferenceOrInline(value, where);
                return;
        }
        throw WriteFault{where.Text() + ": unknown member type"};
    }

    // Null, a string (in place the first time, by reference after), or a reference to an object or
    // array that is queued. Primitives are handled by the caller.
    void WriteReferenceOrInline(const NrbfValue& value, Where where) {
        if (value.IsNull()) {
            U8(NrbfRecordType::ObjectNull);
        } else if (const std::string* s = value.AsString()) {
            WriteString(*s);
        } else if (const NrbfObject* o = value.AsObject()) {
            Reference(IdFor(o, Pending{o, nullptr}));
        } else if (const NrbfArray* a = value.AsArray()) {
            Reference(IdFor(a, Pending{nullptr, a}));
        } else {
            throw WriteFault{where.Text() + ": a primitive where an object belongs"};
        }
    }

    void WriteString(const std::string& s) {
        auto found = ids_.find(&s);
        if (found != ids_.end()) {
            Reference(found->second);
            return;
        }
        const int32_t id = NextId();
        ids_.emplace(&s, id);
        U8(NrbfRecordType::BinaryObjectString);
        I32(id);
        Text(s);
    }

    void Reference(int32_t id) {
        U8(NrbfRecordType::MemberReference);
        I32(id);
    }

    void WriteArray(const NrbfArray& array, int32_t id) {
        if (array.lengths.size() > 1 ||
            (array.lengths.size() == 1 && static_cast<size_t>(array.lengths[0]) != array.elements.size())) {
            throw WriteFault{"only single-dimension arrays are written"};
        }
        if (array.elements.size() > static_cast<size_t>(INT32_MAX)) throw WriteFault{"array too long"};
        const auto length = static_cast<int32_t>(array.elements.size());
        const NrbfMemberType& type = array.elementType;
        switch (type.binaryType) {
            case NrbfBinaryType::Primitive:
                WritePrimitiveArray(array, id, length);
                return;
            case NrbfBinaryType::String:
                U8(NrbfRecordType::ArraySingleString);
                I32(id);
                I32(length);
                break;
            case NrbfBinaryType::Object:
                U8(NrbfRecordType::ArraySingleObject);
                I32(id);
                I32(length);
                break;
            case NrbfBinaryType::Class: {
                const int32_t libraryId = LibraryId(type.libraryName);
                U8(NrbfRecordType::BinaryArray);
                I32(id);
                U8(0);  // single
                I32(1);  // rank
                I32(length);
                U8(static_cast<uint8_t>(NrbfBinaryType::Class));
                Text(type.className);
                I32(libraryId);
                break;
            }
            default:
                throw WriteFault{"arrays of this element type are not written"};
        }
        WriteElements(array, type);
    }

    void WritePrimitiveArray(const NrbfArray& array, int32_t id, int32_t length) {
        if (!IsNrbfValuePrimitive(array.elementType.primitiveType)) throw WriteFault{"array of a non-primitive type"};
        U8(NrbfRecordType::ArraySinglePrimitive);
        I32(id);
        I32(length);
        U8(static_cast<uint8_t>(array.elementType.primitiveType));
        for (const NrbfValue& element : array.elements) {
            const NrbfPrimitive* p = element.AsPrimitive();
            if (!p || p->type != array.elementType.primitiveType) throw WriteFault{"primitive array element of another type"};
            WritePrimitive(*p);
        }
    }

    // Elements of a string, object or class array; runs of nulls are written as one record.
    void WriteElements(const NrbfArray& array, const NrbfMemberType& type) {
        size_t nulls = 0;
        for (const NrbfValue& element : array.elements) {
            if (element.IsNull()) {
                ++nulls;
                continue;
            }
            FlushNulls(nulls);
            nulls = 0;
            WriteMember(type, element, Where{nullptr, 0});
        }
        FlushNulls(nulls);
    }

    void FlushNulls(size_t count) {
        if (count == 0) return;
        if (count == 1) {
            U8(NrbfRecordType::ObjectNull);
        } else if (count < 256) {
            U8(NrbfRecordType::ObjectNullMultiple256);
            out_.push_back(static_cast<uint8_t>(count));
        } else {
            U8(NrbfRecordType::ObjectNullMultiple);
            I32(static_cast<int32_t>(count));
        }
    }

    // Raw values.

    void WritePrimitive(const NrbfPrimitive& p) {
        switch (p.type) {
            case NrbfPrimitiveType::Boolean: out_.push_back(p.boolean ? 1 : 0); return;
            case NrbfPrimitiveType::Byte: Raw(p.unsignedInteger, 1); return;
            case NrbfPrimitiveType::SByte: Raw(static_cast<uint64_t>(p.integer), 1); return;
            case NrbfPrimitiveType::Int16: Raw(static_cast<uint64_t>(p.integer), 2); return;
            case NrbfPrimitiveType::UInt16: Raw(p.unsignedInteger, 2); return;
            case NrbfPrimitiveType::Int32: Raw(static_cast<uint64_t>(p.integer), 4); return;
            case NrbfPrimitiveType::UInt32: Raw(p.unsignedInteger, 4); return;
            case NrbfPrimitiveType::Int64:
            case NrbfPrimitiveType::TimeSpan: Raw(static_cast<uint64_t>(p.integer), 8); return;
            case NrbfPrimitiveType::UInt64:
            case NrbfPrimitiveType::DateTime: Raw(p.unsignedInteger, 8); return;
            case NrbfPrimitiveType::Single: Raw(std::bit_cast<uint32_t>(static_cast<float>(p.real)), 4); return;
            case NrbfPrimitiveType::Double: Raw(std::bit_cast<uint64_t>(p.real), 8); return;
            case NrbfPrimitiveType::Char: Utf8(p.unsignedInteger); return;
            case NrbfPrimitiveType::Decimal: Text(p.text); return;
            case NrbfPrimitiveType::String: break;
        }
        throw WriteFault{"not a primitive value type"};
    }

    void Utf8(uint64_t c) {
        if (c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) throw WriteFault{"Char is not a Unicode scalar value"};
        if (c < 0x80) {
            out_.push_back(static_cast<uint8_t>(c));
        } else if (c < 0x800) {
            out_.push_back(static_cast<uint8_t>(0xC0 | (c >> 6)));
            out_.push_back(static_cast<uint8_t>(0x80 | (c & 0x3F)));
        } else if (c < 0x10000) {
            out_.push_back(static_cast<uint8_t>(0xE0 | (c >> 12)));
            out_.push_back(static_cast<uint8_t>(0x80 | ((c >> 6) & 0x3F)));
            out_.push_back(static_cast<uint8_t>(0x80 | (c & 0x3F)));
        } else {
            out_.push_back(static_cast<uint8_t>(0xF0 | (c >> 18)));
            out_.push_back(static_cast<uint8_t>(0x80 | ((c >> 12) & 0x3F)));
            out_.push_back(static_cast<uint8_t>(0x80 | ((c >> 6) & 0x3F)));
            out_.push_back(static_cast<uint8_t>(0x80 | (c & 0x3F)));
        }
    }

    void U8(NrbfRecordType type) { out_.push_back(static_cast<uint8_t>(type)); }
    void U8(uint8_t value) { out_.push_back(value); }
    void I32(int32_t value) { Raw(static_cast<uint32_t>(value), 4); }

    // The low `size` bytes of `bits`, little-endian.
    void Raw(uint64_t bits, int size) {
        for (int i = 0; i < size; ++i) out_.push_back(static_cast<uint8_t>(bits >> (8 * i)));
    }

    // A length-prefixed string: UTF-8 byte count as a 7-bit varint, then the bytes.
    void Text(const std::string& s) {
        if (s.size() > static_cast<size_t>(INT32_MAX)) throw WriteFault{"string too long"};
        auto size = static_cast<uint32_t>(s.size());
        while (size >= 0x80) {
            out_.push_back(static_cast<uint8_t>(size | 0x80));
            size >>= 7;
        }
        out_.push_back(static_cast<uint8_t>(size));
        out_.insert(out_.end(), s.begin(), s.end());
    }
};

}  // namespace

NrbfWriter::Result NrbfWriter::Write(const NrbfObject& root) {
    Result result;
    try {
        result.bytes = Layout().Run(root);
    } catch (const WriteFault& fault) {
        result.error = fault.message.empty() ? "write failed" : fault.message;
    } catch (const std::bad_alloc&) {
        result.error = "out of memory";
    }
    return result;
}

}  // namespace engine
