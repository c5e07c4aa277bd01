#pragma once
// The file layer of the saved game: the whole GameData record as one stream in
// "<data folder>/Quillmoss.Data". Stateless.

#include <optional>
#include <string>

#include "engine/storage/AtomicFile.h"
#include "save/GameData.h"

namespace engine {
class Engine;
}

class SaveLoadData {
public:
    static constexpr const char* kFileName = "/Quillmoss.Data";  // appended to the data folder as is

    enum class LoadOutcome {
        Loaded,      // the record read back; bytes after the stream's end are ignored with one warning
        Missing,     // no file: "No File Found" was logged
        Unreadable,  // the file could not be read (EACCES, EIO...): one error line, the file left as it is, none
        Damaged,     // read, but not a save record (not a stream, or a stream of another class): one error
                     // line, the file moved aside, a default record returned
    };

    // Replaces the file with the record, atomically: a failed write leaves the old file as it was
    // and logs one error. `fault` is a test hook (see AtomicFile).
    static bool SaveData(engine::Engine& engine, const GameData& data, const engine::AtomicFile::FaultHook& fault = {});
    // SaveData without the log line: a failure is only described in `error`.
    static bool TrySave(const engine::Engine& engine, const GameData& data, std::string& error,
                        const engine::AtomicFile::FaultHook& fault = {});
    // The record in the file, or none (see LoadOutcome for what each case logs and returns).
    static std::optional<GameData> LoadData(engine::Engine& engine, LoadOutcome* outcome = nullptr);
    static bool FileCheck(engine::Engine& engine);
    static std::string FilePath(const engine::Engine& engine);
    // Removes what saves interrupted by a crash or a kill left behind (see AtomicFile); logs how many.
    static void RemoveStaleTemporaries(engine::Engine& engine);
};
