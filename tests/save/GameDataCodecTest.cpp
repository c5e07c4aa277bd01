/*
 * Checks that the codec turns a GameData into an NRBF byte stream and back without loss, and that
 * it sorts streams it can't use into Damaged or WrongRoot. Whole records go straight through Write
 * and Read; one small record is compared with bytes built by hand. Misshapen streams take a longer
 * path: a default record is written, parsed into the generic NrbfObject model, altered there and
 * written again by NrbfWriter before the codec reads it. Those changes often address members by
 * position, so they depend on the member order that the byte table spells out.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <initializer_list>
#include <iterator>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/serial/NrbfReader.h"
#include "engine/serial/NrbfWriter.h"
#include "save/GameDataCodec.h"

using engine::NrbfClass;
using engine::NrbfMemberType;
using engine::NrbfObject;
using engine::NrbfObjectPtr;
using engine::NrbfPrimitive;
using engine::NrbfPrimitiveType;
using engine::NrbfValue;
using Status = GameDataCodec::Status;

namespace {

// Failures are EXPECT, not ASSERT, because ASSERT returns without a value and can't be used in a
// function that returns GameData. When nothing was loaded the caller gets a default record, so it
// still has something to compare after the failure is reported.
GameData RoundTrip(const GameData& data) {
    GameDataCodec::ReadResult r = GameDataCodec::Read(GameDataCodec::Write(data));
    EXPECT_EQ(r.status, Status::Loaded) << r.error;
    EXPECT_TRUE(r.error.empty());
    return r.data ? std::move(*r.data) : GameData();
}

TEST(GameDataCodec, RoundTripsRecords) {
    struct Case {
        const char* name;
        std::function<void(GameData&)> change;
    };
    const Case cases[] = {
        {"default", [](GameData&) {}},
        {"coins, unlocked levels, current indices",
         [](GameData& d) {
             d.m_PlayerData->PlayerCoins = 25;
             d.m_CharacterData->CurrentCharacter = 3;
             d.CurrentEpisode = 0;
             d.CurrentLevel = 4;
             for (auto& level : d.m_EpisodeData[0]->m_LevelData) level->Unlock = true;
             d.m_WeaponData->CurrentHeavyWeapon = 2;
             d.m_WeaponData->m_Weapons[1]->Weapon[3]->unlock = true;
         }},
        {"empty slots everywhere",
         [](GameData& d) {
             // Slots 1 and 2 form a run of two nulls and slot 9 a single null at the end of the
             // array. The two are encoded differently: 0x0D with a count against 0x0A.
             d.m_EpisodeData[0]->m_LevelData[1].reset();
             d.m_EpisodeData[0]->m_LevelData[2].reset();
             d.m_EpisodeData[0]->m_LevelData[9].reset();
             d.m_EpisodeData.push_back(nullptr);
             // A run of 300 doesn't fit the single count byte of record 0x0D, which ends at 255,
             // so this case goes past that limit.
             d.m_EpisodeData.push_back(std::make_unique<EpisodeData>(300, false));  // 300 empty level slots
             d.m_WeaponData->m_Weapons[0]->Weapon[0].reset();
             d.m_WeaponData->m_Weapons.push_back(nullptr);
         }},
        {"no nested records, empty arrays",
         [](GameData& d) {
             d.m_PlayerData.reset();
             d.m_CharacterData.reset();
             d.m_WeaponData.reset();
             d.m_EpisodeData.clear();
         }},
        {"edge values and texts",
         [](GameData& d) {
             d.m_PlayerData->PlayerCoins = INT32_MIN;
             d.CurrentLevel = INT32_MAX;
             d.m_EpisodeData[0]->EpisodeTotalLevel = -7;
             d.m_EpisodeData[0]->m_LevelData[0]->LevelSceneName = "";
             // 300 characters need the length in two 7-bit groups, the low one first: 300 = 2 *
             // 128 + 44, giving the bytes 0xAC, 0x02.
             d.m_EpisodeData[0]->m_LevelData[1]->LevelSceneName = std::string(300, 'x');  // two-byte length
             // The length in the stream counts UTF-8 bytes, not characters: the accented letter
             // takes two, so this text has 15 characters and 16 bytes.
             d.m_WeaponData->m_Weapons[0]->Weapon[1]->Name = "Serre \xC3\xA0 crochet";
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GameData data;
        c.change(data);
        EXPECT_EQ(RoundTrip(data), data);
    }
}

// Raw bytes in a table: numbers as bytes, texts as their characters (their length bytes are written
// by hand in front of them).
class ByteTable {
public:
    std::vector<uint8_t> bytes;
    // Each int is cut to its low eight bits, so entries should lie in 0 to 255. Returning the
    // table lets numbers and texts be chained in stream order.
    ByteTable& operator()(std::initializer_list<int> values) {
        for (int v : values) bytes.push_back(static_cast<uint8_t>(v));
        return *this;
    }
    ByteTable& operator()(std::string_view text) {
        bytes.insert(bytes.end(), text.begin(), text.end());
        return *this;
    }
};

// The stream of a small record, worked out by hand from the record layout: ids are given breadth-first
// as objects are met (root 1, the library 2, then nested records and arrays in member order, strings
// where they are written), the first object of a class carries member names and types, later ones
// ClassWithId.
TEST(GameDataCodec, WritesTheExactBytesOfASmallRecord) {
    GameData data;
    data.m_PlayerData->PlayerCoins = 25;
    data.m_CharacterData->CurrentCharacter = 1;
    data.CurrentLevel = 3;
    data.m_WeaponData->m_Weapons.clear();
    data.m_WeaponData->m_Weapons.push_back(std::make_unique<WeaponCategoriesData>(1));
    data.m_WeaponData->m_Weapons[0]->Weapon[0] = std::make_unique<WeaponSelectionData>(true);
    data.m_WeaponData->m_Weapons[0]->Weapon[0]->Name = "W";
    data.m_WeaponData->m_Weapons.push_back(nullptr);
    data.m_EpisodeData.clear();
    data.m_EpisodeData.push_back(std::make_unique<EpisodeData>(4, true));
    data.m_EpisodeData[0]->m_LevelData[0] = std::make_unique<LevelData>("A", true);
    data.m_EpisodeData[0]->m_LevelData[3] = std::make_unique<LevelData>("B", false);

    // The ids below follow the queue: GameData adds 3 to 6, WeaponData its array 7, the episode
    // array 8, the weapon array 9, then come 10 for the levels, 11 for the weapon slots, 12 and 13
    // for the two levels and 14 for the weapon. Strings get an id only when the body around them
    // is written, hence 15 for "A", after 14.
    ByteTable t;
    // SerializationHeader: RootId 1, HeaderId -1, version 1.0
    t({0x00, 1, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0xFF, 1, 0, 0, 0, 0, 0, 0, 0});
    // BinaryLibrary id 2, name of 69 bytes
    t({0x0C, 2, 0, 0, 0, 69})("Quillmoss.Save, Version=1.0.0.0, Culture=neutral, PublicKeyToken=null");
    // 1: ClassWithMembersAndTypes GameData, 6 members
    t({0x05, 1, 0, 0, 0, 8})("GameData")({6, 0, 0, 0});
    t({12})("m_PlayerData")({15})("m_CharacterData")({12})("m_WeaponData")({14})("CurrentEpisode")({12})("CurrentLevel")({13})("m_EpisodeData");
    t({4, 4, 4, 0, 0, 4});  // Class, Class, Class, Primitive, Primitive, Class
    // Type details come in the same order as the six members: a class gives its name and the
    // library id, a primitive a single type byte, here 8 for Int32.
    t({10})("PlayerData")({2, 0, 0, 0})({13})("CharacterData")({2, 0, 0, 0})({10})("WeaponData")({2, 0, 0, 0});
    t({8, 8})({13})("EpisodeData[]")({2, 0, 0, 0});  // Int32, Int32, then the array class
    t({2, 0, 0, 0});                                 // library 2
    t({0x09, 3, 0, 0, 0, 0x09, 4, 0, 0, 0, 0x09, 5, 0, 0, 0});  // references to 3, 4, 5
    t({0, 0, 0, 0, 3, 0, 0, 0});                                // CurrentEpisode 0, CurrentLevel 3
    t({0x09, 6, 0, 0, 0});                                      // reference to 6
    // 3: PlayerData { PlayerCoins Int32 = 25 }
    t({0x05, 3, 0, 0, 0, 10})("PlayerData")({1, 0, 0, 0, 11})("PlayerCoins")({0, 8, 2, 0, 0, 0, 25, 0, 0, 0});
    // 4: CharacterData { CurrentCharacter Int32 = 1 }
    t({0x05, 4, 0, 0, 0, 13})("CharacterData")({1, 0, 0, 0, 16})("CurrentCharacter")({0, 8, 2, 0, 0, 0, 1, 0, 0, 0});
    // 5: WeaponData { 3 x Int32 = 0, m_Weapons -> 7 }
    t({0x05, 5, 0, 0, 0, 10})("WeaponData")({4, 0, 0, 0});
    t({18})("CurrentLightWeapon")({18})("CurrentHeavyWeapon")({19})("CurrentRangedWeapon")({9})("m_Weapons");
    t({0, 0, 0, 4, 8, 8, 8, 22})("WeaponCategoriesData[]")({2, 0, 0, 0})({2, 0, 0, 0});
    t({0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0x09, 7, 0, 0, 0});
    // 6: BinaryArray single, rank 1, length 1, of class EpisodeData: [-> 8]
    t({0x07, 6, 0, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0, 4, 11})("EpisodeData")({2, 0, 0, 0})({0x09, 8, 0, 0, 0});
    // 7: BinaryArray of WeaponCategoriesData, length 2: [-> 9, null]
    t({0x07, 7, 0, 0, 0, 0, 1, 0, 0, 0, 2, 0, 0, 0, 4, 20})("WeaponCategoriesData")({2, 0, 0, 0})({0x09, 9, 0, 0, 0, 0x0A});
    // 8: EpisodeData { EpisodeTotalLevel Int32 = 4, Unlock Boolean = true, m_LevelData -> 10 }
    t({0x05, 8, 0, 0, 0, 11})("EpisodeData")({3, 0, 0, 0, 17})("EpisodeTotalLevel")({6})("Unlock")({11})("m_LevelData");
    t({0, 0, 4, 8, 1, 11})("LevelData[]")({2, 0, 0, 0})({2, 0, 0, 0});
    t({4, 0, 0, 0, 1, 0x09, 10, 0, 0, 0});
    // 9: WeaponCategoriesData { Weapon -> 11 }
    t({0x05, 9, 0, 0, 0, 20})("WeaponCategoriesData")({1, 0, 0, 0, 6})("Weapon");
    t({4, 21})("WeaponSelectionData[]")({2, 0, 0, 0})({2, 0, 0, 0})({0x09, 11, 0, 0, 0});
    // 10: BinaryArray of LevelData, length 4: [-> 12, 2 nulls, -> 13]
    t({0x07, 10, 0, 0, 0, 0, 1, 0, 0, 0, 4, 0, 0, 0, 4, 9})("LevelData")({2, 0, 0, 0});
    // The two empty slots share one 0x0D record with a count, so four slots take three records.
    t({0x09, 12, 0, 0, 0, 0x0D, 2, 0x09, 13, 0, 0, 0});
    // 11: BinaryArray of WeaponSelectionData, length 1: [-> 14]
    t({0x07, 11, 0, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0, 4, 19})("WeaponSelectionData")({2, 0, 0, 0})({0x09, 14, 0, 0, 0});
    // 12: LevelData { LevelSceneName String = 15 "A", Unlock = true }
    t({0x05, 12, 0, 0, 0, 9})("LevelData")({2, 0, 0, 0, 14})("LevelSceneName")({6})("Unlock")({1, 0, 1, 2, 0, 0, 0});
    t({0x06, 15, 0, 0, 0, 1})("A")({1});
    // 13: ClassWithId, metadata from 12: { 16 "B", false }
    t({0x01, 13, 0, 0, 0, 12, 0, 0, 0})({0x06, 16, 0, 0, 0, 1})("B")({0});
    // 14: WeaponSelectionData { Name String = 17 "W", unlock Boolean = true }
    t({0x05, 14, 0, 0, 0, 19})("WeaponSelectionData")({2, 0, 0, 0, 4})("Name")({6})("unlock")({1, 0, 1, 2, 0, 0, 0});
    t({0x06, 17, 0, 0, 0, 1})("W")({1});
    // MessageEnd
    t({0x0B});

    // Compares the writer with the table, then feeds the table itself to the reader, so an error
    // made the same way in both directions can't cancel out.
    EXPECT_EQ(GameDataCodec::Write(data), t.bytes);
    const GameDataCodec::ReadResult back = GameDataCodec::Read(t.bytes);
    ASSERT_EQ(back.status, Status::Loaded) << back.error;
    EXPECT_EQ(*back.data, data);
}

// Binary mode keeps bytes such as 0x0D and 0x0A from being translated on Windows. A file that
// can't be opened gives an empty vector, which the caller has to check.
std::vector<uint8_t> ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// A file written by an earlier build: it must still load, and today's writer must still produce it.
TEST(GameDataCodec, DefaultRecordFileStaysReadable) {
    const std::vector<uint8_t> file = ReadFile(std::string(QM_FIXTURES) + "/save/default.save");
    // Tells a missing fixture apart from a reader failure, since an empty stream would just be
    // reported as Damaged.
    ASSERT_FALSE(file.empty());
    const GameDataCodec::ReadResult r = GameDataCodec::Read(file);
    ASSERT_EQ(r.status, Status::Loaded) << r.error;
    // Ties the fixture to the defaults as well as to the format: a changed default in GameData
    // fails here even when the codec is untouched.
    EXPECT_EQ(*r.data, GameData());
    EXPECT_EQ(GameDataCodec::Write(GameData()), file);
}

TEST(GameDataCodec, StopsAtTheEndRecordAndCountsWhatFollows) {
    GameData data;
    data.m_PlayerData->PlayerCoins = 12;
    std::vector<uint8_t> bytes = GameDataCodec::Write(data);
    bytes.insert(bytes.end(), {0x00, 0x0B, 0xFF});  // even bytes that look like another record
    const GameDataCodec::ReadResult r = GameDataCodec::Read(bytes);
    ASSERT_EQ(r.status, Status::Loaded) << r.error;
    EXPECT_EQ(*r.data, data);
    EXPECT_EQ(r.trailingBytes, 3u);
    EXPECT_EQ(GameDataCodec::Read(GameDataCodec::Write(data)).trailingBytes, 0u);
}

TEST(GameDataCodec, EveryTruncationIsDamaged) {
    const std::vector<uint8_t> full = GameDataCodec::Write(GameData());
    // Runs from the empty stream to all but the final byte, so a stream that lacks nothing but the
    // MessageEnd byte must be refused too.
    for (size_t n = 0; n < full.size(); ++n) {
        const GameDataCodec::ReadResult r = GameDataCodec::Read(std::span(full.data(), n));
        ASSERT_EQ(r.status, Status::Damaged) << "prefix of " << n;
        ASSERT_FALSE(r.data.has_value());
        ASSERT_FALSE(r.error.empty()) << "prefix of " << n;
    }
}

// Any single byte changed anywhere: the reader answers (either way) without crashing; a load that
// succeeds hands back a whole record.
TEST(GameDataCodec, SingleByteCorruptionNeverCrashes) {
    const std::vector<uint8_t> full = GameDataCodec::Write(GameData());
    int loaded = 0;
    for (size_t i = 0; i < full.size(); ++i) {
        // The values flip all bits, flip the lowest bit, and try zero and both ends of the signed
        // byte range: 0x05 becomes 0xFA, 0x04, 0x00, 0x7F and 0x80. In a string length, 0x80 also
        // sets the bit that announces another length byte.
        for (int value : {full[i] ^ 0xFF, full[i] ^ 0x01, 0x00, 0x7F, 0x80}) {
            std::vector<uint8_t> bytes = full;
            bytes[i] = static_cast<uint8_t>(value);
            const GameDataCodec::ReadResult r = GameDataCodec::Read(bytes);
            // The contract between the three fields: data is present exactly when the status is
            // Loaded, and error is filled exactly when it is Damaged. WrongRoot has neither.
            ASSERT_EQ(r.data.has_value(), r.status == Status::Loaded);
            ASSERT_EQ(r.error.empty(), r.status != Status::Damaged);
            loaded += r.data ? 1 : 0;
        }
    }
    EXPECT_GT(loaded, 0);  // changed ints and flags still load
}

// Streams built from the default record's model with one thing changed.
NrbfObjectPtr DefaultModel() {
    // The default record goes through bytes rather than being built node by node, so the model has
    // the shape the codec writes. Each call parses anew, so a test can alter its model without
    // touching another's.
    engine::NrbfReader::Result r = engine::NrbfReader::Read(GameDataCodec::Write(GameData()));
    EXPECT_TRUE(r.ok()) << r.error;
    return std::get<NrbfObjectPtr>(r.root.value);
}

// Values run parallel to the class's memberNames, so the position found by name also finds the
// value. The name must be one of the class's members, and std::get throws if that member holds
// anything but an object.
NrbfObjectPtr Member(const NrbfObjectPtr& o, std::string_view name) {
    return std::get<NrbfObjectPtr>(o->values[static_cast<size_t>(o->cls->IndexOf(name))].value);
}

void SetMember(const NrbfObjectPtr& o, std::string_view name, NrbfValue value) {
    o->values[static_cast<size_t>(o->cls->IndexOf(name))] = std::move(value);
}

// Swaps in a class of another name or member list, keeping the values.
void Reclass(const NrbfObjectPtr& o, const std::function<void(NrbfClass&)>& change) {
    // The class is const and held by shared pointer, so a changed copy takes its place; other
    // objects that hold the old class keep it.
    NrbfClass cls = *o->cls;
    change(cls);
    o->cls = std::make_shared<const NrbfClass>(std::move(cls));
}

// Builds an object whose single member is declared as Int32, so the value passed in has to be an
// Int32 too. It carries the codec's own library name, so the library gives no cause for a refusal.
NrbfObjectPtr NewObject(std::string name, std::string member, NrbfValue value) {
    auto o = std::make_shared<NrbfObject>();
    NrbfClass cls;
    cls.name = std::move(name);
    cls.libraryName = GameDataCodec::kLibraryName;
    cls.memberNames = {std::move(member)};
    cls.memberTypes = {NrbfMemberType::Primitive(NrbfPrimitiveType::Int32)};
    o->cls = std::make_shared<const NrbfClass>(std::move(cls));
    o->values = {std::move(value)};
    return o;
}

std::vector<uint8_t> WriteModel(const NrbfObjectPtr& root) {
    // The generic writer takes graphs that a GameData can't express, such as unknown classes or
    // one object in two places.
    engine::NrbfWriter::Result r = engine::NrbfWriter::Write(*root);
    EXPECT_TRUE(r.ok()) << r.error;
    return r.bytes;
}

struct ModelCase {
    const char* name;
    std::function<NrbfObjectPtr()> build;
    Status status;
    const char* error;  // part of the message, for Damaged
};

TEST(GameDataCodec, SortsForeignAndMisshapenStreams) {
    // The line between the two results: a class name outside the record set, or a root other than
    // GameData, means WrongRoot; known classes put together wrongly mean Damaged.
    const ModelCase cases[] = {
        {"root of another class", [] { return NewObject("Settings", "Volume", NrbfPrimitive::Int32(3)); }, Status::WrongRoot, ""},
        {"root of a record class other than GameData",
         [] { return NewObject("PlayerData", "PlayerCoins", NrbfPrimitive::Int32(3)); }, Status::WrongRoot, ""},
        {"an unknown class inside",
         [] {
             auto root = DefaultModel();
             SetMember(root, "m_PlayerData", NewObject("Cheat", "PlayerCoins", NrbfPrimitive::Int32(999)));
             return root;
         },
         Status::WrongRoot, ""},
        {"a member typed as an unknown class",
         [] {
             auto root = DefaultModel();
             Reclass(root, [](NrbfClass& c) { c.memberTypes[0] = NrbfMemberType::Class("Cheat", GameDataCodec::kLibraryName); });
             // The value is null, so the unknown name appears only in the declared member type.
             // That is enough for WrongRoot.
             SetMember(root, "m_PlayerData", NrbfValue());
             return root;
         },
         Status::WrongRoot, ""},
        {"a member missing",
         [] {
             auto root = DefaultModel();
             Reclass(root, [](NrbfClass& c) { c.memberNames[4] = "SomethingElse"; });
             return root;
         },
         Status::Damaged, "GameData has no member CurrentLevel"},
        {"a member of another type",
         [] {
             auto root = DefaultModel();
             auto player = Member(root, "m_PlayerData");
             // Type and value change together, so the stream itself is well formed and the refusal
             // has to come from the codec's own type check.
             Reclass(player, [](NrbfClass& c) { c.memberTypes[0] = NrbfMemberType::Primitive(NrbfPrimitiveType::Int64); });
             NrbfPrimitive coins;
             coins.type = NrbfPrimitiveType::Int64;
             player->values[0] = coins;
             return root;
         },
         Status::Damaged, "PlayerData.PlayerCoins"},
        {"a record class in the wrong place",
         [] {
             auto root = DefaultModel();
             SetMember(root, "m_PlayerData", NewObject("CharacterData", "CurrentCharacter", NrbfPrimitive::Int32(1)));
             return root;
         },
         Status::Damaged, "holds a CharacterData where a PlayerData belongs"},
        {"one record in two places",
         [] {
             auto root = DefaultModel();
             // Index 5 is m_EpisodeData. Pushing the same pointer again makes two slots refer to
             // one object, which a GameData, owning each record through a unique pointer, can't
             // hold. lengths has to follow the element count.
             auto& episodes = std::get<engine::NrbfArrayPtr>(root->values[5].value);
             episodes->elements.push_back(episodes->elements[0]);
             episodes->lengths = {2};
             return root;
         },
         Status::Damaged, "two paths"},
        {"an array of another class",
         [] {
             auto root = DefaultModel();
             auto& episodes = std::get<engine::NrbfArrayPtr>(root->values[5].value);
             episodes->elementType.className = "LevelData";
             return root;
         },
         Status::Damaged, "not an array of EpisodeData"},
    };
    for (const ModelCase& c : cases) {
        SCOPED_TRACE(c.name);
        const GameDataCodec::ReadResult r = GameDataCodec::Read(WriteModel(c.build()));
        EXPECT_EQ(r.status, c.status) << r.error;
        EXPECT_EQ(r.data.has_value(), c.status == Status::Loaded);
        if (c.status == Status::Damaged) {
            EXPECT_NE(r.error.find(c.error), std::string::npos) << r.error;
        } else {
            EXPECT_EQ(r.error, "");
        }
    }
}

// What another writer of the format may do: another library name, members in another order, one
// string instance shared by many members (as a writer that tracks string identity does), a level
// count that does not match the array. All of it loads.
TEST(GameDataCodec, AcceptsWhatOtherWritersMayWrite) {
    auto root = DefaultModel();
    Reclass(root, [](NrbfClass& c) {
        // Names, types and values are three parallel lists, so the swap of positions 0 and 5 has
        // to be made in all three; the values follow below.
        std::swap(c.memberNames[0], c.memberNames[5]);
        std::swap(c.memberTypes[0], c.memberTypes[5]);
        for (NrbfMemberType& t : c.memberTypes) {
            // Primitive types have no library name and stay without one. Only the root's class is
            // changed here; the nested records keep the codec's library name.
            if (!t.libraryName.empty()) t.libraryName = "Assembly-Other, Version=0.0.0.0";
        }
        c.libraryName = "Assembly-Other, Version=0.0.0.0";
    });
    std::swap(root->values[0], root->values[5]);
    const NrbfValue shared = NrbfValue::Text("Weapon");
    auto weapons = std::get<engine::NrbfArrayPtr>(Member(root, "m_WeaponData")->values[3].value);
    for (const NrbfValue& category : weapons->elements) {
        auto entries = std::get<engine::NrbfArrayPtr>(std::get<NrbfObjectPtr>(category.value)->values[0].value);
        // Ten entries, two categories of five, now hold the same text value as their Name. It
        // equals the default name, so the expected record doesn't change.
        for (const NrbfValue& entry : entries->elements) std::get<NrbfObjectPtr>(entry.value)->values[0] = shared;
    }
    auto episodes = std::get<engine::NrbfArrayPtr>(root->values[0].value);
    std::get<NrbfObjectPtr>(episodes->elements[0].value)->values[0] = NrbfPrimitive::Int32(INT32_MAX);

    const std::vector<uint8_t> bytes = WriteModel(root);
    const std::string all(bytes.begin(), bytes.end());
    size_t count = 0;
    // 0x06 is the length of "Weapon", so longer names such as WeaponData, which follow another
    // length byte, aren't counted. Ten separate copies of the text would give 11.
    for (size_t at = all.find("\x06Weapon"); at != std::string::npos; at = all.find("\x06Weapon", at + 1)) ++count;
    EXPECT_EQ(count, 2u);  // the member name once, the shared text once

    const GameDataCodec::ReadResult r = GameDataCodec::Read(bytes);
    ASSERT_EQ(r.status, Status::Loaded) << r.error;
    GameData expected;
    expected.m_EpisodeData[0]->EpisodeTotalLevel = INT32_MAX;  // taken as it is, sizing nothing
    EXPECT_EQ(*r.data, expected);
}

TEST(GameDataCodec, RootThatIsNotAnObjectIsWrongRoot) {
    // Header, BinaryObjectString 1 "GameData", MessageEnd.
    const std::vector<uint8_t> bytes = {0, 1, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0xFF, 1, 0, 0, 0, 0, 0, 0, 0,
                                        6, 1, 0, 0, 0, 8, 'G', 'a', 'm', 'e', 'D', 'a', 't', 'a', 11};
    // The text matches the root class name, but a string isn't an object, so it counts as foreign
    // rather than damaged.
    const GameDataCodec::ReadResult r = GameDataCodec::Read(bytes);
    EXPECT_EQ(r.status, Status::WrongRoot);
    EXPECT_EQ(r.error, "");
}

}  // namespace
