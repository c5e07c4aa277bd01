/*
 * Waking claims the single instance, then settles which record the run uses: the file's, or a
 * default one. Operations fetch the record through Record, which logs when there is none, and
 * reach levels through Episode and Level, which check the indexes. Changes go out through
 * WriteRecord, and SaveAndLoad then reads the file back into Data. Once m_FileHeldBack is set,
 * both writing and reloading stop and the record lives in memory only.
 */
#include "save/DataManager.h"

#include "engine/core/Engine.h"
#include "engine/registry/TypeBuilder.h"
#include "engine/ui/Text.h"
#include "save/SaveLoadData.h"

engine::Ref<DataManager> DataManager::s_Instance;

DataManager* DataManager::Instance(engine::Engine& engine)
{
    return engine.FindStored(s_Instance);
}

void DataManager::Initialized()
{
    // A second manager leaves before it touches the record or the file. The registered one passes
    // this test, so calling Initialized on it again reloads the record.
    if (s_Instance && s_Instance.get() != this) {
        engine().Destroy(gameObject());
        return;
    }
    s_Instance = this;
    engine().DontDestroyOnLoad(gameObject());
    SaveLoadData::RemoveStaleTemporaries(engine());
    if (SaveLoadData::FileCheck(engine())) {
        SaveLoadData::LoadOutcome outcome = SaveLoadData::LoadOutcome::Loaded;
        Data = SaveLoadData::LoadData(engine(), &outcome);
        if (outcome == SaveLoadData::LoadOutcome::Loaded) {
            engine().debug.Log("Load From file");
            return;
        }
        if (outcome == SaveLoadData::LoadOutcome::Unreadable) {
            // Its error line was logged; the player's progress may still be in it.
            m_FileHeldBack = true;
            Data = GameData();
            return;
        }
    }
    // Reached when there is no file, or when loading ended in an outcome other than Loaded or
    // Unreadable; the default record is then written at once.
    Data = GameData();
    WriteRecord(*Data);
    engine().debug.Log("Default");
}

void DataManager::Save()
{
    if (GameData* data = Record("Save"))
        WriteRecord(*data);
}

void DataManager::Load()
{
    if (m_FileHeldBack)
        return;  // the record in memory is this run's only copy
    // The result goes to a local first, so an unreadable file leaves Data as it was.
    SaveLoadData::LoadOutcome outcome = SaveLoadData::LoadOutcome::Loaded;
    std::optional<GameData> loaded = SaveLoadData::LoadData(engine(), &outcome);
    if (outcome == SaveLoadData::LoadOutcome::Unreadable) {
        m_FileHeldBack = true;
        return;
    }
    // The nested records are replaced here, so a LevelData or EpisodeData pointer taken before a
    // Load must not be used after it.
    Data = std::move(loaded);
}

void DataManager::SaveAndLoad()
{
    if (!Record("SaveAndLoad"))
        return;
    // Reading back after a failed save would replace the change with the older file.
    if (WriteRecord(*Data))
        Load();
}

int DataManager::GetCoins()
{
    GameData* data = Record("GetCoins");
    return data && data->m_PlayerData ? data->m_PlayerData->PlayerCoins : 0;
}

void DataManager::SetCoins(int coins, engine::Text* label)
{
    GameData* data = Record("SetCoins");
    if (!data)
        return;
    // The nested record may be null in a loaded file, so it is created with 0 coins before the
    // addition.
    if (!data->m_PlayerData)
        data->m_PlayerData = std::make_unique<PlayerData>(0);
    // Wraps like the signed 32-bit balance it is, instead of overflowing.
    const auto sum = static_cast<std::uint32_t>(data->m_PlayerData->PlayerCoins) + static_cast<std::uint32_t>(coins);
    // Going through unsigned also handles negative amounts: 5 plus -3 wraps past 2^32 and comes
    // out as 2.
    data->m_PlayerData->PlayerCoins = static_cast<int32_t>(sum);
    // Set before saving, so the label shows the new balance even when the save fails.
    if (label)
        label->text = "X" + std::to_string(data->m_PlayerData->PlayerCoins);
    SaveAndLoad();
}

// A missing record, episode or level answers false, after an error has been logged.
bool DataManager::LevelIsUnlock(int Episodeindex, int Levelindex)
{
    GameData* data = Record("LevelIsUnlock");
    LevelData* level = data ? Level(*data, Episodeindex, Levelindex, "LevelIsUnlock") : nullptr;
    return level && level->Unlock;
}

std::string DataManager::CurrentLevelScene()
{
    GameData* data = Record("CurrentLevelScene");
    LevelData* level = data ? Level(*data, data->CurrentEpisode, data->CurrentLevel, "CurrentLevelScene") : nullptr;
    return level ? level->LevelSceneName : std::string();
}

void DataManager::UnlockNextLevel()
{
    GameData* data = Record("UnlockNextLevel");
    if (!data)
        return;
    const int episode = data->CurrentEpisode;
    const int next = data->CurrentLevel + 1;
    const EpisodeData* current = Episode(*data, episode);
    // Tested ahead of Level so that finishing an episode gives a warning and not an error: with 10
    // levels and CurrentLevel 9, next is 10 and nothing is unlocked. A missing episode skips this
    // test and is reported by Level.
    if (current && next >= static_cast<int>(current->m_LevelData.size())) {
        engine().debug.LogWarning("UnlockNextLevel: level " + std::to_string(data->CurrentLevel) +
                                  " is the last of episode " + std::to_string(episode) + "; nothing to unlock");
        return;
    }
    if (LevelData* level = Level(*data, episode, next, "UnlockNextLevel"))
        level->Unlock = true;
}

void DataManager::UnlockAllLevels(int episode)
{
    GameData* data = Record("UnlockAllLevels");
    if (!data)
        return;
    EpisodeData* unlocked = Episode(*data, episode);
    // Episode is silent about a bad index, so the error is logged here.
    if (!unlocked) {
        engine().debug.LogError("UnlockAllLevels: there is no episode " + std::to_string(episode));
        return;
    }
    for (auto& level : unlocked->m_LevelData) {
        if (level)
            level->Unlock = true;
    }
    SaveAndLoad();
}

void DataManager::UnlockAllWeapons()
{
    GameData* data = Record("UnlockAllWeapons");
    if (!data)
        return;
    // Null weapon data, categories and entries are skipped; the record is saved either way.
    if (data->m_WeaponData) {
        for (auto& category : data->m_WeaponData->m_Weapons) {
            if (!category)
                continue;
            for (auto& weapon : category->Weapon) {
                if (weapon)
                    weapon->unlock = true;
            }
        }
    }
    SaveAndLoad();
}

void DataManager::Awake()
{
    Initialized();
}

bool DataManager::WriteRecord(const GameData& data)
{
    // Returning false also keeps SaveAndLoad from reloading.
    if (m_FileHeldBack)
        return false;
    std::string error;
    if (SaveLoadData::TrySave(engine(), data, error, saveFault)) {
        // Forgetting the error after a good save means the same failure is logged again if it
        // comes back later.
        m_LastSaveError.clear();
        return true;
    }
    if (error != m_LastSaveError)
        engine().debug.LogError("Could not save the game: " + error);
    m_LastSaveError = error;
    return false;
}

GameData* DataManager::Record(const char* what)
{
    if (Data)
        return &*Data;
    engine().debug.LogError(std::string("DataManager.") + what + ": there is no save record (the last load found none)");
    return nullptr;
}

EpisodeData* DataManager::Episode(GameData& data, int episode)
{
    // The signed comparison comes before the cast, since a negative index would turn into a huge
    // unsigned one.
    if (episode < 0 || episode >= static_cast<int>(data.m_EpisodeData.size()))
        return nullptr;
    return data.m_EpisodeData[static_cast<std::size_t>(episode)].get();
}

LevelData* DataManager::Level(GameData& data, int episode, int level, const char* what)
{
    // One message covers a missing episode, an index out of range and an empty slot.
    auto fail = [&] {
        engine().debug.LogError(std::string("DataManager.") + what + ": there is no level " + std::to_string(level) +
                                " in episode " + std::to_string(episode));
        return nullptr;
    };
    EpisodeData* e = Episode(data, episode);
    if (!e || level < 0 || level >= static_cast<int>(e->m_LevelData.size()))
        return fail();
    LevelData* slot = e->m_LevelData[static_cast<std::size_t>(level)].get();
    return slot ? slot : fail();
}

void DataManager::describe(engine::TypeBuilder<DataManager>& type)
{
    type.operation("Save", &DataManager::Save)
        .operation("Load", &DataManager::Load)
        .operation("SaveAndLoad", &DataManager::SaveAndLoad)
        .operation("UnlockNextLevel", &DataManager::UnlockNextLevel)
        .operation("UnlockAllLevels", &DataManager::UnlockAllLevels)
        .operation("UnlockAllWeapons", &DataManager::UnlockAllWeapons);
}
