#include "save/SaveLoadData.h"

#include <filesystem>
#include <vector>

#include "engine/core/Engine.h"
#include "save/GameDataCodec.h"

bool SaveLoadData::SaveData(engine::Engine& engine, const GameData& data, const engine::AtomicFile::FaultHook& fault)
{
    const std::vector<uint8_t> bytes = GameDataCodec::Write(data);
    std::string error;
    if (engine::AtomicFile::Write(FilePath(engine), bytes, error, fault))
        return true;
    engine.debug.LogError("Could not save the game: " + error);
    return false;
}

std::optional<GameData> SaveLoadData::LoadData(engine::Engine& engine, LoadOutcome* outcome)
{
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
    GameDataCodec::ReadResult read;
    if (engine::AtomicFile::ReadAll(path, bytes, error)) {
        read = GameDataCodec::Read(bytes);
        error = read.error;
    }
    if (read.status == GameDataCodec::Status::Loaded) {
        report(LoadOutcome::Loaded);
        return std::move(read.data);
    }
    if (read.status == GameDataCodec::Status::WrongRoot && error.empty()) {
        report(LoadOutcome::WrongRoot);
        return std::nullopt;
    }
    // Damaged or unreadable: keep the bytes for whoever wants to look, and start over.
    std::string movedTo;
    std::string moveError;
    const bool moved = engine::AtomicFile::MoveAside(path, movedTo, moveError);
    engine.debug.LogError("The save file " + path + " is damaged (" + error + "); " +
                          (moved ? "it was moved to " + movedTo : "it could not be moved aside: " + moveError) +
                          " and a new record was started");
    report(LoadOutcome::Damaged);
    return GameData();
}

bool SaveLoadData::FileCheck(engine::Engine& engine)
{
    std::error_code ignored;
    return std::filesystem::is_regular_file(FilePath(engine), ignored);
}

std::string SaveLoadData::FilePath(const engine::Engine& engine)
{
    return engine.dataFolder + kFileName;
}
