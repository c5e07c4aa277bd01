#pragma once
// The one persistent owner of the save record: loads it (or writes a default one) when it wakes and
// offers the operations that change it. A DataManager in a later scene removes its own object.
//
// A save file that cannot be read (as opposed to one read and found damaged) is never written over
// during the run: the game goes on with a default record in memory. A save that keeps failing logs
// once per distinct error, and a failed save is not followed by the reload of SaveAndLoad, so the
// change stays in memory.

#include <optional>
#include <string>

#include "engine/core/Ref.h"
#include "engine/storage/AtomicFile.h"
#include "engine/scene/Component.h"
#include "save/GameData.h"

namespace engine {
class Engine;
class Text;
template <class T>
class TypeBuilder;
}  // namespace engine

class DataManager : public engine::Component {
public:
    std::optional<GameData> Data;  // the record held; none after a load that found no file
    engine::AtomicFile::FaultHook saveFault;  // test hook run before each save's rename (see AtomicFile)

    // The registered manager, or (none registered, or destroyed) the first one in the loaded scenes.
    static DataManager* Instance(engine::Engine& engine);

    void Initialized();
    void Save();
    void Load();
    void SaveAndLoad();
    int GetCoins();
    // Adds `coins` (any sign); a given label shows "X" and the new balance. Then saves and reloads.
    void SetCoins(int coins, engine::Text* label);
    bool LevelIsUnlock(int Episodeindex, int Levelindex);
    std::string CurrentLevelScene();
    // Unlocks the level after CurrentLevel in memory only; at the last level it warns and does nothing.
    void UnlockNextLevel();
    void UnlockAllLevels(int episode);
    void UnlockAllWeapons();

    void Awake() override;

    static void describe(engine::TypeBuilder<DataManager>& type);

private:
    // Writes the record unless the file is held back; logs a failure unless it is the last one again.
    bool WriteRecord(const GameData& data);
    // The record, or null after logging that there is none; `what` names the operation.
    GameData* Record(const char* what);
    // The episode at `episode`, or null when there is none (nothing is logged).
    static EpisodeData* Episode(GameData& data, int episode);
    // The level slot, or null after logging what is out of range.
    LevelData* Level(GameData& data, int episode, int level, const char* what);

    bool m_FileHeldBack = false;   // the file could not be read this run: neither written nor read again
    std::string m_LastSaveError;   // of the last failed save; empty after a save that worked

    static engine::Ref<DataManager> s_Instance;
};
