/*
 * Decodes a binary .NET object stream (NRBF) into a graph of shared objects, arrays and strings.
 * Records are read in one forward pass in which references are only noted, because they may point
 * to objects that come later. Once the end record is reached, the records are indexed by id, the
 * references are filled in, and a walk from the root refuses cycles and chains that are too deep.
 * A failure at any stage is thrown as a ReadFault, which the public entry point turns into an
 * otherwise empty result with an error message.
 */
#include "engine/serial/NrbfReader.h"

#include <algorithm>
#include <bit>
#include <functional>
#include <map>
#include <new>
#include <unordered_map>
#include <utility>

namespace engine {
namespace {

// Carries a failure out of any depth of the recursive reading. It is caught in NrbfReader::Read
// and does not reach the caller.
struct ReadFault {
    std::string message;
};

// What a reference must resolve to.
enum class Want { Any, String, NotString };

// A slot declared as Object takes strings as well, since a string is an object too. The
// distinction goes no further than string or not: the class name in the type is not compared.
Want WantFor(const NrbfMemberType& type) {
    switch (type.binaryType) {
        case NrbfBinaryType::String: return Want::String;
        case NrbfBinaryType::Object: return Want::Any;
        default: return Want::NotString;
    }
}

// A member or element that holds a MemberReference; filled in once the whole stream is read.
struct Fixup {
    // Vector and index are kept instead of an element address, because an array's elements move in
    // memory as more are appended, while the vector itself stays put inside its node.
    std::vector<NrbfValue>* slots;  // inside an object or array kept alive by Parser::records_
    size_t index;
    int32_t id;
    Want want;
    size_t offset;  // of the reference, for the message
};

// Good for one Run over one stream: the position, the budget and the tables are not reset. The
// input bytes are not copied and must outlive the parser.
class Parser {
public:
    Parser(std::span<const uint8_t> bytes, const NrbfReader::Limits& limits)
        : begin_(bytes.data()), p_(bytes.data()), end_(bytes.data() + bytes.size()), limits_(limits) {}

    // Breaks every link between nodes that are not handed back, so that references among them
    // (even cycles in a stream that failed) free with the parser.
    ~Parser() {
        for (Record& record : records_) {
            // Two unreached objects that refer to each other would keep each other's count above
            // zero for good. After a success only what the root leads to keeps its contents; after
            // a failure every node is emptied.
            if (succeeded_ && record.reached) continue;
            if (NrbfObject* o = MutableObject(record.value)) o->values.clear();
            if (NrbfArray* a = MutableArray(record.value)) a->elements.clear();
        }
    }

    void Run(NrbfReader::Result& result) {
        // This is only a starting capacity: 2400 bytes left reserve 108 records, and the vector
        // grows if there are more.
        records_.reserve(Remaining() / 24 + 8);  // a record takes at least 5 bytes; most take more
        // The root is known only by id here. Its record comes later, so the lookup waits until the
        // stream has been read and indexed.
        const int32_t rootId = ReadHeader();
        for (;;) {
            const uint8_t type = U8();
            if (type == static_cast<uint8_t>(NrbfRecordType::MessageEnd)) break;
            if (type == static_cast<uint8_t>(NrbfRecordType::BinaryLibrary)) {
                ReadLibrary();
            } else if (DefinesObject(type)) {
                ReadObjectRecord(type);
            } else {
                Fail("record type " + std::to_string(type) + " cannot stand on its own");
            }
        }
        if (p_ != end_ && !limits_.allowTrailingBytes) Fail(std::to_string(end_ - p_) + " bytes after the end record");
        const size_t trailing = static_cast<size_t>(end_ - p_);
        // The order matters: Resolve looks ids up in the sorted index, and Visit sees cycles and
        // depth only once the references are in place. From here on records_ must not grow, since
        // the index holds positions in it and Find returns pointers into it.
        IndexRecords();
        Resolve();
        Record* root = Find(rootId);
        if (!root) Fail("the root object " + std::to_string(rootId) + " is not in the stream");
        // A root that is a string has nothing below it, and Visit returns at once.
        Visit(root->value, 0);
        result.root = root->value;
        result.classes = std::move(classes_);
        result.trailingBytes = trailing;
        // Set last, so a throw from any step above makes the destructor clear all nodes.
        succeeded_ = true;
    }

    size_t Offset() const { return static_cast<size_t>(p_ - begin_); }

private:
    const uint8_t* begin_;
    const uint8_t* p_;
    const uint8_t* end_;
    NrbfReader::Limits limits_;
    size_t values_ = 0;  // members and elements so far, against limits_.maxValues
    int depth_ = 0;      // object records being read inside other records
    bool succeeded_ = false;
    std::unordered_map<int32_t, std::string> libraries_;
    // Filled before the members of the object are read, so that a nested record can already name
    // the enclosing object as the source of its class.
    std::unordered_map<int32_t, std::shared_ptr<const NrbfClass>> metadata_;  // by the id of its object
    std::map<std::pair<std::string, std::string>, std::shared_ptr<const NrbfClass>> typedClasses_;  // (library, name)
    std::vector<std::shared_ptr<const NrbfClass>> classes_;
    // Every object, array and string, in stream order.
    struct Record {
        int32_t id;
        NrbfValue value;
        size_t offset;         // of the record, for messages
        // The value -1 together with `reached` means that the walk is still inside this node,
        // which is how Visit recognises a cycle.
        int height = -1;       // below the node, once Visit has been through it
        bool reached = false;  // Visit has entered it
    };
    std::vector<Record> records_;
    std::vector<std::pair<int32_t, uint32_t>> byId_;        // (id, index in records_), sorted
    std::vector<std::pair<const void*, uint32_t>> byNode_;  // (object or array, index), sorted
    std::vector<Fixup> fixups_;

    // Reports the current position, which is just after the bytes already consumed. Code that
    // wants to point at an earlier byte saves the offset and calls FailAt.
    [[noreturn]] void Fail(const std::string& message) const { FailAt(Offset(), message); }
    [[noreturn]] static void FailAt(size_t offset, const std::string& message) {
        throw ReadFault{"at byte " + std::to_string(offset) + ": " + message};
    }

    static bool DefinesObject(uint8_t type) {
        // These codes must agree with the cases of ReadObjectRecordBody. A code let through here
        // without a case there ends in that switch's default failure.
        return (type >= 1 && type <= 7) || (type >= 15 && type <= 17);
    }

    // Raw input.

    size_t Remaining() const { return static_cast<size_t>(end_ - p_); }

    // Must run before p_ is read or advanced; it compares sizes rather than forming a pointer past
    // the end.
    void Need(size_t n) const {
        if (Remaining() < n) Fail("the stream ends early (" + std::to_string(n) + " bytes needed, " + std::to_string(Remaining()) + " left)");
    }

    uint8_t U8() {
        Need(1);
        return *p_++;
    }

    uint64_t Raw(int size) {
        Need(static_cast<size_t>(size));
        uint64_t bits = 0;
        // The lowest byte comes first, whatever the byte order of the machine: the bytes 01 02
        // give 0x0201, or 513. The size may be at most 8.
        for (int i = 0; i < size; ++i) bits |= static_cast<uint64_t>(p_[i]) << (8 * i);
        p_ += size;
        return bits;
    }

    int32_t I32() { return static_cast<int32_t>(static_cast<uint32_t>(Raw(4))); }

    // A count that must be at least 0 and, with every item taking at least `minBytes`, fit in what is left.
    size_t Count(int32_t count, size_t minBytes, const char* what) const {
        // Checking before any storage is reserved keeps a short stream from asking for a huge
        // allocation: a count of 1000 with 200 bytes left fails here. The product is taken in 64
        // bits, so a large count does not wrap.
        if (count < 0) Fail(std::string("negative ") + what);
        if (static_cast<uint64_t>(count) * minBytes > Remaining()) {
            Fail(std::string(what) + " of " + std::to_string(count) + " cannot fit in the " + std::to_string(Remaining()) + " bytes left");
        }
        return static_cast<size_t>(count);
    }

    void Budget(size_t n) {
        // values_ never exceeds the limit, so the subtraction cannot wrap, whereas values_ + n
        // could.
        if (n > limits_.maxValues - values_) Fail("more than " + std::to_string(limits_.maxValues) + " values in the stream");
        values_ += n;
    }

    // A length-prefixed string: the byte count as a 7-bit varint of at most 5 bytes.
    std::string Text() {
        uint64_t size = 0;
        for (int i = 0;; ++i) {
            if (i == 5) Fail("a string length takes more than 5 bytes");
            const uint8_t b = U8();
            // Seven bits per byte, lowest group first, with the top bit set while more follow: AC
            // 02 is 44 + (2 << 7) = 300. Five bytes can carry 35 bits, hence the 64-bit sum and
            // the range check after the loop. The bytes of the string are taken as they are, with
            // no check of their encoding.
            size |= static_cast<uint64_t>(b & 0x7F) << (7 * i);
            if (!(b & 0x80)) break;
        }
        if (size > static_cast<uint64_t>(INT32_MAX)) Fail("a string length above 2^31-1");
        if (size > Remaining()) Fail("a string of " + std::to_string(size) + " bytes with " + std::to_string(Remaining()) + " left");
        std::string s(reinterpret_cast<const char*>(p_), static_cast<size_t>(size));
        p_ += size;
        return s;
    }

    // Header and libraries.

    int32_t ReadHeader() {
        if (U8() != static_cast<uint8_t>(NrbfRecordType::SerializationHeader)) Fail("not a serialisation stream (no header record)");
        const int32_t rootId = I32();
        I32();  // header id: not used
        const int32_t major = I32();
        const int32_t minor = I32();
        if (major != 1 || minor != 0) Fail("format version " + std::to_string(major) + "." + std::to_string(minor) + " (1.0 expected)");
        return rootId;
    }

    void ReadLibrary() {
        const int32_t id = I32();
        std::string name = Text();
        // emplace leaves an existing entry alone and reports it, so a second declaration is
        // refused rather than replacing the first.
        if (!libraries_.emplace(id, std::move(name)).second) Fail("library id " + std::to_string(id) + " appears twice");
    }

    const std::string& LibraryName(int32_t id) const {
        // A library has to be declared earlier in the stream than the class that names it.
        auto found = libraries_.find(id);
        if (found == libraries_.end()) Fail("library id " + std::to_string(id) + " was not declared");
        return found->second;
    }

    // The next record type, after any library records in front of it.
    uint8_t NextRecord() {
        // Library records fill no slot, so they are taken in here and the caller sees only the
        // type that follows. Whether that type fits is for the caller to judge.
        uint8_t type = U8();
        while (type == static_cast<uint8_t>(NrbfRecordType::BinaryLibrary)) {
            ReadLibrary();
            type = U8();
        }
        return type;
    }

    // Records that define an object, array or string.

    NrbfValue ReadObjectRecord(uint8_t type) {
        // Nested records recurse on the call stack, and this bounds that recursion. With a limit
        // of 2, an object and its inline child are read and a grandchild is refused. Depth reached
        // through references is checked separately, in Visit.
        if (depth_ >= limits_.maxDepth) Fail("records nested deeper than " + std::to_string(limits_.maxDepth));
        ++depth_;
        NrbfValue value = ReadObjectRecordBody(static_cast<NrbfRecordType>(type));
        --depth_;
        return value;
    }

    NrbfValue ReadObjectRecordBody(NrbfRecordType type) {
        switch (type) {
            case NrbfRecordType::ClassWithId: {
                const int32_t id = I32();
                const int32_t metadataId = I32();
                auto found = metadata_.find(metadataId);
                if (found == metadata_.end()) Fail("ClassWithId refers to class metadata of object " + std::to_string(metadataId) + ", not read before");
                // Nested records may add to metadata_ while this entry is in use. References to
                // unordered_map elements survive growth, and emplace does not replace an entry, so
                // the class passed here stays the same.
                return ReadValues(id, found->second);
            }
            case NrbfRecordType::ClassWithMembers:
            case NrbfRecordType::SystemClassWithMembers:
                return ReadClassWithoutTypes(type == NrbfRecordType::SystemClassWithMembers);
            case NrbfRecordType::ClassWithMembersAndTypes:
            case NrbfRecordType::SystemClassWithMembersAndTypes:
                return ReadClassWithTypes(type == NrbfRecordType::SystemClassWithMembersAndTypes);
            case NrbfRecordType::BinaryObjectString: {
                const int32_t id = I32();
                // Strings are registered like objects, so later references share this one string
                // instead of holding copies.
                NrbfValue value(std::make_shared<const std::string>(Text()));
                Register(id, value);
                return value;
            }
            case NrbfRecordType::BinaryArray: return ReadBinaryArray();
            case NrbfRecordType::ArraySinglePrimitive: return ReadArraySinglePrimitive();
            case NrbfRecordType::ArraySingleObject: return ReadArraySingle(NrbfBinaryType::Object);
            case NrbfRecordType::ArraySingleString: return ReadArraySingle(NrbfBinaryType::String);
            default: Fail("record type " + std::to_string(static_cast<int>(type)) + " does not define an object");
        }
    }

    struct ClassInfo {
        int32_t id;
        NrbfClass cls;
    };

    ClassInfo ReadClassInfo() {
        ClassInfo info;
        info.id = I32();
        info.cls.name = Text();
        // Each name has at least a one-byte length prefix, so the count cannot exceed the bytes
        // left.
        const size_t count = Count(I32(), 1, "member count");
        info.cls.memberNames.reserve(count);
        for (size_t i = 0; i < count; ++i) info.cls.memberNames.push_back(Text());
        return info;
    }

    NrbfValue ReadClassWithTypes(bool system) {
        ClassInfo info = ReadClassInfo();
        const size_t count = info.cls.memberNames.size();
        Count(static_cast<int32_t>(count), 1, "member type count");
        std::vector<NrbfBinaryType> binaryTypes(count);
        // All type codes come first, and only then the extra information for the members that need
        // it, in the same order. Merging the two loops would misread any class with more than one
        // member.
        for (size_t i = 0; i < count; ++i) binaryTypes[i] = ReadBinaryType();
        info.cls.memberTypes.reserve(count);
        for (size_t i = 0; i < count; ++i) info.cls.memberTypes.push_back(ReadTypeInfo(binaryTypes[i]));
        // The library id stands after the type information, and system classes have none; their
        // library name stays as it was initialised.
        if (!system) info.cls.libraryName = LibraryName(I32());
        auto cls = std::make_shared<const NrbfClass>(std::move(info.cls));
        // A later record with types replaces an earlier one of the same library and name, so a
        // record without types gets the most recent layout.
        typedClasses_[{cls->libraryName, cls->name}] = cls;
        classes_.push_back(cls);
        // An id already present keeps its first class here. The repeat is reported by
        // IndexRecords, because ReadValues registers both objects.
        metadata_.emplace(info.id, cls);
        return ReadValues(info.id, cls);
    }

    // A class record without member types: usable only when an earlier record of the same class
    // (same name, library and member names) gave them.
    NrbfValue ReadClassWithoutTypes(bool system) {
        ClassInfo info = ReadClassInfo();
        if (!system) info.cls.libraryName = LibraryName(I32());
        auto found = typedClasses_.find({info.cls.libraryName, info.cls.name});
        // The names must match in number and order, because member types are applied by position.
        if (found == typedClasses_.end() || found->second->memberNames != info.cls.memberNames) {
            Fail("class " + info.cls.name + " comes without member types and no earlier record gives them");
        }
        // This object's id becomes a source of metadata too, so a later ClassWithId may refer to
        // it.
        metadata_.emplace(info.id, found->second);
        return ReadValues(info.id, found->second);
    }

    NrbfBinaryType ReadBinaryType() {
        const uint8_t code = U8();
        if (code > static_cast<uint8_t>(NrbfBinaryType::PrimitiveArray)) Fail("member type code " + std::to_string(code));
        return static_cast<NrbfBinaryType>(code);
    }

    NrbfPrimitiveType ReadPrimitiveType() {
        const uint8_t code = U8();
        const auto type = static_cast<NrbfPrimitiveType>(code);
        // Refusing other codes here means that the types stored for members and elements are ones
        // that carry a value.
        if (!IsNrbfValuePrimitive(type)) Fail("primitive type code " + std::to_string(code));
        return type;
    }

    // The additional type information that follows the type codes.
    NrbfMemberType ReadTypeInfo(NrbfBinaryType binaryType) {
        // Only primitives, primitive arrays and classes carry extra bytes. For the other codes
        // nothing is read, so the stream position stays right for the next member.
        NrbfMemberType type;
        type.binaryType = binaryType;
        switch (binaryType) {
            case NrbfBinaryType::Primitive:
            case NrbfBinaryType::PrimitiveArray: type.primitiveType = ReadPrimitiveType(); break;
            case NrbfBinaryType::SystemClass: type.className = Text(); break;
            case NrbfBinaryType::Class:
                type.className = Text();
                type.libraryName = LibraryName(I32());
                break;
            default: break;
        }
        return type;
    }

    void Register(int32_t id, const NrbfValue& value) {
        // Negative ids are accepted; a repeated id is not noticed until IndexRecords.
        if (id == 0) Fail("object id 0");
        records_.push_back(Record{id, value, Offset()});
    }

    NrbfValue ReadValues(int32_t id, const std::shared_ptr<const NrbfClass>& cls) {
        auto object = std::make_shared<NrbfObject>();
        object->cls = cls;
        NrbfValue value(object);
        // Registering before the members are read gives the node an owner in records_ that
        // outlives the fixups pointing into it, and lets the destructor clear it if a member
        // fails.
        Register(id, value);
        const size_t count = Count(static_cast<int32_t>(cls->memberTypes.size()), 1, "member count");
        Budget(count);
        // Every slot exists before the first member is read. A null member simply leaves its slot
        // at the default value.
        object->values.resize(count);
        for (size_t i = 0; i < count; ++i) ReadMember(cls->memberTypes[i], object->values, i);
        return value;
    }

    void ReadMember(const NrbfMemberType& type, std::vector<NrbfValue>& slots, size_t i) {
        if (type.binaryType == NrbfBinaryType::Primitive) {
            slots[i] = ReadPrimitive(type.primitiveType);
            return;
        }
        // A room of 0 tells ReadSlot that this is a member, so a run of nulls is refused.
        ReadSlot(NextRecord(), type, slots, i, 0);
    }

    // Reads record `record` into slots[i], which is declared as `type`. `room` is the number of array
    // slots left from i on (0 for a member, where runs of nulls do not belong). Returns the number of
    // slots filled: more than one for a run of nulls.
    size_t ReadSlot(uint8_t record, const NrbfMemberType& type, std::vector<NrbfValue>& slots, size_t i, size_t room) {
        // The type byte has just been consumed, so it lies one byte back. Saving its offset now
        // lets messages point at the record even after its contents have been read.
        const size_t at = Offset() - 1;
        switch (static_cast<NrbfRecordType>(record)) {
            case NrbfRecordType::ObjectNull: return 1;
            case NrbfRecordType::ObjectNullMultiple256:
            case NrbfRecordType::ObjectNullMultiple: {
                // The short form holds its count in one byte and the long form in four.
                const int64_t count = record == static_cast<uint8_t>(NrbfRecordType::ObjectNullMultiple) ? I32() : U8();
                if (room == 0) FailAt(at, "a run of nulls outside an array");
                // In an array of 10 with 7 elements filled, room is 3: a run of 3 ends the array
                // and a run of 4 is refused. Since a run is at least 1, the element loop always
                // advances.
                if (count < 1 || static_cast<uint64_t>(count) > room) FailAt(at, "a run of " + std::to_string(count) + " nulls where " + std::to_string(room) + " elements are left");
                return static_cast<size_t>(count);
            }
            case NrbfRecordType::MemberReference:
                // The slot keeps its default value until Resolve, since the target may not have
                // been read yet. The wanted kind is stored because the declared type is not at
                // hand then.
                fixups_.push_back(Fixup{&slots, i, I32(), WantFor(type), at});
                return 1;
            case NrbfRecordType::MemberPrimitiveTyped:
                // A declared primitive is read raw, without a record, so a primitive with its own
                // type code fits only a slot declared as Object.
                if (type.binaryType != NrbfBinaryType::Object) FailAt(at, "a typed primitive where an object or string belongs");
                slots[i] = ReadPrimitive(ReadPrimitiveType());
                return 1;
            case NrbfRecordType::BinaryObjectString:
                if (WantFor(type) == Want::NotString) FailAt(at, "a string where an object belongs");
                slots[i] = ReadObjectRecord(record);
                return 1;
            default:
                if (!DefinesObject(record)) FailAt(at, "record type " + std::to_string(record) + " where a value belongs");
                if (WantFor(type) == Want::String) FailAt(at, "an object where a string belongs");
                slots[i] = ReadObjectRecord(record);
                return 1;
        }
    }

    // Arrays.

    NrbfValue NewArray(int32_t id, NrbfMemberType elementType, std::vector<int32_t> lengths, size_t total) {
        // The whole declared length is charged before anything is stored, including elements that
        // a run of nulls will cover in a few bytes.
        Budget(total);
        auto array = std::make_shared<NrbfArray>();
        array->elementType = std::move(elementType);
        array->lengths = std::move(lengths);
        NrbfValue value(array);
        // The array is registered while still empty, so its record comes before those of its
        // elements and a failed element leaves it within reach of the destructor.
        Register(id, value);
        return value;
    }

    NrbfValue ReadBinaryArray() {
        const int32_t id = I32();
        const uint8_t shape = U8();
        if (shape > 2) Fail("arrays with lower bounds are not supported (array type " + std::to_string(shape) + ")");
        const int32_t rank = I32();
        if (shape != 2 && rank != 1) Fail("a single or jagged array of rank " + std::to_string(rank));
        // The rank is bounded before it sizes the vector of lengths.
        if (rank < 1 || rank > 32) Fail("array rank " + std::to_string(rank));
        std::vector<int32_t> lengths(static_cast<size_t>(rank));
        uint64_t total = 1;
        for (int32_t& length : lengths) {
            length = I32();
            if (length < 0) Fail("negative array length");
            // The division tests for overflow before the product is formed, and the zero test
            // keeps it from dividing by zero. Lengths 3 and 4 give 12 elements in one flat list; a
            // single zero length makes the whole array empty.
            if (length != 0 && total > UINT64_MAX / static_cast<uint64_t>(length)) Fail("array lengths overflow");
            total *= static_cast<uint64_t>(length);
            if (total > limits_.maxValues) Fail("an array of more than " + std::to_string(limits_.maxValues) + " elements");
        }
        NrbfMemberType elementType = ReadTypeInfo(ReadBinaryType());
        // Only raw primitives have a known minimum size. Other elements cannot be checked against
        // the bytes left, because one short record may stand for many nulls.
        if (elementType.binaryType == NrbfBinaryType::Primitive) {
            CheckPrimitiveRun(elementType.primitiveType, total);
        }
        NrbfValue value = NewArray(id, elementType, std::move(lengths), static_cast<size_t>(total));
        ReadElements(*std::get<NrbfArrayPtr>(value.value), static_cast<size_t>(total));
        return value;
    }

    NrbfValue ReadArraySinglePrimitive() {
        const int32_t id = I32();
        const int32_t length = I32();
        const NrbfPrimitiveType type = ReadPrimitiveType();
        if (length < 0) Fail("negative array length");
        CheckPrimitiveRun(type, static_cast<uint64_t>(length));
        NrbfValue value = NewArray(id, NrbfMemberType::Primitive(type), {length}, static_cast<size_t>(length));
        ReadElements(*std::get<NrbfArrayPtr>(value.value), static_cast<size_t>(length));
        return value;
    }

    NrbfValue ReadArraySingle(NrbfBinaryType elementType) {
        const int32_t id = I32();
        const int32_t length = I32();
        if (length < 0) Fail("negative array length");
        NrbfMemberType type;
        type.binaryType = elementType;
        NrbfValue value = NewArray(id, type, {length}, static_cast<size_t>(length));
        ReadElements(*std::get<NrbfArrayPtr>(value.value), static_cast<size_t>(length));
        return value;
    }

    // `count` raw values of `type` must fit in what is left (one byte at least for the variable ones).
    void CheckPrimitiveRun(NrbfPrimitiveType type, uint64_t count) const {
        // An array of 100 Int32 values needs 400 bytes, so with 300 left it is refused before the
        // array is created.
        if (count * FixedSize(type) > Remaining()) {
            Fail("an array of " + std::to_string(count) + " primitives cannot fit in the " + std::to_string(Remaining()) + " bytes left");
        }
    }

    static uint64_t FixedSize(NrbfPrimitiveType type) {
        switch (type) {
            case NrbfPrimitiveType::Int16:
            case NrbfPrimitiveType::UInt16: return 2;
            case NrbfPrimitiveType::Int32:
            case NrbfPrimitiveType::UInt32:
            case NrbfPrimitiveType::Single: return 4;
            case NrbfPrimitiveType::Int64:
            case NrbfPrimitiveType::UInt64:
            case NrbfPrimitiveType::Double:
            case NrbfPrimitiveType::TimeSpan:
            case NrbfPrimitiveType::DateTime: return 8;
            default: return 1;  // Boolean, Byte, SByte; Char and Decimal take at least one
        }
    }

    // Elements are appended as they are read (a run of nulls can stand for many), so the storage
    // grows with the input rather than with the declared length.
    void ReadElements(NrbfArray& array, size_t total) {
        std::vector<NrbfValue>& slots = array.elements;
        // A declared length of 1,000,000 with 50 bytes left reserves 50 slots. More are added only
        // if runs of nulls call for them.
        slots.reserve(std::min(total, Remaining()));
        const NrbfMemberType& type = array.elementType;
        while (slots.size() < total) {
            if (type.binaryType == NrbfBinaryType::Primitive) {
                slots.emplace_back(ReadPrimitive(type.primitiveType));
                continue;
            }
            const uint8_t record = NextRecord();
            const size_t i = slots.size();
            // The slot must exist before ReadSlot writes to it or notes its index for a later
            // reference.
            slots.emplace_back();
            const size_t filled = ReadSlot(record, type, slots, i, total - i);
            // ReadSlot has counted slot i as part of the run, so the new size is i + filled: a run
            // of 5 starting at index 2 leaves 7 elements. It has also checked the run against the
            // room left, so the list cannot pass `total`.
            if (filled > 1) slots.resize(i + filled);
        }
    }

    // Primitive values.

    NrbfPrimitive ReadPrimitive(NrbfPrimitiveType type) {
        // The type decides which field holds the value: signed numbers go to `integer`, unsigned
        // ones to `unsignedInteger`, and floating-point ones to `real`. Readers must look at
        // `type` first.
        NrbfPrimitive p;
        p.type = type;
        switch (type) {
            case NrbfPrimitiveType::Boolean: {
                const uint8_t b = U8();
                if (b > 1) Fail("a Boolean byte of " + std::to_string(b));
                p.boolean = b == 1;
                break;
            }
            case NrbfPrimitiveType::Byte: p.unsignedInteger = U8(); break;
            // The cast to a signed type of the same width comes before widening, so the byte FF
            // becomes -1 and not 255. The wider signed types work the same way.
            case NrbfPrimitiveType::SByte: p.integer = static_cast<int8_t>(U8()); break;
            case NrbfPrimitiveType::Int16: p.integer = static_cast<int16_t>(Raw(2)); break;
            case NrbfPrimitiveType::UInt16: p.unsignedInteger = Raw(2); break;
            case NrbfPrimitiveType::Int32: p.integer = static_cast<int32_t>(Raw(4)); break;
            case NrbfPrimitiveType::UInt32: p.unsignedInteger = Raw(4); break;
            case NrbfPrimitiveType::Int64:
            case NrbfPrimitiveType::TimeSpan: p.integer = static_cast<int64_t>(Raw(8)); break;
            case NrbfPrimitiveType::UInt64:
            // A DateTime is kept as its raw 64 bits; nothing is split off or converted.
            case NrbfPrimitiveType::DateTime: p.unsignedInteger = Raw(8); break;
            case NrbfPrimitiveType::Single: p.real = std::bit_cast<float>(static_cast<uint32_t>(Raw(4))); break;
            case NrbfPrimitiveType::Double: p.real = std::bit_cast<double>(Raw(8)); break;
            case NrbfPrimitiveType::Char: p.unsignedInteger = Utf8Char(); break;
            // A Decimal is stored in the stream as text and stays text, so no digits are lost and
            // its syntax is not checked here.
            case NrbfPrimitiveType::Decimal: p.text = Text(); break;
            default: Fail("primitive type code " + std::to_string(static_cast<int>(type)));
        }
        return p;
    }

    // One UTF-8 encoded character; overlong forms, surrogates and values past U+10FFFF are refused.
    uint32_t Utf8Char() {
        const uint8_t lead = U8();
        if (lead < 0x80) return lead;
        int extra = 0;
        uint32_t c = 0;
        uint32_t min = 0;
        // `min` is the smallest value that needs this many bytes, and the check at the end uses it
        // to find overlong forms: C0 80 decodes to 0, below 0x80, and is refused.
        if ((lead & 0xE0) == 0xC0) { extra = 1; c = lead & 0x1F; min = 0x80; }
        else if ((lead & 0xF0) == 0xE0) { extra = 2; c = lead & 0x0F; min = 0x800; }
        else if ((lead & 0xF8) == 0xF0) { extra = 3; c = lead & 0x07; min = 0x10000; }
        else Fail("a Char that is not UTF-8");
        for (int i = 0; i < extra; ++i) {
            const uint8_t b = U8();
            if ((b & 0xC0) != 0x80) Fail("a Char that is not UTF-8");
            // Each following byte adds six bits. E2 82 AC starts with 2, becomes 130 and ends as
            // 8364, which is U+20AC.
            c = (c << 6) | (b & 0x3F);
        }
        if (c < min || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) Fail("a Char that is not a Unicode scalar value");
        return c;
    }

    // After the stream: references and the shape of the graph.

    // Indexes the records by id (refusing an id used twice) and objects and arrays by node.
    void IndexRecords() {
        byId_.reserve(records_.size());
        byNode_.reserve(records_.size());
        for (uint32_t i = 0; i < records_.size(); ++i) {
            byId_.emplace_back(records_[i].id, i);
            // Strings get no node entry: they refer to nothing, so the graph walk has no need to
            // find them.
            if (const void* node = NodeOf(records_[i].value)) byNode_.emplace_back(node, i);
        }
        std::sort(byId_.begin(), byId_.end());  // equal ids stay in stream order
        for (size_t i = 1; i < byId_.size(); ++i) {
            if (byId_[i].first == byId_[i - 1].first) {
                // The pairs sort by id and then by position, so the message points at the later of
                // the two records.
                const Record& again = records_[byId_[i].second];
                FailAt(again.offset, "object id " + std::to_string(again.id) + " appears twice");
            }
        }
        // std::less gives a total order even for pointers to unrelated objects, which a plain <
        // does not promise. RecordOf must search with the same order.
        std::sort(byNode_.begin(), byNode_.end(), [](const auto& a, const auto& b) { return std::less<const void*>()(a.first, b.first); });
    }

    Record* Find(int32_t id) {
        // Index 0 is the lowest possible, so the search lands on the entry for this id if there is
        // one, and otherwise on the next larger id or the end.
        auto it = std::lower_bound(byId_.begin(), byId_.end(), std::pair<int32_t, uint32_t>(id, 0));
        return it != byId_.end() && it->first == id ? &records_[it->second] : nullptr;
    }

    // Every node was registered when its record was read.
    Record& RecordOf(const void* node) {
        // There is no test for a miss, so this may be called only with nodes that come from
        // records_.
        auto it = std::lower_bound(byNode_.begin(), byNode_.end(), node,
                                   [](const auto& entry, const void* n) { return std::less<const void*>()(entry.first, n); });
        return records_[it->second];
    }

    // Copies the target's handle into each waiting slot, so all references to an id share one
    // node. From here on the nodes can form ownership cycles, which Visit refuses and the
    // destructor takes apart.
    void Resolve() {
        for (const Fixup& fixup : fixups_) {
            const Record* found = Find(fixup.id);
            if (!found) FailAt(fixup.offset, "reference to object " + std::to_string(fixup.id) + ", which the stream does not hold");
            const bool isString = found->value.AsString() != nullptr;
            if (fixup.want == Want::String && !isString) FailAt(fixup.offset, "reference to object " + std::to_string(fixup.id) + " where a string belongs");
            if (fixup.want == Want::NotString && isString) FailAt(fixup.offset, "reference to string " + std::to_string(fixup.id) + " where an object belongs");
            (*fixup.slots)[fixup.index] = found->value;
        }
    }

    static const void* NodeOf(const NrbfValue& value) {
        if (const NrbfObject* o = value.AsObject()) return o;
        if (const NrbfArray* a = value.AsArray()) return a;
        return nullptr;
    }
    static NrbfObject* MutableObject(NrbfValue& value) {
        NrbfObjectPtr* o = std::get_if<NrbfObjectPtr>(&value.value);
        return o ? o->get() : nullptr;
    }
    static NrbfArray* MutableArray(NrbfValue& value) {
        NrbfArrayPtr* a = std::get_if<NrbfArrayPtr>(&value.value);
        return a ? a->get() : nullptr;
    }

    // Walks the graph below `value`, found `depth` steps below the root; refuses cycles, chains longer
    // than the depth limit and (when the limits say so) sharing. Returns the height below the node.
    [[noreturn]] void FailTooDeep() const {
        // The depth belongs to the finished graph and not to one byte, so the message gives the
        // end of the input.
        FailAt(static_cast<size_t>(end_ - begin_), "objects nested deeper than " + std::to_string(limits_.maxDepth));
    }

    int Visit(const NrbfValue& value, int depth) {
        const void* node = NodeOf(value);
        if (!node) return 0;
        const size_t end = static_cast<size_t>(end_ - begin_);
        // Tested before descending, which also bounds the recursion of this walk.
        if (depth > limits_.maxDepth) FailTooDeep();
        Record& record = RecordOf(node);
        if (record.reached) {
            // Entered but without a height yet means that the node lies on the path now being
            // walked, so it leads back to itself.
            if (record.height < 0) FailAt(end, "the objects refer to one another in a cycle");
            if (!limits_.allowSharedObjects) FailAt(end, "an object is reachable along two paths");
            // The stored height stands in for a second walk. With a limit of 5, a node of height 3
            // is fine at depth 1, but at depth 3 it would reach 6 and is refused. Each node's
            // children are therefore walked only once, however many paths lead to it.
            if (depth + record.height > limits_.maxDepth) FailTooDeep();
            return record.height;
        }
        record.reached = true;
        int height = 0;
        const std::vector<NrbfValue>& children = value.AsObject() ? value.AsObject()->values : value.AsArray()->elements;
        for (const NrbfValue& child : children) {
            // Strings, primitives and nulls add no height, so an object holding only those has
            // height 0.
            if (NodeOf(child)) height = std::max(height, 1 + Visit(child, depth + 1));
        }
        record.height = height;
        return height;
    }
};

}  // namespace

// Hands back either a full result or one with nothing but the error set. Lack of memory while
// parsing is reported the same way as a malformed stream.
NrbfReader::Result NrbfReader::Read(std::span<const uint8_t> bytes, const Limits& limits) {
    Result result;
    try {
        Parser parser(bytes, limits);
        // The inner try sits inside the parser's lifetime because the message needs its current
        // offset. The fault it throws then destroys the parser, which frees the unfinished nodes,
        // before the outer handler runs.
        try {
            parser.Run(result);
        } catch (const std::bad_alloc&) {
            throw ReadFault{"at byte " + std::to_string(parser.Offset()) + ": out of memory"};
        }
    } catch (const ReadFault& fault) {
        // Drops whatever Run had already stored before it failed.
        result = Result{};
        result.error = fault.message;
    }
    return result;
}

}  // namespace engine
