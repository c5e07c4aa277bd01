/*
 * Runs the save system end to end on real files: a Launch builds an engine whose scene holds a
 * DataManager, and the tests check the record in memory, the lines logged and the bytes on disk.
 * SaveFixture owns the folder that successive launches share, so what one launch saves the next
 * reads, as after a restart of the game. Files are planted before a Launch to test startup,
 * because the manager reads its file while the scene loads. A launch is closed in its own scope
 * before the next opens, since the manager's instance is class-wide.
 */
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>

#include "engine/ui/Text.h"
#include "save/DataManager.h"
#include "save/GameDataCodec.h"
#include "save/SaveComponents.h"
#include "save/SaveLoadData.h"
#include "tests/support/DeadPid.h"
#include "tests/support/TestWorld.h"

namespace fs = std::filesystem;

namespace {

// The component type is found by its string, so SaveComponents::Register has to run before this
// loads. Loading it twice in one engine gives the duplicate manager that one test needs.
const char* kScene = R"({"objects": [{"name": "DataManager", "components": [{"type": "DataManager"}]}]})";

// One launch of the game on a shared data folder: a fresh engine whose first scene holds a DataManager.
struct Launch {
    // Each launch has its own engine, so a saved value seen in a later launch must have come
    // through the data folder.
    TestWorld world;
    explicit Launch(const fs::path& data)
    {
        // Must be set before the scene loads, because the DataManager looks for its file during
        // that load.
        world.engine.dataFolder = data.string();
        SaveComponents::Register(world.engine.registry);
        // An ASSERT returns from the function and cannot stand in a constructor, so a failed load
        // is recorded here and the test goes on.
        EXPECT_TRUE(world.Load("Start", kScene)) << world.lastError;
    }
    // Dereferences the instance at once, so it may be called only while this engine holds a
    // DataManager.
    DataManager& manager() { return *DataManager::Instance(world.engine); }
    std::string file() const { return SaveLoadData::FilePath(world.engine); }
};

struct SaveFixture : ::testing::Test {
    TestWorld scratch;  // owns the shared data folder
    // Members are initialised in declaration order, so scratch has to stay above data, whose path
    // is built from it.
    fs::path data = scratch.folder / "shared";
    // Some tests plant files before the first launch, and an ofstream does not create a missing
    // folder.
    SaveFixture() { fs::create_directories(data); }

    // Reads raw bytes through stream buffer iterators, which skip no whitespace. A file that
    // cannot be opened gives an empty vector, the same as an empty file.
    std::vector<uint8_t> FileBytes(const fs::path& path)
    {
        std::ifstream in(path, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }
    // Replaces the whole content. The stream is a temporary, so it is flushed and closed at the
    // end of the statement and a launch that follows sees every byte handed over.
    void WriteFile(const fs::path& path, const std::vector<uint8_t>& bytes)
    {
        std::ofstream(path, std::ios::binary | std::ios::trunc)
            .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    }
    // Finds the damaged files that loading has moved aside, in no particular order. rfind with
    // position 0 can match only at the start of the name, so it is a prefix test.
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

// Lines whose text holds `part`.
int LinesWith(const engine::CapturingSink& log, const std::string& part)
{
    int count = 0;
    // A line counts once even if the text occurs in it twice.
    for (const auto& line : log.lines)
        count += line.text.find(part) != std::string::npos ? 1 : 0;
    return count;
}

int Lines(const engine::CapturingSink& log, engine::LogLevel level)
{
    int count = 0;
    for (const auto& line : log.lines)
        count += line.level == level ? 1 : 0;
    return count;
}

// A well-formed stream whose root class is not GameData: the default record with its root class renamed.
std::vector<uint8_t> StreamOfAnotherClass()
{
    std::vector<uint8_t> bytes = GameDataCodec::Write(GameData());
    const std::string target = "GameData";
    const std::string other = "OtherDt1";  // same length keeps every count valid
    // The first match is overwritten in place: eight characters replace eight, so the vector keeps
    // its size and no later byte moves.
    auto at = std::search(bytes.begin(), bytes.end(), target.begin(), target.end());
    EXPECT_NE(at, bytes.end());
    std::copy(other.begin(), other.end(), at);
    return bytes;
}

}  // namespace

// The log tells the two startup paths apart: "Default" when a record had to be made, "Load From
// file" when one was read. The record is copied out of the first launch because that launch is
// gone when the second is compared with it.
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

// SetCoins takes a change, not a new balance: 0 + 25 gives 25, then 25 - 30 gives -5, as nothing
// stops the balance at zero. No Save is called, so the -5 in the next launch shows that SetCoins
// writes the file itself.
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
        // The default record stands at level 0, so the next level is index 1.
        EXPECT_TRUE(manager.LevelIsUnlock(0, 1));
        // Load replaces the record in memory with the one on disk, which undoes an unlock that was
        // not saved.
        manager.Load();
        EXPECT_FALSE(manager.LevelIsUnlock(0, 1));  // the file still has it locked

        // Levels run from 0 to 9, so there is no next level to unlock from here. The call has to
        // leave the record equal and log a warning rather than an error.
        manager.Data->CurrentLevel = 9;
        const GameData before = *manager.Data;
        manager.UnlockNextLevel();
        EXPECT_EQ(*manager.Data, before);
        EXPECT_EQ(launch.world.log->lines.back().level, engine::LogLevel::Warning);

        // This call saves the whole record, so the CurrentLevel of 9 set above reaches the file as
        // well.
        manager.UnlockAllLevels(0);
    }
    // One launch at a time: the manager's Instance is class-wide.
    Launch reread(data);
    for (int level = 0; level < 10; ++level)
        EXPECT_TRUE(reread.manager().LevelIsUnlock(0, level)) << level;
    // Scene names count from 1 while the index counts from 0: index 9 gives Level10.
    EXPECT_EQ(reread.manager().CurrentLevelScene(), "Level10");
}

// The weapons are checked in a second launch, so the unlocks must have been written and not just
// set in memory.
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
    // The frame lets the later manager's removal take effect before the managers are counted.
    launch.world.Frames(1);
    EXPECT_EQ(DataManager::Instance(launch.world.engine), first);
    std::vector<DataManager*> all;
    launch.world.engine.FindObjectsOfType(all, true);
    EXPECT_EQ(all.size(), 1u);
}

// Load on a missing file empties the record, unlike startup, which creates a default one. With no
// record the getters answer 0 and false, and the operations that would save must not bring a file
// into being.
TEST_F(SaveFixture, ALoadWithNoFileLeavesNoRecordAndLaterOperationsDoNothing)
{
    Launch launch(data);
    fs::remove(launch.file());
    // Drops the startup lines, so the loop at the end judges only what the calls below log.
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
    // Planted before the launch, so it is the startup load that meets the damaged bytes.
    std::ofstream(data / "Quillmoss.Data", std::ios::binary).write(reinterpret_cast<const char*>(garbage.data()),
                                                                  static_cast<std::streamsize>(garbage.size()));
    Launch launch(data);
    int errors = 0;
    for (const auto& line : launch.world.log->lines)
        errors += line.level == engine::LogLevel::Error ? 1 : 0;
    EXPECT_EQ(errors, 1);
    // The error comes before the line about the default record and names the full path.
    EXPECT_NE(launch.world.log->lines.front().text.find(launch.file()), std::string::npos);
    EXPECT_TRUE(launch.world.log->Contains("Default"));
    EXPECT_EQ(*launch.manager().Data, GameData());
    const auto aside = AsideFiles();
    ASSERT_EQ(aside.size(), 1u);
    // The damaged file is kept byte for byte, so nothing of the player's progress is lost by the
    // move.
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
    // The third argument stands in for the disk: the errno value it returns makes the write fail,
    // here as if the disk were full.
    EXPECT_FALSE(SaveLoadData::SaveData(launch.world.engine, changed, [] { return ENOSPC; }));
    EXPECT_EQ(FileBytes(launch.file()), before);
    EXPECT_EQ(launch.world.log->lines.back().level, engine::LogLevel::Error);
    // Reading the file again must give the 7 saved earlier, not the 1000 of the failed save.
    launch.manager().Load();
    EXPECT_EQ(launch.manager().GetCoins(), 7);
}

// Each case makes one call with a bad index and names the message it must log. The default table
// has one episode, so episode 1 is already past its end, and ten levels, so level 10 is as well.
TEST_F(SaveFixture, IndexesOutsideTheTableAreReportedNotFollowed)
{
    struct Case {
        const char* what;
        std::function<void(DataManager&)> call;
        const char* message;
    };
    const Case cases[] = {
        {"episode past the end", [](DataManager& m) { EXPECT_FALSE(m.LevelIsUnlock(1, 0)); }, "LevelIsUnlock: there is no level 0 in episode 1"},
        {"level past the end", [](DataManager& m) { EXPECT_FALSE(m.LevelIsUnlock(0, 10)); }, "LevelIsUnlock: there is no level 10 in episode 0"},
        {"negative level", [](DataManager& m) { EXPECT_FALSE(m.LevelIsUnlock(0, -1)); }, "LevelIsUnlock: there is no level -1 in episode 0"},
        {"unlock a missing episode", [](DataManager& m) { m.UnlockAllLevels(3); }, "UnlockAllLevels: there is no episode 3"},
        {"current episode out of range",
         [](DataManager& m) {
             m.Data->CurrentEpisode = 4;
             EXPECT_EQ(m.CurrentLevelScene(), "");
             // Put back inside the case, because the loop compares the record with the snapshot
             // taken before the first case.
             m.Data->CurrentEpisode = 0;
         },
         "CurrentLevelScene: there is no level 0 in episode 4"},
    };
    Launch launch(data);
    DataManager& manager = launch.manager();
    // Taken once for all cases, so a change made by one call also shows in the cases after it.
    const GameData before = *manager.Data;
    const auto file = FileBytes(launch.file());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        launch.world.log->Clear();
        c.call(manager);
        // One error that names the bad index, and nothing changed in memory or on disk.
        ASSERT_EQ(launch.world.log->lines.size(), 1u);
        EXPECT_EQ(launch.world.log->lines.front().level, engine::LogLevel::Error);
        EXPECT_NE(launch.world.log->lines.front().text.find(c.message), std::string::npos)
            << launch.world.log->lines.front().text;
        EXPECT_EQ(*manager.Data, before);
        EXPECT_EQ(FileBytes(launch.file()), file);
    }
}

// Surplus bytes are not damage: the record loads, one warning gives the path and the number of
// extra bytes, and nothing is moved aside.
TEST_F(SaveFixture, BytesAfterTheEndRecordKeepTheRecordWithOneWarning)
{
    for (const std::size_t extra : {std::size_t{1}, std::size_t{300}}) {
        SCOPED_TRACE(extra);
        {
            Launch launch(data);
            launch.manager().SetCoins(25, nullptr);
        }
        std::vector<uint8_t> bytes = FileBytes(data / "Quillmoss.Data");
        bytes.insert(bytes.end(), extra, 0x00);
        WriteFile(data / "Quillmoss.Data", bytes);

        Launch launch(data);
        EXPECT_TRUE(launch.world.log->Contains("Load From file"));
        EXPECT_EQ(launch.manager().GetCoins(), 25);
        EXPECT_EQ(Lines(*launch.world.log, engine::LogLevel::Error), 0);
        ASSERT_EQ(Lines(*launch.world.log, engine::LogLevel::Warning), 1);
        // The warning is logged ahead of the "Load From file" line, so it is the first one.
        const std::string warning = launch.world.log->lines.front().text;
        EXPECT_NE(warning.find(launch.file()), std::string::npos) << warning;
        // The leading space pins the whole number: without it, "1 bytes" would also match a
        // message that says "301 bytes".
        EXPECT_NE(warning.find(" " + std::to_string(extra) + " bytes"), std::string::npos) << warning;
        EXPECT_TRUE(AsideFiles().empty());
        // The next pass has to start from a new default; with this file left in place its 25 coins
        // would make 50.
        fs::remove(launch.file());
    }
}

// A file that exists but cannot be read may still hold progress, so it is treated differently from
// a damaged one. The game plays on with a default record in memory, and for the rest of that
// launch saving and loading leave the file alone without a further log line.
TEST_F(SaveFixture, AFileThatCannotBeReadIsLeftAloneAndNeverWrittenOver)
{
    struct Case {
        const char* what;
        std::function<bool(const fs::path&)> make;  // false: not possible here
    };
    const Case cases[] = {
        // Reading /proc/self/mem at offset 0 fails with EIO: a real read error behind a regular file.
        {"EIO", [](const fs::path& file) { fs::create_symlink("/proc/self/mem", file); return true; }},
        {"EACCES",
         [](const fs::path& file) {
             if (::geteuid() == 0)
                 return false;  // root reads whatever the mode says
             std::ofstream(file) << "progress";
             fs::permissions(file, fs::perms::none);
             return true;
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const fs::path file = data / "Quillmoss.Data";
        if (!c.make(file))
            continue;
        // symlink_status looks at the link itself and does not follow it into /proc.
        const auto status = fs::symlink_status(file);
        {
            Launch launch(data);
            ASSERT_EQ(launch.world.log->lines.size(), 1u);
            EXPECT_EQ(launch.world.log->lines.front().level, engine::LogLevel::Error);
            EXPECT_NE(launch.world.log->lines.front().text.find(launch.file()), std::string::npos);
            DataManager& manager = launch.manager();
            ASSERT_TRUE(manager.Data.has_value());
            EXPECT_EQ(*manager.Data, GameData());

            // The game runs on in memory; nothing replaces, moves or reads over the file.
            manager.SetCoins(5, nullptr);
            manager.UnlockAllLevels(0);
            manager.Save();
            // Load must not reset the record either: the 5 coins and the unlocked level 9 are
            // still there afterwards.
            manager.Load();
            EXPECT_EQ(manager.GetCoins(), 5);
            EXPECT_TRUE(manager.LevelIsUnlock(0, 9));
            EXPECT_EQ(launch.world.log->lines.size(), 1u);
        }
        // A save that renamed a new file over this path would turn the link into a regular file.
        EXPECT_EQ(fs::symlink_status(file).type(), status.type());
        if (fs::is_symlink(file)) {
            EXPECT_EQ(fs::read_symlink(file), "/proc/self/mem");
        }
        EXPECT_TRUE(AsideFiles().empty());
        // permissions follows a link, so for the EIO case it would act on the target in /proc.
        if (!fs::is_symlink(file))
            fs::permissions(file, fs::perms::owner_all);
        fs::remove(file);
    }
}

// The stream can be decoded but holds the wrong class. It is handled like a damaged file both at
// startup and in a later Load, and saving works again straight after.
TEST_F(SaveFixture, AStreamOfAnotherClassIsMovedAsideAndADefaultRecordStarts)
{
    struct Case {
        const char* when;
        bool atWake;
    };
    for (const Case c : {Case{"at wake", true}, Case{"at a later Load", false}}) {
        SCOPED_TRACE(c.when);
        const std::vector<uint8_t> other = StreamOfAnotherClass();
        if (c.atWake)
            WriteFile(data / "Quillmoss.Data", other);
        {
            Launch launch(data);
            if (!c.atWake) {
                // Startup has already written a default here, so this replaces a good file behind
                // the running manager. The log is cleared next to count only what Load reports.
                WriteFile(launch.file(), other);
                launch.world.log->Clear();
                launch.manager().Load();
            }
            EXPECT_EQ(Lines(*launch.world.log, engine::LogLevel::Error), 1);
            ASSERT_TRUE(launch.manager().Data.has_value());
            EXPECT_EQ(*launch.manager().Data, GameData());
            // Saving works again, and the next launch loads it.
            launch.manager().SetCoins(9, nullptr);
            EXPECT_EQ(launch.manager().GetCoins(), 9);
        }
        const auto aside = AsideFiles();
        ASSERT_EQ(aside.size(), 1u);
        EXPECT_EQ(FileBytes(aside.front()), other);
        {
            Launch again(data);
            EXPECT_TRUE(again.world.log->Contains("Load From file"));
            EXPECT_EQ(again.manager().GetCoins(), 9);
        }
        // The second case expects exactly one file aside and no save at startup, so both are
        // cleared away.
        for (const auto& path : aside)
            fs::remove(path);
        fs::remove(data / "Quillmoss.Data");
    }
}

// A temporary file is named after its writer's process id and a number. It is removed at startup
// only if the name has that full shape, belongs to this save file and its process no longer runs.
TEST_F(SaveFixture, StaleTemporaryFilesOfDeadWritersAreRemovedAtStart)
{
    const std::string dead = std::to_string(DeadPid());
    const std::string live = std::to_string(::getpid());
    const std::vector<std::string> stale = {"Quillmoss.Data.tmp-" + dead + "-0", "Quillmoss.Data.tmp-" + dead + "-12"};
    const std::vector<std::string> kept = {
        "Quillmoss.Data.tmp-" + live + "-0",  // a writer that still runs
        "Quillmoss.Data.tmp-notes",           // not a name a save makes
        "Quillmoss.Data.tmp-" + dead + "-",   // nor this
        "Other.Data.tmp-" + dead + "-0",      // another file's
    };
    for (const auto& name : stale)
        std::ofstream(data / name) << "half a save";
    for (const auto& name : kept)
        std::ofstream(data / name) << "keep";

    Launch launch(data);
    for (const auto& name : stale)
        EXPECT_FALSE(fs::exists(data / name)) << name;
    for (const auto& name : kept)
        EXPECT_TRUE(fs::exists(data / name)) << name;
    // The leftovers were not taken for a save: startup found no record and made a default.
    EXPECT_TRUE(launch.world.log->Contains("Default"));
}

TEST_F(SaveFixture, ASaveThatKeepsFailingLogsOncePerDistinctErrorAndKeepsTheChange)
{
    Launch launch(data);
    DataManager& manager = launch.manager();
    const auto before = FileBytes(launch.file());
    launch.world.log->Clear();
    int fault = ENOSPC;
    // Captures fault by reference, so assigning to it below changes what the next save meets.
    manager.saveFault = [&] { return fault; };

    for (int i = 0; i < 5; ++i)
        manager.SetCoins(1, nullptr);
    EXPECT_EQ(manager.GetCoins(), 5);  // the failed saves are not followed by a reload of the old file
    // Five failed saves with the same error leave one line.
    EXPECT_EQ(launch.world.log->lines.size(), 1u);
    EXPECT_EQ(LinesWith(*launch.world.log, "No space left on device"), 1);

    fault = EIO;
    manager.Save();
    manager.Save();
    // Two more saves with another error add one line, which makes two.
    EXPECT_EQ(launch.world.log->lines.size(), 2u);
    EXPECT_EQ(FileBytes(launch.file()), before);

    fault = 0;  // the disk has room again: the next save writes, and a new failure is news again
    manager.Save();
    launch.manager().Load();
    EXPECT_EQ(manager.GetCoins(), 5);
    fault = ENOSPC;
    manager.Save();
    // The successful save in between ended the silence, so the same error is logged a second time.
    // The errors are then ENOSPC, EIO and ENOSPC, three in all.
    EXPECT_EQ(LinesWith(*launch.world.log, "No space left on device"), 2);
    EXPECT_EQ(Lines(*launch.world.log, engine::LogLevel::Error), 3);
}
