/*
 * Builds small object graphs in memory, passes them to NrbfWriter::Write, and checks either the
 * bytes, the error text or what NrbfReader::Read makes of the result. Class, Object and ArrayOf
 * assemble a graph without checking it, so the same helpers serve both well-formed and broken
 * models. Graphs that must be accepted go through WriteOk, while the refusal test calls the writer
 * directly to look at its Result. The round trips depend on writer and reader agreeing, so a
 * failure there can come from either side; the null-run test also pins the raw bytes.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/serial/NrbfReader.h"
#include "engine/serial/NrbfWriter.h"

using engine::NrbfArray;
using engine::NrbfBinaryType;
using engine::NrbfClass;
using engine::NrbfMemberType;
using engine::NrbfObject;
using engine::NrbfObjectPtr;
using engine::NrbfPrimitive;
using engine::NrbfPrimitiveType;
using engine::NrbfReader;
using engine::NrbfValue;
using engine::NrbfWriter;

namespace {

const char* kLib = "Test, Version=1.0.0.0, Culture=neutral, PublicKeyToken=null";

// The two lists run in parallel: types[i] describes members[i]. Their lengths are not compared
// here. The library name is set to kLib for each class, so a member type naming the same class
// must pass kLib too.
std::shared_ptr<const NrbfClass> Class(std::string name, std::vector<std::string> members, std::vector<NrbfMemberType> types) {
    auto cls = std::make_shared<NrbfClass>();
    cls->name = std::move(name);
    cls->libraryName = kLib;
    cls->memberNames = std::move(members);
    cls->memberTypes = std::move(types);
    return cls;
}

// Values are matched to the class's memberNames by position. A wrong count goes through unnoticed,
// which the "too few values" case uses to hand the writer a one-member class with no values.
NrbfObjectPtr Object(std::shared_ptr<const NrbfClass> cls, std::vector<NrbfValue> values) {
    auto o = std::make_shared<NrbfObject>();
    o->cls = std::move(cls);
    o->values = std::move(values);
    return o;
}

// Makes a one-dimensional array whose single length is the element count; three elements give
// lengths {3}. A test that wants another shape overwrites lengths afterwards.
std::shared_ptr<NrbfArray> ArrayOf(NrbfMemberType elementType, std::vector<NrbfValue> elements) {
    auto a = std::make_shared<NrbfArray>();
    a->elementType = std::move(elementType);
    // The size has to be taken before the next line moves the elements away.
    a->lengths = {static_cast<int32_t>(elements.size())};
    a->elements = std::move(elements);
    return a;
}

// Uses EXPECT, so a refused graph is reported with its error and the test carries on with whatever
// bytes came back. EXPECT also suits a function that returns a value, which the ASSERT macros do
// not allow.
std::vector<uint8_t> WriteOk(const NrbfObject& root) {
    NrbfWriter::Result r = NrbfWriter::Write(root);
    EXPECT_TRUE(r.ok()) << r.error;
    return r.bytes;
}

// The last array of the stream holds `count` nulls: its elements are the bytes before MessageEnd.
TEST(NrbfWriter, WritesRunsOfNullsAsOneRecord) {
    // Here tail is the expected encoding of the whole run of nulls, without the closing MessageEnd
    // byte.
    struct Case {
        size_t count;
        std::vector<uint8_t> tail;
    };
    // The counts sit on both sides of each change of record. 255 is the largest count that fits
    // the one-byte form; 256 is 0x100, so it needs the four-byte little-endian form 00 01 00 00.
    const Case cases[] = {
        {0, {}},
        {1, {0x0A}},                     // ObjectNull
        {2, {0x0D, 0x02}},               // ObjectNullMultiple256
        {255, {0x0D, 0xFF}},
        {256, {0x0E, 0x00, 0x01, 0x00, 0x00}},  // ObjectNullMultiple
    };
    auto leaf = Class("Leaf", {}, {});
    auto holder = Class("Holder", {"slots"}, {NrbfMemberType::Class("Leaf[]", kLib)});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.count);
        // Default-constructed NrbfValues are the nulls, so the sized vector constructor gives a
        // run of exactly c.count of them.
        auto root = Object(holder, {ArrayOf(NrbfMemberType::Class("Leaf", kLib), std::vector<NrbfValue>(c.count))});
        const std::vector<uint8_t> bytes = WriteOk(*root);
        // Guards the iterator arithmetic below: a stream shorter than the tail plus MessageEnd
        // would put the start of the slice before the first byte.
        ASSERT_GT(bytes.size(), c.tail.size() + 1);
        // Cuts out the bytes just before MessageEnd. For count 2 the tail is two bytes long, so
        // the slice runs from end - 3 to end - 1.
        const std::vector<uint8_t> tail(bytes.end() - 1 - static_cast<long>(c.tail.size()), bytes.end() - 1);
        EXPECT_EQ(tail, c.tail);
        EXPECT_EQ(bytes.back(), 0x0B);
        const NrbfReader::Result back = NrbfReader::Read(bytes);
        ASSERT_TRUE(back.ok()) << back.error;
        // The reader has to expand the run again: one record for 256 nulls must come back as 256
        // elements.
        EXPECT_EQ(back.root.AsObject()->values[0].AsArray()->elements.size(), c.count);
    }
}

// Every primitive, through Primitive members, Object members (typed primitives) and primitive arrays.
TEST(NrbfWriter, RoundTripsEveryPrimitive) {
    std::vector<NrbfPrimitive> values;
    // Appends one value of the given type. The callback fills only the field that type uses:
    // boolean, integer, unsignedInteger, real or text. It must run before push_back, which stores
    // a copy.
    auto add = [&](NrbfPrimitiveType type, auto&& set) {
        NrbfPrimitive p;
        p.type = type;
        set(p);
        values.push_back(p);
    };
    add(NrbfPrimitiveType::Boolean, [](NrbfPrimitive& p) { p.boolean = true; });
    add(NrbfPrimitiveType::Byte, [](NrbfPrimitive& p) { p.unsignedInteger = 255; });
    add(NrbfPrimitiveType::Char, [](NrbfPrimitive& p) { p.unsignedInteger = 0x1F985; });  // 4 bytes in UTF-8
    // This is 2^96 - 1, the largest Decimal. Neither a double nor a 64-bit integer holds it
    // exactly, so it travels as text.
    add(NrbfPrimitiveType::Decimal, [](NrbfPrimitive& p) { p.text = "79228162514264337593543950335"; });
    // Has no exact binary form, so losing precision on the way, for example through a float, would
    // make the comparison fail.
    add(NrbfPrimitiveType::Double, [](NrbfPrimitive& p) { p.real = -0.1; });
    add(NrbfPrimitiveType::Int16, [](NrbfPrimitive& p) { p.integer = INT16_MIN; });
    add(NrbfPrimitiveType::Int32, [](NrbfPrimitive& p) { p.integer = INT32_MIN; });
    add(NrbfPrimitiveType::Int64, [](NrbfPrimitive& p) { p.integer = INT64_MAX; });
    add(NrbfPrimitiveType::SByte, [](NrbfPrimitive& p) { p.integer = -1; });
    // 3.25 is exact in 32 bits, so narrowing to Single and widening back to the double field
    // leaves it equal.
    add(NrbfPrimitiveType::Single, [](NrbfPrimitive& p) { p.real = 3.25; });
    // TimeSpan counts ticks of 100 ns, so this is minus one day: 86400 s times 10,000,000 ticks.
    add(NrbfPrimitiveType::TimeSpan, [](NrbfPrimitive& p) { p.integer = -864000000000; });
    // The top bit is set, so the value is above INT64_MAX and all 64 bits have to survive.
    add(NrbfPrimitiveType::DateTime, [](NrbfPrimitive& p) { p.unsignedInteger = 0x88D8E0F6D1A1C000; });
    add(NrbfPrimitiveType::UInt16, [](NrbfPrimitive& p) { p.unsignedInteger = 65535; });
    add(NrbfPrimitiveType::UInt32, [](NrbfPrimitive& p) { p.unsignedInteger = 4000000000u; });
    add(NrbfPrimitiveType::UInt64, [](NrbfPrimitive& p) { p.unsignedInteger = UINT64_MAX - 1; });

    for (const NrbfPrimitive& p : values) {
        SCOPED_TRACE(static_cast<int>(p.type));
        NrbfMemberType object;
        object.binaryType = NrbfBinaryType::Object;
        auto cls = Class("Prims", {"raw", "typed", "array"},
                         {NrbfMemberType::Primitive(p.type), object, NrbfMemberType::Class("X[]", kLib)});
        // The same value goes in three ways. The "raw" member declares its primitive type in the
        // class, "typed" is declared as Object so the type must travel with the value, and "array"
        // states it once for both elements.
        auto root = Object(cls, {p, p, ArrayOf(NrbfMemberType::Primitive(p.type), {p, p})});
        const NrbfReader::Result back = NrbfReader::Read(WriteOk(*root));
        ASSERT_TRUE(back.ok()) << back.error;
        // Refers into the graph owned by back, so back has to stay alive for the comparisons
        // below.
        const NrbfObject& o = *back.root.AsObject();
        EXPECT_EQ(*o.values[0].AsPrimitive(), p);
        EXPECT_EQ(*o.values[1].AsPrimitive(), p);
        const NrbfArray& a = *o.values[2].AsArray();
        // ASSERT rather than EXPECT, because elements[1] is indexed next.
        ASSERT_EQ(a.elements.size(), 2u);
        EXPECT_EQ(*a.elements[1].AsPrimitive(), p);
    }
}

// A node met twice is written once and referenced after, as the format's writers do; the reader
// rebuilds the sharing. Arrays of strings and objects use their single-array records.
TEST(NrbfWriter, WritesSharedNodesOnceAndOtherArrayKinds) {
    auto leaf = Object(Class("Leaf", {}, {}), {});
    NrbfValue text = NrbfValue::Text("same");
    NrbfMemberType object;
    object.binaryType = NrbfBinaryType::Object;
    NrbfMemberType strings;
    strings.binaryType = NrbfBinaryType::StringArray;
    NrbfMemberType objects;
    objects.binaryType = NrbfBinaryType::ObjectArray;
    NrbfMemberType stringElement = NrbfMemberType::String();
    // Members s1 and s2 receive the same string under different declared types, String and Object,
    // so sharing has to work across both.
    auto cls = Class("Root", {"a", "b", "s1", "s2", "names", "things"},
                     {NrbfMemberType::Class("Leaf", kLib), NrbfMemberType::Class("Leaf", kLib), NrbfMemberType::String(),
                      object, strings, objects});
    // The one leaf fills a, b and things[0]; the one text fills s1, s2, names[0] and things[2].
    // The null in names[1] and the Int32 in things[1] mix other kinds of value in between the
    // references.
    auto root = Object(cls, {leaf, leaf, text, text, ArrayOf(stringElement, {text, NrbfValue(), NrbfValue::Text("b")}),
                             ArrayOf(object, {leaf, NrbfPrimitive::Int32(4), text})});
    const std::vector<uint8_t> bytes = WriteOk(*root);
    const NrbfReader::Result back = NrbfReader::Read(bytes);
    ASSERT_TRUE(back.ok()) << back.error;
    const NrbfObject& o = *back.root.AsObject();
    // Compares the pointers, not the contents: two equal but separate copies would fail here. The
    // same holds for the AsString comparisons below.
    EXPECT_EQ(o.values[0].AsObject(), o.values[1].AsObject());
    EXPECT_EQ(o.values[2].AsString(), o.values[3].AsString());
    const NrbfArray& names = *o.values[4].AsArray();
    EXPECT_EQ(names.elementType.binaryType, NrbfBinaryType::String);
    EXPECT_EQ(names.elements[0].AsString(), o.values[2].AsString());
    EXPECT_EQ(*names.elements[2].AsString(), "b");
    const NrbfArray& things = *o.values[5].AsArray();
    EXPECT_EQ(things.elementType.binaryType, NrbfBinaryType::Object);
    EXPECT_EQ(things.elements[0].AsObject(), o.values[0].AsObject());
    EXPECT_EQ(things.elements[1].AsPrimitive()->integer, 4);
    EXPECT_EQ(things.elements[2].AsString(), o.values[2].AsString());
    // "same" is written once: its text appears once in the stream.
    const std::string all(bytes.begin(), bytes.end());
    // The first and last match share a position only when the text does not occur a second time.
    EXPECT_EQ(all.find("same"), all.rfind("same"));
}

// A model that points back at itself is written with references; reading refuses the cycle.
TEST(NrbfWriter, CycleWrittenIsRefusedOnRead) {
    NrbfMemberType object;
    object.binaryType = NrbfBinaryType::Object;
    // The node must exist before it can point at itself, so its slot starts as null and is filled
    // on the next line.
    auto node = Object(Class("Node", {"next"}, {object}), {NrbfValue()});
    node->values[0] = NrbfValue(node);
    // The bytes have to be taken while the loop is still in place; after the slot is cleared there
    // would be no cycle left to read.
    const std::vector<uint8_t> bytes = WriteOk(*node);
    node->values[0] = NrbfValue();  // break the loop so the test frees it
    const NrbfReader::Result back = NrbfReader::Read(bytes);
    EXPECT_FALSE(back.ok());
    EXPECT_NE(back.error.find("cycle"), std::string::npos) << back.error;
}

// Each root breaks one rule. The writer must answer with an error that names the rule and with no
// bytes at all, so a caller never receives half a stream.
TEST(NrbfWriter, RefusesModelsThatDoNotHoldTogether) {
    auto one = Class("One", {"x"}, {NrbfMemberType::Primitive(NrbfPrimitiveType::Int32)});
    // Same class name and library as "one" but a different member name. Each is valid alone; they
    // clash only when the "two member lists" case puts both in one graph, where a class name must
    // stand for a single layout.
    auto oneAgain = Class("One", {"y"}, {NrbfMemberType::Primitive(NrbfPrimitiveType::Int32)});
    auto pair = Class("Pair", {"a", "b"}, {NrbfMemberType::Class("One", kLib), NrbfMemberType::Class("One", kLib)});
    auto text = Class("Text", {"s"}, {NrbfMemberType::String()});
    auto child = Class("Child", {"c"}, {NrbfMemberType::Class("One", kLib)});
    // The error field is a fragment that must occur somewhere in the message, not the full text.
    struct Case {
        const char* name;
        NrbfObjectPtr root;
        const char* error;
    };
    // The lengths become {1, 1} while one element stays. As 1 * 1 is 1, the element count still
    // fits and only the number of dimensions is wrong.
    auto rect = ArrayOf(NrbfMemberType::Primitive(NrbfPrimitiveType::Int32), {NrbfPrimitive::Int32(1)});
    rect->lengths = {1, 1};
    auto rectHolder = Class("R", {"r"}, {NrbfMemberType::Class("int[,]", kLib)});
    const Case cases[] = {
        {"too few values", Object(one, {}), "differ in count"},
        {"primitive of another type", Object(one, {NrbfPrimitive::Boolean(true)}), "primitive type"},
        {"string in a primitive member", Object(one, {NrbfValue::Text("1")}), "primitive type"},
        {"object in a string member", Object(text, {Object(one, {NrbfPrimitive::Int32(1)})}), "not a string"},
        {"primitive in a class member", Object(child, {NrbfPrimitive::Int32(1)}), "not an object"},
        {"one class, two member lists",
         Object(pair, {Object(one, {NrbfPrimitive::Int32(1)}), Object(oneAgain, {NrbfPrimitive::Int32(2)})}), "two different member lists"},
        {"rectangular array", Object(rectHolder, {rect}), "single-dimension"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const NrbfWriter::Result r = NrbfWriter::Write(*c.root);
        EXPECT_FALSE(r.ok());
        EXPECT_TRUE(r.bytes.empty());
        EXPECT_NE(r.error.find(c.error), std::string::npos) << r.error;
    }
}

}  // namespace
