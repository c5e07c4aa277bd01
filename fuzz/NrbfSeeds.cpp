// Writes the seed corpus of nrbf_reader_fuzz into the folder given as the only argument:
// save records from the writer, and small hand-made streams for the records the save writer never
// uses (typed primitives, single arrays, shared strings, class records without types, rectangular
// arrays). Run it again when the writer changes: nrbf_seeds fuzz/corpus/nrbf

#include <cstdint>
#include <cstdio>
#include <fstream>
#include <initializer_list>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/serial/NrbfWriter.h"
#include "save/GameDataCodec.h"

namespace {

// Builds each seed in memory under a name, then writes it to a file of that name. The save seeds
// come from encoding GameData objects with the codec; the generic ones are spelled out through
// this buffer, whose chained calls append in stream order. Nothing here checks ids or counts, so
// they have to be kept in step by hand.
class Bytes {
public:
    std::vector<uint8_t> b;
    Bytes& U8(std::initializer_list<int> values) {
        for (int v : values) b.push_back(static_cast<uint8_t>(v));
        return *this;
    }
    Bytes& I32(int32_t v) {
        // Writes the low byte first whatever the host's byte order: 25 becomes 25, 0, 0, 0. The
        // unsigned cast makes -1 four 0xFF bytes.
        for (int i = 0; i < 4; ++i) b.push_back(static_cast<uint8_t>(static_cast<uint32_t>(v) >> (8 * i)));
        return *this;
    }
    Bytes& Str(std::string_view s) {
        // From 128 on, the top bit would be set, which the format reads as a sign that another
        // length byte follows.
        b.push_back(static_cast<uint8_t>(s.size()));  // seeds keep texts under 128 bytes
        b.insert(b.end(), s.begin(), s.end());
        return *this;
    }
    // The first 1 is the id of the root object, so the first class record of each hand-made stream
    // carries id 1.
    Bytes& Header() { return U8({0}).I32(1).I32(-1).I32(1).I32(0); }
};

bool Save(const std::string& folder, const std::string& name, const std::vector<uint8_t>& bytes) {
    std::ofstream out(folder + "/" + name, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    // A file that could not be opened also ends up here as false, since writing to a failed stream
    // leaves it failed.
    return static_cast<bool>(out);
}

std::vector<std::pair<std::string, std::vector<uint8_t>>> Seeds() {
    std::vector<std::pair<std::string, std::vector<uint8_t>>> seeds;
    seeds.emplace_back("save-default", GameDataCodec::Write(GameData()));

    GameData changed;
    changed.m_PlayerData->PlayerCoins = 25;
    // Two neighbouring slots are emptied, giving a run of nulls beside the single null weapon and
    // the absent character record.
    changed.m_EpisodeData[0]->m_LevelData[3].reset();
    changed.m_EpisodeData[0]->m_LevelData[4].reset();
    changed.m_WeaponData->m_Weapons.push_back(nullptr);
    changed.m_CharacterData.reset();
    seeds.emplace_back("save-null-slots", GameDataCodec::Write(changed));

    GameData empty;
    // Arrays of length zero, as distinct from the null entries of the seed before.
    empty.m_EpisodeData.clear();
    empty.m_WeaponData->m_Weapons.clear();
    seeds.emplace_back("save-empty-arrays", GameDataCodec::Write(empty));

    Bytes prims;  // every primitive as a raw member
    // The member count of 15 must match the names, the zero bytes and the type codes that follow,
    // and the values must come in the order of those codes.
    prims.Header().U8({4}).I32(1).Str("P").I32(15);
    for (const char* n : {"a", "b", "c", "d", "e", "f", "g", "h", "i", "j", "k", "l", "m", "n", "o"}) prims.Str(n);
    for (int i = 0; i < 15; ++i) prims.U8({0});
    prims.U8({1, 2, 3, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16});
    prims.U8({1, 7, 0xC3, 0xA9}).Str("1.5").U8({0, 0, 0, 0, 0, 0, 0xF8, 0x3F, 1, 0}).I32(-1);
    prims.U8({1, 0, 0, 0, 0, 0, 0, 0, 0xFF, 0, 0, 0x80, 0x3F, 1, 0, 0, 0, 0, 0, 0, 0, 2, 0, 0, 0, 0, 0, 0, 0, 3, 0});
    prims.I32(4).U8({5, 0, 0, 0, 0, 0, 0, 0, 11});
    seeds.emplace_back("generic-primitives", prims.b);

    Bytes objects;  // Object members: typed primitive, shared string, single arrays, nulls
    objects.Header().U8({4}).I32(1).Str("Box").I32(4).Str("n").Str("s").Str("t").Str("arr").U8({2, 2, 2, 2});
    // The string gets id 2 where it first appears; the next member, and later the string array,
    // refer back to that id.
    objects.U8({8, 8}).I32(7).U8({6}).I32(2).Str("hi").U8({9}).I32(2).U8({9}).I32(3);
    // The length of 6 counts slots, not records: a typed value, a reference, a run of two nulls,
    // one null and a reference.
    objects.U8({16}).I32(3).I32(6).U8({8, 8}).I32(1).U8({9}).I32(4).U8({13, 2}).U8({10}).U8({9}).I32(5);
    objects.U8({17}).I32(4).I32(2).U8({9}).I32(2).U8({10});
    objects.U8({15}).I32(5).I32(2).U8({8}).I32(1).I32(2).U8({11});
    seeds.emplace_back("generic-object-arrays", objects.b);

    Bytes classes;  // ClassWithMembersAndTypes, ClassWithMembers, ClassWithId, a rectangular array
    classes.Header().U8({4}).I32(1).Str("H").I32(4).Str("a").Str("b").Str("c").Str("d").U8({2, 2, 2, 2});
    // These references point forward to ids 2 to 5, which are defined by the records below.
    classes.U8({9}).I32(2).U8({9}).I32(3).U8({9}).I32(4).U8({9}).I32(5);
    classes.U8({12}).I32(9).Str("Lib");
    classes.U8({5}).I32(2).Str("P").I32(1).Str("x").U8({0, 8}).I32(9).I32(10);
    classes.U8({3}).I32(3).Str("P").I32(1).Str("x").I32(9).I32(11);
    // Object 4 borrows its member name and type from object 2, so it carries just its value, 12,
    // and has to come after that object.
    classes.U8({1}).I32(4).I32(2).I32(12);
    // Two dimensions of length 2 each, hence the four values at the end.
    classes.U8({7}).I32(5).U8({2}).I32(2).I32(2).I32(2).U8({0, 8}).I32(1).I32(2).I32(3).I32(4);
    classes.U8({11});
    seeds.emplace_back("generic-class-records", classes.b);
    return seeds;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: nrbf_seeds FOLDER\n");
        return 2;
    }
    // Stops at the first file that fails, leaving those already written in place.
    for (const auto& [name, bytes] : Seeds()) {
        if (!Save(argv[1], name, bytes)) {
            std::fprintf(stderr, "cannot write %s/%s\n", argv[1], name.c_str());
            return 1;
        }
    }
    return 0;
}
