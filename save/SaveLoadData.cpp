/*
 * Saving encodes the whole record in memory and hands the bytes to an atomic file write; loading
 * checks for the file, reads all its bytes and decodes them. Both directions take their path from
 * FilePath, so they meet at one file. LoadData sorts failures by whether the bytes were obtained:
 * an absent or unreadable file gives no record, while bytes that do not decode are moved aside and
 * replaced by a default record.
 */
#include "save/SaveLoadData.h"

#include <filesystem>
#include <vector>

#include "engine/core/Engine.h"
#include "save/GameDataCodec.h"

bool SaveLoadData::SaveData(engine::Engine& engine, const GameData& data, const engine::AtomicFile::FaultHook& fault)
{
    std::string error;
    if (TrySave(engine, data, error, fault))
        return true;
    engine.debug.LogError("Could not save the game: " + error);
    return false;
}

bool SaveLoadData::TrySave(const engine::Engine& engine, const GameData& data, std::string& error,
                           const engine::AtomicFile::FaultHook& fault)
{
    // Encoding finishes before the file layer is called, so the write gets a complete stream.
    const std::vector<uint8_t> bytes = GameDataCodec::Write(data);
    return engine::AtomicFile::Write(FilePath(engine), bytes, error, fault);
}

std::optional<GameData> SaveLoadData::LoadData(engine::Engine& engine, LoadOutcome* outcome)
{
    // The outcome pointer is optional, so each exit reports through this null check.
    auto report = [&](LoadOutcome what) {
        if (outcome)
            *outcome = what;
    };
    const std::string path = FilePath(engine);
    if (!FileCheck(engine)) {
        engine.debug.LogError("No File Found");
        report(LoadOutcome::Missing);
        return std::nullopt;
    }
    std::vector<uint8_t> bytes;
    std::string error;
    if (!engine::AtomicFile::ReadAll(path, bytes, error)) {
        // The bytes may be fine; only the reading failed. Moving or replacing the file could lose them.
        engine.debug.LogError("The save file could not be read (" + error +
                              "); it was left as it is and this run will not write over it");
        report(LoadOutcome::Unreadable);
        return std::nullopt;
    }
    GameDataCodec::ReadResult read = GameDataCodec::Read(bytes);
    if (read.status == GameDataCodec::Status::Loaded) {
        // Extra bytes do not fail the load, because the record before them was decoded in full.
        if (read.trailingBytes > 0)
            engine.debug.LogWarning("The save file " + path + " has " + std::to_string(read.trailingBytes) +
                                    " bytes after the end of its record; they were ignored");
        report(LoadOutcome::Loaded);
        return std::move(read.data);
    }
    // Damaged, or a sound stream of something else: either way no record of ours can come from it,
    // and keeping it in place would fail every later load. Keep the bytes aside and start over.
    const std::string what = read.status == GameDataCodec::Status::WrongRoot
                                 ? "it holds a stream of another class, not a GameData"
                                 : "it is damaged: " + read.error;
    // A failed move changes only the log text: the outcome is still Damaged and the caller still
    // gets a default record.
    std::string movedTo;
    std::string moveError;
    const bool moved = engine::AtomicFile::MoveAside(path, movedTo, moveError);
    engine.debug.LogError("The save file " + path + " is not a save record (" + what + "); " +
                          (moved ? "it was moved to " + movedTo : "it could not be moved aside: " + moveError) +
                          " and a new record was started");
    report(LoadOutcome::Damaged);
    return GameData();
}

bool SaveLoadData::FileCheck(engine::Engine& engine)
{
    // The error code overload returns false on failure instead of throwing; a directory under this
    // name is also false.
    std::error_code ignored;
    return std::filesystem::is_regular_file(FilePath(engine), ignored);
}

std::string SaveLoadData::FilePath(const engine::Engine& engine)
{
    // kFileName begins with its own slash, so the folder is joined without adding one.
    return engine.dataFolder + kFileName;
}

void SaveLoadData::RemoveStaleTemporaries(engine::Engine& engine)
{
    // The save path identifies which temporaries to look for; a count of zero logs nothing.
    const int removed = engine::AtomicFile::RemoveStaleTemporaries(FilePath(engine));
    if (removed > 0)
        engine.debug.Log("Removed " + std::to_string(removed) + " temporary files left by interrupted saves");
}
