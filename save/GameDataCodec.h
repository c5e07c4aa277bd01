#pragma once
// Turns the save record into one MS-NRBF stream and back. Each record class is written as a class
// record under its own name (no namespace) in the library kLibraryName: integers and flags as
// Int32 and Boolean primitives, texts as string records, nested records as references, and the four
// arrays as single-dimension arrays of their element class.

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "save/GameData.h"

class GameDataCodec {
public:
    // The library every record class is filed under. Files carry it, so it never changes.
    static constexpr const char* kLibraryName = "Quillmoss.Save, Version=1.0.0.0, Culture=neutral, PublicKeyToken=null";

    enum class Status {
        Loaded,     // `data` holds the record
        WrongRoot,  // a well-formed stream, but its root is not a GameData or it names another class
        Damaged,    // not a well-formed stream, or a GameData whose members do not fit; `error` says why
    };

    struct ReadResult {
        Status status = Status::Damaged;
        std::optional<GameData> data;
        std::string error;
        size_t trailingBytes = 0;  // bytes after the stream's end record, which the reader stops at
    };

    // The whole stream for `data`, header to end record.
    static std::vector<uint8_t> Write(const GameData& data);

    // Reads one stream and stops at its end record (what follows is only counted). Accepts any
    // library name and any member order; members a record class does not have are ignored. A null
    // array reads as an empty one, a null text as "".
    static ReadResult Read(std::span<const uint8_t> bytes);
};
