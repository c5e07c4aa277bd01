/*
 * Checks what both preference stores promise and then how the SQLite store behaves when its file
 * is damaged, locked or impossible to create. A contract suite runs the same steps against the
 * memory store and the SQLite store, and the SQLite fixture adds its own cases on top. The
 * fixtures attach a capturing sink to the Debug object before a store is opened, so a test can
 * compare the logged lines as well as the values. OtherConnection and HeldLock play a second
 * program on the same file. Closing a store and reopening its path shows what reached the disk.
 */
#include "engine/log/Debug.h"
#include "engine/storage/MemoryPreferenceStore.h"
#include "engine/storage/SqlitePreferenceStore.h"

#include "tests/engine/storage/TempFolder.h"
#include "tests/support/StuckFifo.h"

#include <climits>
#include <condition_variable>
#include <functional>
#include <gtest/gtest.h>
#include <mutex>
#include <sqlite3.h>
#include <sys/stat.h>
#include <thread>

namespace engine {
namespace {

using testing::TempFolder;

// Keys whose text a store must keep apart exactly as written.
const std::vector<std::pair<std::string, int>> kAwkwardKeys = {
    {"Cash", INT_MAX},
    {"cash", INT_MIN},
    {"Cash ", -1},
    {"", 7},
    {"it's", 11},
    {"\"quoted\"", 12},
    {"x'); DROP TABLE prefs; --", 13},
    {"%_*?", 14},
    {"Höhe-\xE9\xB7\xB9-\xF0\x9F\xA6\x85", 15},
    {std::string("a\0b", 3), 16},
    {std::string("a\0c", 3), 17},
};

// Both stores keep the same promises; the parameter says whether the file store is under test.
class PreferenceStoreContract : public ::testing::TestWithParam<bool> {
protected:
    std::unique_ptr<PreferenceStore> Make()
    {
        if (!GetParam())
            return std::make_unique<MemoryPreferenceStore>();
        return SqlitePreferenceStore::Open(temp / SqlitePreferenceStore::kFileName, debug);
    }
    void SetUp() override { debug.AddSink(log); }

    TempFolder temp;
    Debug debug;
    std::shared_ptr<CapturingSink> log = std::make_shared<CapturingSink>();
};

TEST_P(PreferenceStoreContract, KeysReadZeroUntilWrittenAndKeepTheirExactText)
{
    auto store = Make();
    for (const auto& [key, value] : kAwkwardKeys)
        EXPECT_EQ(store->GetInt(key), 0) << key;
    store->SetInt("Cash", 5);
    store->SetInt("Cash", -5);  // an overwrite, not a second row
    // All keys are written before any is read back, so two keys that a store ran together would
    // show the later value: with letter case ignored "Cash" would read INT_MIN, and with text cut
    // at the NUL byte the key made of a, NUL and b would read 17 instead of 16.
    for (const auto& [key, value] : kAwkwardKeys)
        store->SetInt(key, value);
    for (const auto& [key, value] : kAwkwardKeys)
        EXPECT_EQ(store->GetInt(key), value) << key;
    EXPECT_EQ(store->GetInt("Ca"), 0);
    // sqlite3_bind_text binds NULL when given a null pointer, so a store that merely passed the
    // pointer on would miss the entry that already holds 7.
    store->SetInt(std::string_view{}, 8);  // a view with no pointer is the empty key
    EXPECT_EQ(store->GetInt(""), 8);
    EXPECT_TRUE(log->lines.empty());
}

INSTANTIATE_TEST_SUITE_P(Stores, PreferenceStoreContract, ::testing::Values(false, true),
                         [](const auto& info) { return info.param ? "Sqlite" : "Memory"; });

// A second connection to the store file, as another process would have.
class OtherConnection {
public:
    // sqlite3_open creates a missing file, which the tests that build a store file by hand rely
    // on. SQLite sets no busy timeout by default, so a statement here that meets a lock returns
    // SQLITE_BUSY at once instead of waiting.
    explicit OtherConnection(const std::string& path) { sqlite3_open(path.c_str(), &db_); }
    ~OtherConnection() { sqlite3_close(db_); }
    OtherConnection(const OtherConnection&) = delete;
    OtherConnection& operator=(const OtherConnection&) = delete;

    int Exec(const std::string& sql) { return sqlite3_exec(db_, sql.c_str(), nullptr, nullptr, nullptr); }
    // The first column of the first row of `sql`, as text; "" when there is none.
    std::string Text(const std::string& sql)
    {
        sqlite3_stmt* statement = nullptr;
        std::string text;
        sqlite3_prepare_v2(db_, sql.c_str(), -1, &statement, nullptr);
        // A NULL column gives a null pointer, from which a std::string must not be built. The text
        // is copied here because the pointer is valid only until the statement is finalized.
        if (statement && sqlite3_step(statement) == SQLITE_ROW && sqlite3_column_text(statement, 0))
            text = reinterpret_cast<const char*>(sqlite3_column_text(statement, 0));
        sqlite3_finalize(statement);
        return text;
    }

private:
    sqlite3* db_ = nullptr;
};

// Another program's lock on the store file (`begin` opens its transaction), held until Release. So
// that a test of code that waits for the lock fails instead of hanging, a watchdog lets go after 10 s,
// and timedOut() says that it had to.
class HeldLock {
public:
    // BEGIN IMMEDIATE takes the write lock and keeps other writers out; in WAL mode readers can
    // still go on. The lock is taken before the watchdog starts, so the thread sees a settled
    // held_ and nobody else uses the connection meanwhile.
    explicit HeldLock(const std::string& path, const char* begin = "BEGIN IMMEDIATE") : other_(path)
    {
        held_ = other_.Exec(begin) == SQLITE_OK;
        watchdog_ = std::thread([this] {
            std::unique_lock lock(mutex_);
            // wait_for returns the predicate's value, so this branch is entered only when 10 s
            // have passed with released_ still false. The mutex is held again by then, which is
            // why ReleaseLocked is called: Release would lock a mutex that this thread already
            // owns.
            if (!changed_.wait_for(lock, std::chrono::seconds(10), [this] { return released_; })) {
                timedOut_ = true;
                ReleaseLocked();
            }
        });
    }
    ~HeldLock()
    {
        // Release wakes the watchdog, so the join does not sit out the rest of the 10 s. Without
        // the join, destroying the std::thread would end the program.
        Release();
        watchdog_.join();
    }
    bool held() const { return held_; }
    bool timedOut()
    {
        std::lock_guard lock(mutex_);
        return timedOut_;
    }
    void Release()
    {
        std::lock_guard lock(mutex_);
        ReleaseLocked();
    }

private:
    // The caller must hold mutex_, which also keeps the test thread and the watchdog from using
    // other_ at the same time. A repeated call commits nothing, so Release may follow a timeout
    // and the destructor may follow Release.
    void ReleaseLocked()
    {
        if (!released_ && held_)
            other_.Exec("COMMIT");
        released_ = true;
        changed_.notify_all();
    }

    OtherConnection other_;
    bool held_ = false;
    std::mutex mutex_;
    std::condition_variable changed_;
    bool released_ = false;
    bool timedOut_ = false;
    std::thread watchdog_;
};

class SqlitePreferenceStoreTest : public ::testing::Test {
protected:
    void SetUp() override { debug.AddSink(log); }
    // The timeout decides what a lock does to a test: 50 lets the store give up quickly, while
    // 60000 outlasts the 10 s watchdog of HeldLock, so a store that waits is sure to be noticed.
    std::unique_ptr<PreferenceStore> Open(int busyTimeoutMs = 2000)
    {
        return SqlitePreferenceStore::Open(path, debug, busyTimeoutMs);
    }
    // Only files whose name starts with the store's own are counted, so a test sees what moved where.
    std::set<std::string> AsideFiles() const
    {
        std::set<std::string> aside;
        for (const std::string& name : temp.Entries())
            if (name.rfind("prefs.sqlite3.damaged-", 0) == 0)
                aside.insert(name);
        return aside;
    }
    std::string ErrorLines() const
    {
        std::string text;
        for (const auto& line : log->lines)
            text += std::string(LogLevelName(line.level)) + ": " + line.text + "\n";
        return text;
    }

    TempFolder temp;
    std::string path = temp / SqlitePreferenceStore::kFileName;
    Debug debug;
    std::shared_ptr<CapturingSink> log = std::make_shared<CapturingSink>();
};

TEST_F(SqlitePreferenceStoreTest, ValuesSurviveAReopen)
{
    {
        auto store = Open();
        for (const auto& [key, value] : kAwkwardKeys)
            store->SetInt(key, value);
    }
    auto reopened = Open();
    for (const auto& [key, value] : kAwkwardKeys)
        EXPECT_EQ(reopened->GetInt(key), value) << key;
    EXPECT_TRUE(log->lines.empty()) << ErrorLines();
}

TEST_F(SqlitePreferenceStoreTest, AWriteIsReadBackAtOnceAndCommittedByTheWriter)
{
    auto store = Open();
    store->SetInt("Activity", 3);
    EXPECT_EQ(store->GetInt("Activity"), 3);
    store->Flush();
    OtherConnection other(path);
    EXPECT_EQ(other.Text("SELECT value FROM prefs WHERE key = 'Activity'"), "3");
    EXPECT_EQ(other.Text("PRAGMA journal_mode"), "wal");
}

// Builds a store file holding many keys, spread over several pages, and returns its bytes.
std::vector<uint8_t> RealStoreBytes(const std::string& path, Debug& debug)
{
    {
        auto store = SqlitePreferenceStore::Open(path, debug);
        for (int i = 0; i < 2000; ++i)
            store->SetInt("Level" + std::to_string(i), i);
    }  // written as it closes
    // Folds the log back into the main file, so the bytes read next hold the whole store. The
    // companions are then removed, as a healthy -wal left beside the path could be taken for the
    // log of the damaged copy. Removing a file that is not there is not an error.
    OtherConnection(path).Exec("PRAGMA wal_checkpoint(TRUNCATE)");
    auto bytes = TempFolder::ReadFile(path);
    std::filesystem::remove(path);
    std::filesystem::remove(path + "-wal");
    std::filesystem::remove(path + "-shm");
    return bytes;
}

struct DamageCase {
    const char* name;
    // Writes the damaged file at the path and returns its bytes.
    std::function<std::vector<uint8_t>(const std::string& path, Debug& debug)> damage;
};

class SqlitePreferenceStoreDamaged : public SqlitePreferenceStoreTest,
                                     public ::testing::WithParamInterface<DamageCase> {};

TEST_P(SqlitePreferenceStoreDamaged, IsMovedAsideWithOneErrorAndAFreshStoreTakesOver)
{
    // Has no sink, so whatever building the original file logs stays out of log, which must end up
    // with exactly one line.
    Debug quiet;
    const std::vector<uint8_t> original = GetParam().damage(path, quiet);
    TempFolder::WriteFile(path, original);

    auto store = Open();

    ASSERT_EQ(log->lines.size(), 1u) << ErrorLines();
    const std::string& line = log->lines[0].text;
    EXPECT_EQ(log->lines[0].level, LogLevel::Error);
    EXPECT_NE(line.find(path + " is damaged"), std::string::npos) << line;
    EXPECT_EQ(line.find('\n'), std::string::npos) << line;
    const auto aside = AsideFiles();
    ASSERT_EQ(aside.size(), 1u);
    EXPECT_NE(line.find(*aside.begin()), std::string::npos) << line;
    EXPECT_EQ(TempFolder::ReadFile(temp / *aside.begin()), original);

    EXPECT_EQ(store->GetInt("Level1"), 0);
    store->SetInt("Cash", 250);
    store.reset();
    EXPECT_EQ(Open()->GetInt("Cash"), 250);
    EXPECT_EQ(log->lines.size(), 1u) << ErrorLines();
}

INSTANTIATE_TEST_SUITE_P(
    Files, SqlitePreferenceStoreDamaged,
    ::testing::Values(
        DamageCase{"Garbage",
                   [](const std::string&, Debug&) {
                       std::vector<uint8_t> bytes(5000);
                       // The bytes run 5, 36, 67 and so on, wrapping at 256, and so do not begin
                       // with the header text of an SQLite file.
                       for (size_t i = 0; i < bytes.size(); ++i)
                           bytes[i] = static_cast<uint8_t>(i * 31 + 5);
                       return bytes;
                   }},
        DamageCase{"TruncatedStore",
                   [](const std::string& path, Debug& debug) {
                       auto bytes = RealStoreBytes(path, debug);
                       bytes.resize(bytes.size() / 2);
                       return bytes;
                   }},
        DamageCase{"OverwrittenMiddle",
                   [](const std::string& path, Debug& debug) {
                       auto bytes = RealStoreBytes(path, debug);
                       // Overwrites bytes 4096 to 12287 and leaves the file header before them
                       // alone. The file is long enough: the key texts "Level0" to "Level1999"
                       // alone take 16890 bytes.
                       std::fill(bytes.begin() + 4096, bytes.begin() + 3 * 4096, uint8_t{0xAB});
                       return bytes;
                   }},
        DamageCase{"ForeignTableLayout",
                   [](const std::string& path, Debug&) {
                       OtherConnection(path).Exec("CREATE TABLE prefs (name TEXT, amount REAL)");
                       return TempFolder::ReadFile(path);
                   }}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(SqlitePreferenceStoreTest, ADamagedStoreTakesItsCompanionFilesAlongUnderTheNewName)
{
    TempFolder::WriteFile(path, TempFolder::Bytes("not a database at all, just text"));
    TempFolder::WriteFile(path + "-wal", TempFolder::Bytes("old log"));
    TempFolder::WriteFile(path + "-journal", TempFolder::Bytes("old journal"));

    auto store = Open();
    store->SetInt("Cash", 1);
    store->Flush();  // the fresh file as the writer leaves it

    const auto aside = AsideFiles();
    ASSERT_EQ(aside.size(), 3u) << ErrorLines();
    const std::string moved = temp / *aside.begin();  // the shortest name: the database itself
    EXPECT_EQ(TempFolder::ReadFile(moved + "-wal"), TempFolder::Bytes("old log"));
    EXPECT_EQ(TempFolder::ReadFile(moved + "-journal"), TempFolder::Bytes("old journal"));
    // Only this companion can be checked for absence: the fresh store runs in WAL mode and may
    // have a -wal of its own under the old name.
    EXPECT_FALSE(std::filesystem::exists(path + "-journal"));
    EXPECT_EQ(store->GetInt("Cash"), 1);
}

TEST_F(SqlitePreferenceStoreTest, AnEmptyFileIsAnEmptyStoreNotADamagedOne)
{
    TempFolder::WriteFile(path, {});
    auto store = Open();
    store->SetInt("Cash", 9);
    EXPECT_EQ(store->GetInt("Cash"), 9);
    EXPECT_TRUE(AsideFiles().empty());
    EXPECT_TRUE(log->lines.empty()) << ErrorLines();
}

TEST_F(SqlitePreferenceStoreTest, AFolderThatCannotHoldTheFileFallsBackToMemory)
{
    // A plain file where a folder is needed makes creation fail for every user, which removed
    // write permission would not do for root.
    TempFolder::WriteFile(temp / "data", TempFolder::Bytes("a file where the data folder should be"));
    path = temp / "data/prefs.sqlite3";

    auto store = Open();
    store->SetInt("Tutorial", 1);

    EXPECT_EQ(store->GetInt("Tutorial"), 1);
    ASSERT_EQ(log->lines.size(), 1u) << ErrorLines();
    EXPECT_EQ(log->lines[0].level, LogLevel::Error);
    EXPECT_NE(log->lines[0].text.find(path + " cannot be opened"), std::string::npos) << ErrorLines();
    EXPECT_EQ(temp.Entries(), std::set<std::string>{"data"});
}

TEST_F(SqlitePreferenceStoreTest, AStoreLockedAgainstReadingMakesTheRunReadOnly)
{
    OtherConnection other(path);
    // Built by hand rather than by a store, so the file stays in SQLite's default rollback journal
    // mode. In WAL mode BEGIN EXCLUSIVE would still let readers in, and the store could read the
    // values.
    other.Exec("CREATE TABLE prefs (key TEXT PRIMARY KEY NOT NULL, value INTEGER NOT NULL) WITHOUT ROWID");
    other.Exec("INSERT INTO prefs VALUES ('Cash', 40)");
    ASSERT_EQ(other.Exec("BEGIN EXCLUSIVE"), SQLITE_OK);  // not in WAL mode: this keeps readers out too

    auto store = Open(50);
    store->SetInt("Activity", 2);
    EXPECT_EQ(store->GetInt("Activity"), 2);
    ASSERT_EQ(log->lines.size(), 1u) << ErrorLines();
    EXPECT_EQ(log->lines[0].text.rfind("Preferences file " + path + " is locked by another program and cannot be read (", 0),
              0u)
        << ErrorLines();
    EXPECT_NE(log->lines[0].text.find("; progress is read-only for this run: it starts from the defaults and nothing "
                                      "is saved"),
              std::string::npos)
        << ErrorLines();
    EXPECT_TRUE(AsideFiles().empty());

    // The lock goes before the store closes, so the file could be written at that moment; that
    // Activity reads 0 afterwards shows the store held back by itself.
    other.Exec("COMMIT");
    store.reset();
    auto reopened = Open();
    EXPECT_EQ(reopened->GetInt("Cash"), 40);
    EXPECT_EQ(reopened->GetInt("Activity"), 0) << "a read-only run writes nothing over what it could not read";
}

TEST_F(SqlitePreferenceStoreTest, AWriteLockHeldFromBeforeStartStillLetsTheValuesBeRead)
{
    {
        auto store = Open();
        store->SetInt("UnlockLevel", 3);
    }
    HeldLock other(path);
    ASSERT_TRUE(other.held());

    auto store = Open(60000);
    EXPECT_FALSE(other.timedOut()) << "the start waited for the other program's lock";
    EXPECT_EQ(store->GetInt("UnlockLevel"), 3) << "the run looks like a fresh install";
    store->SetInt("UnlockLevel", 4);
    EXPECT_EQ(store->GetInt("UnlockLevel"), 4);

    other.Release();
    store->Flush();
    store.reset();
    EXPECT_EQ(Open()->GetInt("UnlockLevel"), 4);
    EXPECT_TRUE(log->lines.empty()) << ErrorLines();
}

TEST_F(SqlitePreferenceStoreTest, AWriteNeverWaitsOnTheMainThreadForAnotherProgramsLock)
{
    auto store = Open(60000);
    store->SetInt("Cash", 10);
    // Puts 10 into the file first, so the lock meets a finished store and the later 20 can only
    // come from the writes below.
    store->Flush();
    HeldLock other(path);
    ASSERT_TRUE(other.held());

    for (int value = 11; value <= 20; ++value)
        store->SetInt("Cash", value);
    EXPECT_FALSE(other.timedOut()) << "a write waited for the other program's lock";
    EXPECT_EQ(store->GetInt("Cash"), 20);

    other.Release();
    store->Flush();
    OtherConnection reader(path);
    EXPECT_EQ(reader.Text("SELECT value FROM prefs WHERE key = 'Cash'"), "20");
}

TEST_F(SqlitePreferenceStoreTest, AWriteTheFileRefusesIsReadBackLoggedOnceAndSavedLater)
{
    auto store = Open(50);
    store->SetInt("Cash", 10);
    store->Flush();
    HeldLock other(path);
    ASSERT_TRUE(other.held());

    store->SetInt("Cash", 20);
    store->SetInt("Cash", 30);
    // Flush returns although the write was refused. The value stays pending, and the second
    // refusal, with "Tutorial" waiting as well, adds no line of its own.
    store->Flush();
    store->SetInt("Tutorial", 1);
    store->Flush();
    store->Poll();
    EXPECT_EQ(store->GetInt("Cash"), 30);
    ASSERT_EQ(log->lines.size(), 1u) << ErrorLines();
    EXPECT_EQ(log->lines[0].text, "Preferences file " + path +
                                      ": cannot save \"Cash\" (database is locked); kept, and saved once the file can "
                                      "be written");

    other.Release();
    store->Flush();
    store->Poll();
    store.reset();
    auto reopened = Open();
    EXPECT_EQ(reopened->GetInt("Cash"), 30);
    EXPECT_EQ(reopened->GetInt("Tutorial"), 1);
    EXPECT_EQ(log->lines.size(), 1u) << ErrorLines();
}

TEST_F(SqlitePreferenceStoreTest, WhatCannotBeSavedByTheExitIsNamed)
{
    auto store = Open(50);
    store->Flush();
    HeldLock other(path);
    ASSERT_TRUE(other.held());
    store->SetInt("Cash", 5);
    store->SetInt("Activity", 1);
    store.reset();
    ASSERT_FALSE(log->lines.empty());
    // Only the last line is compared, since the writer may have reported a refusal before the
    // exit. Two changes are pending; "Activity" is named although "Cash" was set first, and the
    // other is only counted.
    EXPECT_EQ(log->lines.back().text, "Preferences file " + path +
                                          ": cannot save \"Activity\" and 1 more (database is locked); the changes "
                                          "are lost");
}

TEST_F(SqlitePreferenceStoreTest, AFifoInPlaceOfTheFileIsMovedAsideWithoutWaitingForAWriter)
{
    // Opening a FIFO for reading blocks until some process opens it for writing, so the store has
    // to learn what kind of file it is without such a wait.
    StuckFifo fifo(path);
    ASSERT_TRUE(fifo.made());
    auto store = Open();
    EXPECT_FALSE(fifo.unblocked()) << "the store waited on the FIFO";
    ASSERT_EQ(log->lines.size(), 1u) << ErrorLines();
    EXPECT_NE(log->lines[0].text.find(path + " is damaged (not a regular file); moved it to "), std::string::npos)
        << ErrorLines();
    const auto aside = AsideFiles();
    ASSERT_EQ(aside.size(), 1u);
    struct stat info {};
    ASSERT_EQ(::lstat((temp / *aside.begin()).c_str(), &info), 0);
    EXPECT_TRUE(S_ISFIFO(info.st_mode)) << "the FIFO itself is kept, under the new name";
    store->SetInt("Cash", 3);
    store.reset();
    EXPECT_EQ(Open()->GetInt("Cash"), 3);
}

}  // namespace
}  // namespace engine
