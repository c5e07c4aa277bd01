#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "engine/ui/Text.h"
#include "save/DataManager.h"
#include "save/GameDataCodec.h"
#include "save/SaveComponents.h"
#include "save/SaveLoadData.h"
#include "tests/support/TestWorld.h"

namespace fs = std::filesystem;

namespace {

const char* kScene = R"({"objects": [{"name": "DataManager", "components": [{"type": "DataManager"}]}]})";

// One launch of the game on a shared data folder: a fresh engine whose first scene holds a DataManager.
struct Launch {
    TestWorld world;
    explicit Launch(const fs::path& data)
    {
        world.engine.dataFolder = data.string();
        SaveComponents::Register(world.engine.registry);
        EXPECT_TRUE(world.Load("Start", kScene)) << world.lastError;
    }
    DataManager& manager() { return *DataManager::Instance(world.engine); }
    std::string file() const { return SaveLoadData::FilePath(world.engine); }
};

struct SaveFixture : ::testing::Test {
    TestWorld scratch;  // owns the shared data folder
    fs::path data = scratch.folder / "shared";
    SaveFixture() { fs::create_directories(data); }

    std::vector<uint8_t> FileBytes(const fs::path& path)
    {
        std::ifstream in(path, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }
    std::vector<fs::path> AsideFiles()
    {
        std::vector<fs::path> found;
        for (const auto& entry : fs::directory_iterator(data)) {
            if (entry.path().filename().string().rfind("Quillmoss.Data.damaged-", 0) == 0)
                found.push_back(entry.path());
        }
        return found;
    }
};

}  // namespace

TEST_F(SaveFixture, FirstLaunchWritesTheDefaultAndTheNextLoadsIt)
{
    GameData written;
    {
        Launch first(data);
        EXPECT_TRUE(first.world.log->Contains("Default"));
        ASSERT_TRUE(first.manager().Data.has_value());
        written = *first.manager().Data;
        EXPECT_EQ(written, GameData());
        EXPECT_TRUE(fs::exists(data / "Quillmoss.Data"));
    }
    Launch second(data);
    EXPECT_TRUE(second.world.log->Contains("Load From file"));
    EXPECT_FALSE(second.world.log->Contains("Default"));
    EXPECT_EQ(*second.manager().Data, written);
}

TEST_F(SaveFixture, CoinsAreAddedShownSavedAndReadBack)
{
    {
        Launch launch(data);
        auto& label = launch.world.engine.CreateGameObject("Coins").AddComponent<engine::Text>();
        launch.manager().SetCoins(25, &label);
        EXPECT_EQ(launch.manager().GetCoins(), 25);
        EXPECT_EQ(label.text, "X25");
        launch.manager().SetCoins(-30, nullptr);  // no label: only the balance and the file change
        EXPECT_EQ(launch.manager().GetCoins(), -5);
        EXPECT_EQ(label.text, "X25");
    }
    Launch again(data);
    EXPECT_EQ(again.manager().GetCoins(), -5);
}

TEST_F(SaveFixture, UnlockingNextLevelStaysInMemoryUntilSavedAndStopsAtTheLast)
{
    {
        Launch launch(data);
        DataManager& manager = launch.manager();
        manager.UnlockNextLevel();
        EXPECT_TRUE(manager.LevelIsUnlock(0, 1));
        manager.Load();
        EXPECT_FALSE(manager.LevelIsUnlock(0, 1));  // the file still has it locked

        manager.Data->CurrentLevel = 9;
        const GameData before = *manager.Data;
        manager.UnlockNextLevel();
        EXPECT_EQ(*manager.Data, before);
        EXPECT_EQ(launch.world.log->lines.back().level, engine::LogLevel::Warning);

        manager.UnlockAllLevels(0);
    }
    // One launch at a time: the manager's Instance is class-wide.
    Launch reread(data);
    for (int level = 0; level < 10; ++level)
        EXPECT_TRUE(reread.manager().LevelIsUnlock(0, level)) << level;
    EXPECT_EQ(reread.manager().CurrentLevelScene(), "Level10");
}

TEST_F(SaveFixture, UnlockAllWeaponsUnlocksEveryEntryAndSaves)
{
    {
        Launch launch(data);
        launch.manager().UnlockAllWeapons();
    }
    Launch reread(data);
    for (const auto& category : reread.manager().Data->m_WeaponData->m_Weapons)
        for (const auto& weapon : category->Weapon)
            EXPECT_TRUE(weapon->unlock);
}

TEST_F(SaveFixture, ALaterDataManagerRemovesItselfAndTheFirstKeepsServing)
{
    Launch launch(data);
    DataManager* first = &launch.manager();
    ASSERT_TRUE(launch.world.Load("Next", kScene));  // single load: the first survives in the persistent scene
    launch.world.Frames(1);
    EXPECT_EQ(DataManager::Instance(launch.world.engine), first);
    std::vector<DataManager*> all;
    launch.world.engine.FindObjectsOfType(all, true);
    EXPECT_EQ(all.size(), 1u);
}

TEST_F(SaveFixture, ALoadWithNoFileLeavesNoRecordAndLaterOperationsDoNothing)
{
    Launch launch(data);
    fs::remove(launch.file());
    launch.world.log->Clear();
    DataManager& manager = launch.manager();
    manager.Load();
    EXPECT_FALSE(manager.Data.has_value());
    EXPECT_TRUE(launch.world.log->Contains("No File Found"));
    EXPECT_EQ(manager.GetCoins(), 0);
    EXPECT_FALSE(manager.LevelIsUnlock(0, 0));
    manager.SetCoins(5, nullptr);
    manager.UnlockAllLevels(0);
    manager.Save();
    EXPECT_FALSE(fs::exists(launch.file()));
    for (const auto& line : launch.world.log->lines)
        EXPECT_EQ(line.level, engine::LogLevel::Error);
}

TEST_F(SaveFixture, ADamagedFileIsMovedAsideAndADefaultRecordStarts)
{
    const std::vector<uint8_t> garbage = {0x00, 0x01, 0x00, 0x00, 0x00, 0xFF, 0x42};
    std::ofstream(data / "Quillmoss.Data", std::ios::binary).write(reinterpret_cast<const char*>(garbage.data()),
                                                                  static_cast<std::streamsize>(garbage.size()));
    Launch launch(data);
    int errors = 0;
    for (const auto& line : launch.world.log->lines)
        errors += line.level == engine::LogLevel::Error ? 1 : 0;
    EXPECT_EQ(errors, 1);
    EXPECT_NE(launch.world.log->lines.front().text.find(launch.file()), std::string::npos);
    EXPECT_TRUE(launch.world.log->Contains("Default"));
    EXPECT_EQ(*launch.manager().Data, GameData());
    const auto aside = AsideFiles();
    ASSERT_EQ(aside.size(), 1u);
    EXPECT_EQ(FileBytes(aside.front()), garbage);
    EXPECT_TRUE(fs::exists(data / "Quillmoss.Data"));  // a fresh default was written
}

TEST_F(SaveFixture, AnInterruptedWriteLeavesTheOldFileIntact)
{
    Launch launch(data);
    launch.manager().SetCoins(7, nullptr);
    const auto before = FileBytes(launch.file());
    GameData changed = *launch.manager().Data;
    changed.m_PlayerData->PlayerCoins = 1000;
    EXPECT_FALSE(SaveLoadData::SaveData(launch.world.engine, changed, [] { return ENOSPC; }));
    EXPECT_EQ(FileBytes(launch.file()), before);
    EXPECT_EQ(launch.world.log->lines.back().level, engine::LogLevel::Error);
    launch.manager().Load();
    EXPECT_EQ(launch.manager().GetCoins(), 7);
}

TEST_F(SaveFixture, IndexesOutsideTheTableAreReportedNotFollowed)
{
    Launch launch(data);
    launch.world.log->Clear();
    DataManager& manager = launch.manager();
    EXPECT_FALSE(manager.LevelIsUnlock(1, 0));
    EXPECT_FALSE(manager.LevelIsUnlock(0, 10));
    EXPECT_FALSE(manager.LevelIsUnlock(0, -1));
    manager.UnlockAllLevels(3);
    manager.Data->CurrentEpisode = 4;
    EXPECT_EQ(manager.CurrentLevelScene(), "");
    EXPECT_EQ(launch.world.log->lines.size(), 5u);
}

TEST_F(SaveFixture, AStreamWithAnotherRootYieldsNoRecordSilently)
{
    Launch launch(data);
    // A well-formed stream whose root is a PlayerData.
    std::vector<uint8_t> bytes = GameDataCodec::Write(GameData());
    const std::string target = "GameData";
    const std::string other = "OtherDt1";  // same length keeps every count valid
    for (std::size_t i = 0; i + target.size() <= bytes.size(); ++i) {
        if (std::equal(target.begin(), target.end(), bytes.begin() + static_cast<std::ptrdiff_t>(i))) {
            std::copy(other.begin(), other.end(), bytes.begin() + static_cast<std::ptrdiff_t>(i));
            break;
        }
    }
    std::ofstream(launch.file(), std::ios::binary | std::ios::trunc)
        .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    launch.world.log->Clear();
    launch.manager().Load();
    EXPECT_FALSE(launch.manager().Data.has_value());
    EXPECT_TRUE(launch.world.log->lines.empty());
    EXPECT_TRUE(AsideFiles().empty());
}
