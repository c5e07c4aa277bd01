/*
 * Converts the save record to and from an NRBF stream by way of a tree of NrbfValue objects.
 * Writing runs ToValue from the root downwards and pairs each object with a class description from
 * Classes. Reading parses the bytes under limits, checks the root and the class names, and then
 * has Decoder rebuild the record member by member. Faults inside Decoder travel as DecodeFault and
 * become the status and error of the result. Class and member names appear on both sides and must
 * stay in agreement.
 */
#include "save/GameDataCodec.h"

#include <array>
#include <memory>
#include <new>
#include <string_view>
#include <utility>

#include "engine/serial/NrbfReader.h"
#include "engine/serial/NrbfWriter.h"

using engine::NrbfArray;
using engine::NrbfBinaryType;
using engine::NrbfClass;
using engine::NrbfMemberType;
using engine::NrbfObject;
using engine::NrbfPrimitive;
using engine::NrbfPrimitiveType;
using engine::NrbfValue;

namespace {

// The class records of the eight record classes, as the file describes them.
struct RecordClasses {
    std::shared_ptr<const NrbfClass> gameData, playerData, characterData, weaponData, weaponCategoriesData,
        weaponSelectionData, episodeData, levelData;
};

NrbfMemberType Int32Type() { return NrbfMemberType::Primitive(NrbfPrimitiveType::Int32); }
NrbfMemberType BooleanType() { return NrbfMemberType::Primitive(NrbfPrimitiveType::Boolean); }
// Arrays of records are declared through this too, with "[]" at the end of the name.
NrbfMemberType ClassType(std::string name) { return NrbfMemberType::Class(std::move(name), GameDataCodec::kLibraryName); }

// Names and types are stored as parallel lists in the order given; the values of an object must
// follow that same order.
std::shared_ptr<const NrbfClass> MakeClass(std::string name, std::vector<std::pair<std::string, NrbfMemberType>> members) {
    NrbfClass cls;
    cls.name = std::move(name);
    cls.libraryName = GameDataCodec::kLibraryName;
    for (auto& [memberName, type] : members) {
        cls.memberNames.push_back(std::move(memberName));
        cls.memberTypes.push_back(std::move(type));
    }
    return std::make_shared<const NrbfClass>(std::move(cls));
}

// Built once; never changed after.
const RecordClasses& Classes() {
    // The entries fill RecordClasses by position, so a new class must take the same place here as
    // in the struct.
    static const RecordClasses classes{
        MakeClass("GameData", {{"m_PlayerData", ClassType("PlayerData")},
                               {"m_CharacterData", ClassType("CharacterData")},
                               {"m_WeaponData", ClassType("WeaponData")},
                               {"CurrentEpisode", Int32Type()},
                               {"CurrentLevel", Int32Type()},
                               {"m_EpisodeData", ClassType("EpisodeData[]")}}),
        MakeClass("PlayerData", {{"PlayerCoins", Int32Type()}}),
        MakeClass("CharacterData", {{"CurrentCharacter", Int32Type()}}),
        MakeClass("WeaponData", {{"CurrentLightWeapon", Int32Type()},
                                 {"CurrentHeavyWeapon", Int32Type()},
                                 {"CurrentRangedWeapon", Int32Type()},
                                 {"m_Weapons", ClassType("WeaponCategoriesData[]")}}),
        MakeClass("WeaponCategoriesData", {{"Weapon", ClassType("WeaponSelectionData[]")}}),
        MakeClass("WeaponSelectionData", {{"Name", NrbfMemberType::String()}, {"unlock", BooleanType()}}),
        MakeClass("EpisodeData", {{"EpisodeTotalLevel", Int32Type()},
                                  {"Unlock", BooleanType()},
                                  {"m_LevelData", ClassType("LevelData[]")}}),
        MakeClass("LevelData", {{"LevelSceneName", NrbfMemberType::String()}, {"Unlock", BooleanType()}}),
    };
    return classes;
}

// Record -> value model.

NrbfValue Object(const std::shared_ptr<const NrbfClass>& cls, std::vector<NrbfValue> values) {
    auto object = std::make_shared<NrbfObject>();
    object->cls = cls;
    // Values are matched to members by position alone, with no names involved; swapping two in a
    // ToValue function would write them under each other's names.
    object->values = std::move(values);
    return NrbfValue(std::move(object));
}

NrbfValue Int(int32_t v) { return NrbfValue(NrbfPrimitive::Int32(v)); }
NrbfValue Flag(bool v) { return NrbfValue(NrbfPrimitive::Boolean(v)); }

template <class T, class ToValue>
NrbfValue Nullable(const std::unique_ptr<T>& record, ToValue toValue) {
    // An absent record becomes the null value, which Decoder::Nested and Slots turn back into an
    // empty pointer.
    return record ? toValue(*record) : NrbfValue();
}

template <class T, class ToValue>
NrbfValue ArrayOf(const char* elementClass, const std::vector<std::unique_ptr<T>>& slots, ToValue toValue) {
    auto array = std::make_shared<NrbfArray>();
    array->elementType = ClassType(elementClass);
    array->lengths = {static_cast<int32_t>(slots.size())};
    array->elements.reserve(slots.size());
    // Empty slots are written as nulls and not dropped, so later indexes survive: slots A, empty,
    // C give length 3 with a null in the middle.
    for (const auto& slot : slots) array->elements.push_back(Nullable(slot, toValue));
    return NrbfValue(std::move(array));
}

NrbfValue ToValue(const LevelData& r) {
    return Object(Classes().levelData, {NrbfValue::Text(r.LevelSceneName), Flag(r.Unlock)});
}

NrbfValue ToValue(const EpisodeData& r) {
    // The lambda picks one ToValue overload; the bare name of an overloaded function could not be
    // deduced as a template argument.
    return Object(Classes().episodeData, {Int(r.EpisodeTotalLevel), Flag(r.Unlock),
                                          ArrayOf("LevelData", r.m_LevelData, [](const LevelData& l) { return ToValue(l); })});
}

NrbfValue ToValue(const WeaponSelectionData& r) {
    return Object(Classes().weaponSelectionData, {NrbfValue::Text(r.Name), Flag(r.unlock)});
}

NrbfValue ToValue(const WeaponCategoriesData& r) {
    return Object(Classes().weaponCategoriesData,
                  {ArrayOf("WeaponSelectionData", r.Weapon, [](const WeaponSelectionData& w) { return ToValue(w); })});
}

NrbfValue ToValue(const WeaponData& r) {
    return Object(Classes().weaponData,
                  {Int(r.CurrentLightWeapon), Int(r.CurrentHeavyWeapon), Int(r.CurrentRangedWeapon),
                   ArrayOf("WeaponCategoriesData", r.m_Weapons, [](const WeaponCategoriesData& c) { return ToValue(c); })});
}

NrbfValue ToValue(const GameData& r) {
    // The order is that of the "GameData" entry in Classes: three nested records, two integers,
    // then the episodes.
    return Object(Classes().gameData,
                  {Nullable(r.m_PlayerData, [](const PlayerData& p) { return Object(Classes().playerData, {Int(p.PlayerCoins)}); }),
                   Nullable(r.m_CharacterData,
                            [](const CharacterData& c) { return Object(Classes().characterData, {Int(c.CurrentCharacter)}); }),
                   Nullable(r.m_WeaponData, [](const WeaponData& w) { return ToValue(w); }),
                   Int(r.CurrentEpisode), Int(r.CurrentLevel),
                   ArrayOf("EpisodeData", r.m_EpisodeData, [](const EpisodeData& e) { return ToValue(e); })});
}

// Value model -> record.

constexpr std::array<std::string_view, 8> kRecordClassNames = {
    "GameData", "PlayerData", "CharacterData", "WeaponData", "WeaponCategoriesData", "WeaponSelectionData",
    "EpisodeData", "LevelData"};

// A record class, or an array (of arrays...) of one.
bool IsRecordClassName(std::string_view name) {
    while (name.ends_with("[]")) name.remove_suffix(2);
    // By now the array suffixes are gone: "LevelData[][]" has been cut down to "LevelData" and
    // matches.
    for (std::string_view known : kRecordClassNames) {
        if (name == known) return true;
    }
    return false;
}

// Thrown inside the decoder only; Read turns it into its result.
struct DecodeFault {
    // Damaged means the stream uses record classes but does not fit the record; WrongRoot means it
    // describes something else.
    GameDataCodec::Status status;
    std::string message;
};

[[noreturn]] void Damaged(std::string message) { throw DecodeFault{GameDataCodec::Status::Damaged, std::move(message)}; }
// Carries no message, so the result's error text is empty in this case.
[[noreturn]] void WrongRoot() { throw DecodeFault{GameDataCodec::Status::WrongRoot, {}}; }

// Looks at each class the stream describes and at the class types its members declare, whether or
// not the root leads to them. Primitive and string members pass here; Member checks their types
// later.
bool NamesOnlyRecordClasses(const std::vector<std::shared_ptr<const NrbfClass>>& classes) {
    for (const auto& cls : classes) {
        if (!IsRecordClassName(cls->name)) return false;
        for (const NrbfMemberType& type : cls->memberTypes) {
            const bool namesClass = type.binaryType == NrbfBinaryType::Class || type.binaryType == NrbfBinaryType::SystemClass;
            if (namesClass && !IsRecordClassName(type.className)) return false;
        }
    }
    return true;
}

// Rebuilds the record from the root down, with one instance per read because the text budget is
// used up along the way. Nested handles single records and Slots handles arrays; both leave the
// type check to Member and the class check to ObjectOfClass.
class Decoder {
public:
    // A 1000-byte input allows 6096 bytes of text. Tying the budget to the input size keeps a
    // small file that refers to one long string many times from growing into a huge record.
    explicit Decoder(size_t inputSize) : textBudget_(2 * inputSize + 4096) {}

    GameData ToGameData(const NrbfObject& o) {
        // Starts with the new-game defaults, but each member is assigned below, so a null in the
        // file stays null and does not fall back to a default.
        GameData r;
        r.m_PlayerData = Nested<PlayerData>(o, "m_PlayerData", "PlayerData", [](const NrbfObject& p) {
            return PlayerData(Int(p, "PlayerCoins"));
        });
        r.m_CharacterData = Nested<CharacterData>(o, "m_CharacterData", "CharacterData", [](const NrbfObject& c) {
            return CharacterData(Int(c, "CurrentCharacter"));
        });
        r.m_WeaponData = Nested<WeaponData>(o, "m_WeaponData", "WeaponData", [this](const NrbfObject& w) { return ToWeaponData(w); });
        r.CurrentEpisode = Int(o, "CurrentEpisode");
        r.CurrentLevel = Int(o, "CurrentLevel");
        r.m_EpisodeData = Slots<EpisodeData>(o, "m_EpisodeData", "EpisodeData", [this](const NrbfObject& e) { return ToEpisode(e); });
        return r;
    }

private:
    size_t textBudget_;  // bytes of text still allowed: a string shared by many members is copied each time

    WeaponData ToWeaponData(const NrbfObject& o) {
        WeaponData r;
        r.CurrentLightWeapon = Int(o, "CurrentLightWeapon");
        r.CurrentHeavyWeapon = Int(o, "CurrentHeavyWeapon");
        r.CurrentRangedWeapon = Int(o, "CurrentRangedWeapon");
        // Replaces the default weapon slots entirely; they are not merged with what the file
        // holds.
        r.m_Weapons = Slots<WeaponCategoriesData>(o, "m_Weapons", "WeaponCategoriesData", [this](const NrbfObject& c) {
            WeaponCategoriesData category(0);
            category.Weapon = Slots<WeaponSelectionData>(c, "Weapon", "WeaponSelectionData", [this](const NrbfObject& w) {
                WeaponSelectionData entry(Flag(w, "unlock"));
                entry.Name = Text(w, "Name");
                return entry;
            });
            return category;
        });
        return r;
    }

    EpisodeData ToEpisode(const NrbfObject& o) {
        // Built empty: the level count in a file is not trusted to size anything.
        EpisodeData r(0, Flag(o, "Unlock"));
        // Kept only as a number, so it may differ from the count of slots, which comes from the
        // array itself.
        r.EpisodeTotalLevel = Int(o, "EpisodeTotalLevel");
        r.m_LevelData = Slots<LevelData>(o, "m_LevelData", "LevelData", [this](const NrbfObject& l) {
            return LevelData(Text(l, "LevelSceneName"), Flag(l, "Unlock"));
        });
        return r;
    }

    // The member `name` of `o`, which must be declared as `type` (of `primitive`, or of class `cls`).
    static const NrbfValue& Member(const NrbfObject& o, std::string_view name, NrbfBinaryType type,
                                   NrbfPrimitiveType primitive = NrbfPrimitiveType::Int32, std::string_view cls = {},
                                   std::string_view suffix = {}) {
        // Looked up by name, so the members of a file's class may come in another order than the
        // one Write uses.
        const int i = o.cls->IndexOf(name);
        if (i < 0) Damaged(o.cls->name + " has no member " + std::string(name));
        const NrbfMemberType& declared = o.cls->memberTypes[static_cast<size_t>(i)];
        bool fits = declared.binaryType == type;
        if (fits && type == NrbfBinaryType::Primitive) fits = declared.primitiveType == primitive;
        if (fits && type == NrbfBinaryType::Class) {
            const std::string_view declaredName = declared.className;
            // Compares with cls plus suffix without building a string. For "LevelData" and "[]"
            // the length must be 11, so "LevelData[][]" fails at 13 although it starts and ends
            // correctly.
            fits = declaredName.size() == cls.size() + suffix.size() && declaredName.starts_with(cls) &&
                   declaredName.ends_with(suffix);
        }
        if (!fits) Damaged(o.cls->name + "." + std::string(name) + " is not of the type a save record has");
        return o.values[static_cast<size_t>(i)];
    }

    static int32_t Int(const NrbfObject& o, std::string_view name) {
        // Member has already rejected any other declared type, which is why the primitive is used
        // without a null test.
        return static_cast<int32_t>(Member(o, name, NrbfBinaryType::Primitive, NrbfPrimitiveType::Int32).AsPrimitive()->integer);
    }

    static bool Flag(const NrbfObject& o, std::string_view name) {
        return Member(o, name, NrbfBinaryType::Primitive, NrbfPrimitiveType::Boolean).AsPrimitive()->boolean;
    }

    std::string Text(const NrbfObject& o, std::string_view name) {
        const std::string* s = Member(o, name, NrbfBinaryType::String).AsString();
        // A null string reads as an empty one, so writing the record again stores an empty text in
        // its place.
        if (!s) return {};
        // Tested before the subtraction, because the unsigned budget would otherwise wrap to a
        // huge value.
        if (s->size() > textBudget_) Damaged("texts shared by more members than the file can justify");
        textBudget_ -= s->size();
        return *s;
    }

    // Names a member for messages; made into text only on failure.
    struct Where {
        // Only a reference and a view are held, so a Where must not outlive the object and name it
        // was made from.
        const NrbfObject& o;
        std::string_view member;
        std::string Text() const { return o.cls->name + "." + std::string(member); }
    };

    // Callers deal with null first; a null arriving here would be reported as damage.
    static const NrbfObject* ObjectOfClass(const NrbfValue& value, std::string_view cls, const Where& where) {
        const NrbfObject* o = value.AsObject();
        if (!o) Damaged(where.Text() + " holds something other than a " + std::string(cls));
        if (o->cls->name != cls) {
            // A class from outside the record set means the stream is no save at all, while a
            // record class in the wrong place means a damaged one.
            if (!IsRecordClassName(o->cls->name)) WrongRoot();
            Damaged(where.Text() + " holds a " + o->cls->name + " where a " + std::string(cls) + " belongs");
        }
        return o;
    }

    template <class T, class Convert>
    std::unique_ptr<T> Nested(const NrbfObject& o, std::string_view name, std::string_view cls, Convert convert) {
        const NrbfValue& value = Member(o, name, NrbfBinaryType::Class, NrbfPrimitiveType::Int32, cls);
        if (value.IsNull()) return nullptr;
        // The conversion runs only after the class is confirmed, so the converters can go straight
        // to reading members.
        return std::make_unique<T>(convert(*ObjectOfClass(value, cls, Where{o, name})));
    }

    template <class T, class Convert>
    std::vector<std::unique_ptr<T>> Slots(const NrbfObject& o, std::string_view name, std::string_view cls, Convert convert) {
        const Where where{o, name};
        const NrbfValue& value = Member(o, name, NrbfBinaryType::Class, NrbfPrimitiveType::Int32, cls, "[]");
        std::vector<std::unique_ptr<T>> slots;
        // A null array becomes an empty vector and is written back as an array of length 0.
        if (value.IsNull()) return slots;
        const NrbfArray* array = value.AsArray();
        if (!array) Damaged(where.Text() + " is not an array");
        // The member's declared type was checked by Member; this checks the element type that the
        // array itself carries, which is stored separately.
        if (array->elementType.binaryType != NrbfBinaryType::Class || array->elementType.className != cls) {
            if (!IsRecordClassName(array->elementType.className)) WrongRoot();
            Damaged(where.Text() + " is not an array of " + std::string(cls));
        }
        // Elements are taken as one flat list, so an array with several dimensions would lose its
        // shape.
        if (array->lengths.size() != 1) Damaged(where.Text() + " is not a single-dimension array");
        // Sized by the elements actually read, not by a length stated in the file.
        slots.reserve(array->elements.size());
        for (const NrbfValue& element : array->elements) {
            if (element.IsNull()) {
                // The empty slot keeps its place so that episode and level indexes still point at
                // the same entries.
                slots.push_back(nullptr);
            } else {
                slots.push_back(std::make_unique<T>(convert(*ObjectOfClass(element, cls, where))));
            }
        }
        return slots;
    }
};

}  // namespace

std::vector<uint8_t> GameDataCodec::Write(const GameData& data) {
    const NrbfValue root = ToValue(data);
    // The model above always fits its classes, so the writer has nothing to refuse.
    return engine::NrbfWriter::Write(*root.AsObject()).bytes;
}

GameDataCodec::ReadResult GameDataCodec::Read(std::span<const uint8_t> bytes) {
    engine::NrbfReader::Limits limits;
    limits.maxDepth = 16;               // the record tree is 4 deep
    limits.maxValues = 1u << 18;        // far above any save, far below what memory allows
    limits.allowSharedObjects = false;  // every record owns what is below it
    limits.allowTrailingBytes = true;   // the loader reads one stream and stops at its end record
    // Parsing completes before any record is built, so Decoder works on a finished tree.
    engine::NrbfReader::Result stream = engine::NrbfReader::Read(bytes, limits);

    ReadResult result;
    // Copied before the status is looked at, so it is reported for failed reads as well.
    result.trailingBytes = stream.trailingBytes;
    if (!stream.ok()) {
        result.status = Status::Damaged;
        result.error = std::move(stream.error);
        return result;
    }
    const NrbfObject* root = stream.root.AsObject();
    // The class names are checked even when the root is right: one foreign class anywhere in the
    // stream is enough to refuse it.
    if (!root || root->cls->name != "GameData" || !NamesOnlyRecordClasses(stream.classes)) {
        result.status = Status::WrongRoot;
        return result;
    }
    try {
        // The data is assigned only once the whole record has been decoded; a fault halfway never
        // leaves a partial record in the result.
        result.data = Decoder(bytes.size()).ToGameData(*root);
        result.status = Status::Loaded;
    } catch (const DecodeFault& fault) {
        result.status = fault.status;
        result.error = fault.message;
    } catch (const std::bad_alloc&) {
        // Running out of memory while decoding is reported as damage, so the caller gets a status
        // and not an exception.
        result.status = Status::Damaged;
        result.error = "out of memory";
    }
    return result;
}
