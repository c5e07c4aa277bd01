/*
 * Checks a reader of NRBF, the .NET binary serialization format, against streams put together byte
 * by byte. A test chains calls on an NrbfStreamBuilder, reads its bytes, and follows the result
 * from the root to its members or elements. A bare number passed to U8 is a record type, a type
 * code, a count or a value depending on its place in the record, so the order of the calls is the
 * format itself. Refused streams must give a null root and an error that starts with a byte
 * position.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "engine/serial/NrbfReader.h"
#include "tests/engine/serial/NrbfStreamBuilder.h"

using engine::NrbfArray;
using engine::NrbfBinaryType;
using engine::NrbfObject;
using engine::NrbfPrimitiveType;
using engine::NrbfReader;

namespace {

// Reads with the default limits; a test that needs stricter ones calls NrbfReader::Read itself.
NrbfReader::Result Read(const NrbfStreamBuilder& s) { return NrbfReader::Read(s.bytes); }

// ASSERT macros need a function that returns void, so this uses EXPECT and falls back to a static
// empty object, which keeps the returned reference valid after a failure. The object is reached
// through r, so callers hold the Result in a variable while they use it.
const NrbfObject& RootObject(const NrbfReader::Result& r) {
    EXPECT_TRUE(r.ok()) << r.error;
    const NrbfObject* o = r.root.AsObject();
    EXPECT_NE(o, nullptr);
    static const NrbfObject empty;
    return o ? *o : empty;
}

// Every value primitive in one class record, read from raw member values.
TEST(NrbfReader, ReadsEveryPrimitiveMemberType) {
    NrbfStreamBuilder s;
    // Record type 4 is a system class with member types: object id 1, the name, 15 members. All
    // names come next, then all type kinds, then all primitive codes, and only then the values. It
    // carries no library id, which is why libraryName is expected to be empty.
    s.Header().U8(4).I32(1).Str("System.Prims").I32(15);
    for (const char* name : {"b", "u8", "c", "dec", "d", "i16", "i32", "i64", "s8", "f", "ts", "dt", "u16", "u32", "u64"}) s.Str(name);
    for (int i = 0; i < 15; ++i) s.U8(0);  // all Primitive
    // One code for each name above, in the same order. Code 4 is skipped because the format leaves
    // it unused.
    s.Raw({1, 2, 3, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16});
    s.U8(1);                                   // Boolean true
    s.U8(200);                                 // Byte
    s.Raw({0xC3, 0xA9});                       // Char U+00E9 in UTF-8
    s.Str("-12.50");                           // Decimal
    s.Raw({0, 0, 0, 0, 0, 0, 0xF8, 0x3F});     // Double 1.5
    s.Raw({0xFE, 0xFF});                       // Int16 -2
    s.I32(-70000);                             // Int32
    s.Raw({0, 0, 0, 0, 0, 0, 0, 0x80});        // Int64 minimum
    s.U8(0x80);                                // SByte -128
    s.Raw({0, 0, 0x20, 0xC0});                 // Single -2.5
    s.Raw({0x00, 0xE4, 0x0B, 0x54, 0x02, 0, 0, 0});  // TimeSpan 10^10 ticks (1000 s)
    s.Raw({1, 0, 0, 0, 0, 0, 0, 0x40});        // DateTime raw bits, kind 1
    s.Raw({0xFF, 0xFF});                       // UInt16
    s.Raw({0xFF, 0xFF, 0xFF, 0xFF});           // UInt32
    s.Raw({0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF});  // UInt64
    s.End();

    const NrbfReader::Result r = Read(s);
    const NrbfObject& o = RootObject(r);
    ASSERT_EQ(o.values.size(), 15u);
    EXPECT_EQ(o.cls->name, "System.Prims");
    EXPECT_EQ(o.cls->libraryName, "");
    // The field to read depends on the type: signed integers and TimeSpan use integer, unsigned
    // ones, Char and DateTime use unsignedInteger, and Single and Double use real. Decimal stays
    // text, so "-12.50" keeps its last zero.
    auto p = [&](const char* m) { return *o.Find(m)->AsPrimitive(); };
    EXPECT_TRUE(p("b").boolean);
    EXPECT_EQ(p("u8").unsignedInteger, 200u);
    // Char is decoded to its code point: 0x03 from C3, shifted left by 6, plus 0x29 from A9 gives
    // 0xE9.
    EXPECT_EQ(p("c").unsignedInteger, 0xE9u);
    EXPECT_EQ(p("dec").text, "-12.50");
    EXPECT_EQ(p("d").real, 1.5);
    EXPECT_EQ(p("i16").integer, -2);
    EXPECT_EQ(p("i32").integer, -70000);
    EXPECT_EQ(p("i64").integer, INT64_MIN);
    EXPECT_EQ(p("s8").integer, -128);
    EXPECT_EQ(p("f").real, -2.5);
    EXPECT_EQ(p("ts").integer, 10000000000);
    // DateTime is passed on undivided: the top two bits hold the kind, 1, and the rest the ticks,
    // also 1.
    EXPECT_EQ(p("dt").unsignedInteger, 0x4000000000000001u);
    EXPECT_EQ(p("u16").unsignedInteger, 0xFFFFu);
    EXPECT_EQ(p("u32").unsignedInteger, 0xFFFFFFFFu);
    EXPECT_EQ(p("u64").unsignedInteger, UINT64_MAX);
}

// Object-typed members may hold a typed primitive, an inline string or an inline object record;
// libraries may stand in front of the record that uses them.
TEST(NrbfReader, ReadsObjectMembersWrittenInline) {
    NrbfStreamBuilder s;
    s.Header().ObjectClass(1, "Box", {"n", "s", "child"});
    // The first 8 is the record type and the second is the code of Int32; that they are equal is
    // chance.
    s.U8(8).U8(8).I32(7);                      // MemberPrimitiveTyped Int32 7
    s.String(2, "hi");
    // This record arrives where the value of "child" is due. The reader has to take it in and
    // still treat the next record as that value.
    s.Library(5, "Other, Version=1.0.0.0");
    // The library id 5 follows the type information and comes before the member values.
    s.U8(5).I32(3).Str("Leaf").I32(1).Str("v").U8(0).U8(1).I32(5).U8(0);  // Leaf{v: false}, library 5
    s.End();

    const NrbfReader::Result r = Read(s);
    const NrbfObject& o = RootObject(r);
    EXPECT_EQ(o.Find("n")->AsPrimitive()->type, NrbfPrimitiveType::Int32);
    EXPECT_EQ(o.Find("n")->AsPrimitive()->integer, 7);
    EXPECT_EQ(*o.Find("s")->AsString(), "hi");
    const NrbfObject* leaf = o.Find("child")->AsObject();
    ASSERT_NE(leaf, nullptr);
    EXPECT_EQ(leaf->cls->name, "Leaf");
    EXPECT_EQ(leaf->cls->libraryName, "Other, Version=1.0.0.0");
    EXPECT_FALSE(leaf->Find("v")->AsPrimitive()->boolean);
}

// A string written once and referenced again is one shared value; references may point forward to
// objects written later, and to strings inside arrays.
TEST(NrbfReader, ResolvesSharedStringsAndForwardReferences) {
    NrbfStreamBuilder s;
    s.Header().ObjectClass(1, "Pair", {"a", "b", "later"});
    // "a" holds string 2 inline, "b" points back to it, and "later" points to id 3, which has not
    // been read yet.
    s.String(2, "shared").Reference(2).Reference(3);
    s.U8(17).I32(3).I32(3).Reference(2).U8(10).String(4, "own");  // ArraySingleString [shared, null, own]
    s.End();

    const NrbfReader::Result r = Read(s);
    const NrbfObject& o = RootObject(r);
    // These are pointers, so two separate copies with equal text would fail. The array element
    // below is held to the same string.
    EXPECT_EQ(o.Find("a")->AsString(), o.Find("b")->AsString());
    const NrbfArray* later = o.Find("later")->AsArray();
    ASSERT_NE(later, nullptr);
    EXPECT_EQ(later->elementType.binaryType, NrbfBinaryType::String);
    ASSERT_EQ(later->elements.size(), 3u);
    EXPECT_EQ(later->elements[0].AsString(), o.Find("a")->AsString());
    EXPECT_TRUE(later->elements[1].IsNull());
    EXPECT_EQ(*later->elements[2].AsString(), "own");
}

TEST(NrbfReader, ReadsTheArrayRecords) {
    struct Case {
        const char* name;
        NrbfStreamBuilder stream;
        // One length per dimension; their product is the number of elements.
        std::vector<int32_t> lengths;
        size_t nulls;  // null elements expected
    };
    std::vector<Case> cases;
    {
        NrbfStreamBuilder s;  // ArraySinglePrimitive Int32 [1, -2, 3]
        // Id 1, length 3 and code 8 for Int32, then the bare values with no record type before
        // each.
        s.Header().U8(15).I32(1).I32(3).U8(8).I32(1).I32(-2).I32(3).End();
        cases.push_back({"ArraySinglePrimitive", s, {3}, 0});
    }
    {
        NrbfStreamBuilder s;  // ArraySingleObject [typed 1, "x", 300 nulls, 2 nulls, null]
        // The length is 1 + 1 + 300 + 2 + 1 = 305. Type 14 writes a run of nulls with a 32-bit
        // count, 13 with a one-byte count, and 10 is a single null. Runs are expanded into
        // separate elements, so 300 + 2 + 1 = 303 nulls are expected.
        s.Header().U8(16).I32(1).I32(305).U8(8).U8(8).I32(1).String(2, "x");
        s.U8(14).I32(300).U8(13).U8(2).U8(10).End();
        cases.push_back({"ArraySingleObject with null runs", s, {305}, 303});
    }
    {
        NrbfStreamBuilder s;  // BinaryArray rectangular 2x3 of Int32, raw values
        // After the id come the array kind (2, rectangular), the rank 2 and the lengths 2 and 3,
        // so six values follow.
        s.Header().U8(7).I32(1).U8(2).I32(2).I32(2).I32(3).U8(0).U8(8);
        for (int i = 0; i < 6; ++i) s.I32(i);
        s.End();
        cases.push_back({"BinaryArray rectangular", s, {2, 3}, 0});
    }
    {
        NrbfStreamBuilder s;  // BinaryArray jagged int[][]: [int[] {9}, null]
        // Kind 1 is jagged, with rank 1 and length 2. Element kind 7 with code 8 means "array of
        // Int32", so each element is a record of its own or null. Only the outer array is counted:
        // two elements, one of them null.
        s.Header().U8(7).I32(1).U8(1).I32(1).I32(2).U8(7).U8(8);
        s.U8(15).I32(2).I32(1).U8(8).I32(9).U8(10).End();
        cases.push_back({"BinaryArray jagged", s, {2}, 1});
    }
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const NrbfReader::Result r = Read(c.stream);
        ASSERT_TRUE(r.ok()) << r.error;
        const NrbfArray* a = r.root.AsArray();
        ASSERT_NE(a, nullptr);
        EXPECT_EQ(a->lengths, c.lengths);
        // Starts at 1 so that lengths {2, 3} give 6.
        size_t total = 1;
        for (int32_t n : c.lengths) total *= static_cast<size_t>(n);
        ASSERT_EQ(a->elements.size(), total);
        size_t nulls = 0;
        for (const auto& e : a->elements) nulls += e.IsNull() ? 1 : 0;
        EXPECT_EQ(nulls, c.nulls);
    }
}

// ClassWithMembers carries no types: the reader takes them from an earlier record of the class, and
// ClassWithId takes the whole class from the object it names.
TEST(NrbfReader, ReusesClassMetadata) {
    NrbfStreamBuilder s;
    s.Header().ObjectClass(1, "Holder", {"a", "b", "c"});
    s.Reference(2).Reference(3).Reference(4);
    s.Library(9);
    s.U8(5).I32(2).Str("P").I32(1).Str("x").U8(0).U8(8).I32(9).I32(10);  // P{x: 10}
    // Without types the reader cannot tell how many bytes x takes. It has to know from the record
    // before that x is an Int32.
    s.U8(3).I32(3).Str("P").I32(1).Str("x").I32(9).I32(11);              // ClassWithMembers P{x: 11}
    // The 4 is this object's own id and the 2 names the object whose class it borrows; the value
    // follows at once.
    s.U8(1).I32(4).I32(2).I32(12);                                        // ClassWithId P{x: 12}
    s.End();

    const NrbfReader::Result r = Read(s);
    const NrbfObject& o = RootObject(r);
    const std::pair<const char*, int> expected[] = {{"a", 10}, {"b", 11}, {"c", 12}};
    for (auto [member, x] : expected) {
        const NrbfObject* p = o.Find(member)->AsObject();
        ASSERT_NE(p, nullptr) << member;
        EXPECT_EQ(p->cls->name, "P");
        EXPECT_EQ(p->Find("x")->AsPrimitive()->integer, x);
    }
    EXPECT_EQ(r.classes.size(), 2u);  // Holder and P: the untyped record adds no class
}

TEST(NrbfReader, SharedObjectsFollowTheLimits) {
    NrbfStreamBuilder s;
    // Both members name object 2, so one Leaf is reached by two paths. The default limits accept
    // that and keep it a single object.
    s.Header().ObjectClass(1, "Two", {"a", "b"}).Reference(2).Reference(2);
    s.ObjectClass(2, "Leaf", {}).End();

    const NrbfReader::Result shared = NrbfReader::Read(s.bytes);
    const NrbfObject& o = RootObject(shared);
    EXPECT_EQ(o.Find("a")->AsObject(), o.Find("b")->AsObject());

    NrbfReader::Limits strict;
    // The same bytes are now refused, so only the limit makes the difference.
    strict.allowSharedObjects = false;
    const NrbfReader::Result refused = NrbfReader::Read(s.bytes, strict);
    EXPECT_FALSE(refused.ok());
    EXPECT_NE(refused.error.find("two paths"), std::string::npos) << refused.error;
}

// A chain of `depth` objects, each holding the next in its member: written inline, or as references
// to records at the top level.
NrbfStreamBuilder Chain(int depth, bool inlineRecords) {
    NrbfStreamBuilder s;
    s.Header().ObjectClass(1, "Node", {"next"});
    // For depth 3 with references the stream is node 1, reference 2, node 2, reference 3, node 3,
    // null. Inline, the references drop out and each node is itself the value of the member before
    // it.
    for (int id = 2; id <= depth; ++id) {
        if (!inlineRecords) s.Reference(id);  // the previous node's member; the record follows at the top
        s.U8(1).I32(id).I32(1);               // ClassWithId of Node
    }
    return s.U8(10).End();  // the last node's member is null
}

TEST(NrbfReader, DepthLimitCoversInlineAndReferencedNesting) {
    // Both forms are needed: with references the records are read one after another at the top
    // level, so counting only nested reads would miss the depth. 60 lies below the limit of 64 and
    // 500 far above it.
    for (bool inlineRecords : {true, false}) {
        SCOPED_TRACE(inlineRecords ? "inline" : "references");
        EXPECT_TRUE(Read(Chain(60, inlineRecords)).ok()) << Read(Chain(60, inlineRecords)).error;
        const NrbfReader::Result deep = Read(Chain(500, inlineRecords));
        EXPECT_FALSE(deep.ok());
        EXPECT_NE(deep.error.find("deeper than 64"), std::string::npos) << deep.error;
    }
}

struct HostileCase {
    const char* name;
    NrbfStreamBuilder stream;
    const char* error;  // a part of the expected message
};

std::vector<HostileCase> HostileCases() {
    std::vector<HostileCase> cases;
    auto add = [&](const char* name, NrbfStreamBuilder s, const char* error) { cases.push_back({name, std::move(s), error}); };
    // Builder calls change the object they are made on, so each row below appends to its own copy,
    // NrbfStreamBuilder(h). Appending to h itself would carry one row's records into the next.
    NrbfStreamBuilder h;
    h.Header();

    add("empty input", NrbfStreamBuilder(), "ends early");
    add("no header", NrbfStreamBuilder().U8(11), "no header");
    // The header is written by hand here: type 0, root id 1, header id -1, then major version 2
    // and minor 0.
    add("version 2.0", NrbfStreamBuilder().U8(0).I32(1).I32(-1).I32(2).I32(0).End(), "version 2.0");
    add("no end record", NrbfStreamBuilder(h).String(1, "x"), "ends early");
    add("bytes after the end", NrbfStreamBuilder(h).String(1, "x").End().U8(0), "after the end");
    // The header names object 1 as the root, but the only object has id 2.
    add("root missing", NrbfStreamBuilder(h).String(2, "x").End(), "root object 1");
    add("unknown record type", NrbfStreamBuilder(h).U8(19).End(), "record type 19");
    // Type 8 is accepted as a member value or array element, but not as a record standing by
    // itself.
    add("value record at the top", NrbfStreamBuilder(h).U8(8).U8(8).I32(1).End(), "record type 8");
    // Nine raw bytes and the end record make ten, far fewer than the declared Int32 values need.
    add("primitive array of 2^31-1 with 10 bytes left",
        NrbfStreamBuilder(h).U8(15).I32(1).I32(INT32_MAX).U8(8).Raw({0, 0, 0, 0, 0, 0, 0, 0, 0}).End(), "cannot fit");
    // The bytes left cannot bound an object array, because a null run covers 200 elements in two
    // bytes. The expected message speaks of the number of values instead.
    add("object array of 2^31-1", NrbfStreamBuilder(h).U8(16).I32(1).I32(INT32_MAX).U8(13).U8(200).End(), "values");
    // 65536 cubed is 2^48, which in 32-bit arithmetic would wrap to 0 and pass for an empty array.
    add("rectangular lengths that multiply past the limit",
        NrbfStreamBuilder(h).U8(7).I32(1).U8(2).I32(3).I32(65536).I32(65536).I32(65536).U8(2).End(), "more than");
    add("negative array length", NrbfStreamBuilder(h).U8(17).I32(1).I32(-1).End(), "negative");
    // The lower bound given is 0, the usual one, yet the array is still refused.
    add("array with lower bounds", NrbfStreamBuilder(h).U8(7).I32(1).U8(3).I32(1).I32(1).I32(0).U8(8).I32(0).End(), "lower bounds");
    add("single array of rank 2", NrbfStreamBuilder(h).U8(7).I32(1).U8(0).I32(2).I32(1).I32(1).U8(0).U8(8).I32(0).End(), "rank 2");
    // String lengths take 7 bits per byte, lowest first: four FF bytes give 28 one bits and 07
    // adds three, which makes 2^31-1.
    add("string of 2^31-1 bytes", NrbfStreamBuilder(h).U8(6).I32(1).Raw({0xFF, 0xFF, 0xFF, 0xFF, 0x07, 'a'}).End(), "string of");
    // Each of the first five bytes has its top bit set, which announces another byte, so a sixth
    // would be needed.
    add("string length of 6 varint bytes", NrbfStreamBuilder(h).U8(6).I32(1).Raw({0x81, 0x80, 0x80, 0x80, 0x80, 0x00}).End(), "more than 5 bytes");
    // 0F adds four bits where 07 added three, giving 2^32-1, which a signed 32-bit length cannot
    // hold.
    add("string length above 2^31-1", NrbfStreamBuilder(h).U8(6).I32(1).Raw({0xFF, 0xFF, 0xFF, 0xFF, 0x0F}).End(), "above 2^31-1");
    add("member count that cannot fit", NrbfStreamBuilder(h).U8(4).I32(1).Str("C").I32(1000000).Str("a").End(), "cannot fit");
    add("negative member count", NrbfStreamBuilder(h).U8(4).I32(1).Str("C").I32(-5).End(), "negative");
    add("self reference", NrbfStreamBuilder(h).ObjectClass(1, "Loop", {"me"}).Reference(1).End(), "cycle");
    add("two-object cycle",
        NrbfStreamBuilder(h).ObjectClass(1, "A", {"b"}).Reference(2).ObjectClass(2, "B", {"a"}).Reference(1).End(), "cycle");
    add("cycle through an array",
        NrbfStreamBuilder(h).U8(16).I32(1).I32(1).Reference(1).End(), "cycle");
    add("duplicate object id", NrbfStreamBuilder(h).ObjectClass(1, "A", {"s"}).String(1, "again").End(), "appears twice");
    add("duplicate string id", NrbfStreamBuilder(h).String(1, "a").String(1, "b").End(), "appears twice");
    add("duplicate library id", NrbfStreamBuilder(h).Library(2).Library(2).String(1, "x").End(), "library id 2 appears twice");
    add("unresolved reference", NrbfStreamBuilder(h).ObjectClass(1, "A", {"x"}).Reference(42).End(), "object 42");
    // The member is declared as a string (kind 1) but holds only a reference, so the mismatch
    // shows once object 2 is known.
    add("object where a string belongs",
        NrbfStreamBuilder(h).U8(4).I32(1).Str("A").I32(1).Str("s").U8(1).Reference(2).ObjectClass(2, "B", {}).End(), "where a string belongs");
    add("string where an object belongs",
        NrbfStreamBuilder(h).U8(4).I32(1).Str("A").I32(1).Str("o").U8(3).Str("B").String(2, "x").End(), "string where an object");
    add("null run outside an array", NrbfStreamBuilder(h).ObjectClass(1, "A", {"x"}).U8(13).U8(2).End(), "outside an array");
    add("null run longer than the array", NrbfStreamBuilder(h).U8(16).I32(1).I32(2).U8(13).U8(3).End(), "3 nulls");
    add("null run of zero", NrbfStreamBuilder(h).U8(16).I32(1).I32(2).U8(14).I32(0).End(), "0 nulls");
    add("ClassWithId before any class", NrbfStreamBuilder(h).U8(1).I32(1).I32(7).End(), "metadata of object 7");
    // Here no earlier record of C supplies the types, unlike P in ReusesClassMetadata.
    add("ClassWithMembers with no types known", NrbfStreamBuilder(h).U8(2).I32(1).Str("C").I32(1).Str("a").U8(10).End(), "without member types");
    add("undeclared library", NrbfStreamBuilder(h).U8(5).I32(1).Str("C").I32(0).I32(3).End(), "library id 3");
    // Kinds run from 0 to 7, so 8 is the first invalid one.
    add("member type code 8", NrbfStreamBuilder(h).U8(4).I32(1).Str("C").I32(1).Str("a").U8(8).End(), "member type code 8");
    add("primitive type String as a value", NrbfStreamBuilder(h).U8(4).I32(1).Str("C").I32(1).Str("a").U8(0).U8(18).End(), "primitive type code 18");
    add("Boolean byte 2", NrbfStreamBuilder(h).U8(4).I32(1).Str("C").I32(1).Str("a").U8(0).U8(1).U8(2).End(), "Boolean byte");
    // C0 80 is an overlong form of U+0000, which UTF-8 forbids.
    add("Char not UTF-8", NrbfStreamBuilder(h).U8(15).I32(1).I32(1).U8(3).U8(0xC0).U8(0x80).End(), "Char");
    // Member "o" is declared as class B. An Object member, like "n" of Box, may hold such a value.
    add("typed primitive in a class member",
        NrbfStreamBuilder(h).U8(4).I32(1).Str("A").I32(1).Str("o").U8(3).Str("B").U8(8).U8(8).I32(1).End(), "typed primitive");
    // The header and the string agree on id 0, so the id itself is what gets refused.
    add("object id 0", NrbfStreamBuilder().Header(0).String(0, "x").End(), "object id 0");
    return cases;
}

TEST(NrbfReader, RefusesHostileStreamsWithAMessage) {
    for (const HostileCase& c : HostileCases()) {
        SCOPED_TRACE(c.name);
        const NrbfReader::Result r = Read(c.stream);
        EXPECT_FALSE(r.ok());
        // A failed read hands out no partial tree, even when the fault comes after a complete
        // root, as in "bytes after the end".
        EXPECT_TRUE(r.root.IsNull());
        EXPECT_NE(r.error.find(c.error), std::string::npos) << r.error;
        // Searching backwards from position 0 can match only at the very start, so this means
        // "begins with".
        EXPECT_EQ(r.error.rfind("at byte ", 0), 0u) << r.error;
    }
}

}  // namespace
