#pragma once
// The preference store on disk: one SQLite file in the data folder, one row per key. The file is kept in
// WAL mode and every SetInt is its own committed transaction, so nothing is pending at exit and a crash
// loses at most the write in progress.

#include "engine/storage/PreferenceStore.h"

#include <functional>
#include <map>
#include <memory>
#include <string>

struct sqlite3;
struct sqlite3_stmt;

namespace engine {

class Debug;

class SqlitePreferenceStore : public PreferenceStore {
public:
    // Name of the store file inside the data folder.
    static constexpr const char* kFileName = "prefs.sqlite3";

    // Opens the store file at `path`, creating it when missing. Never fails, and logs one error line to
    // `debug` when something is wrong:
    // - a damaged file (not a database, truncated, a table it cannot use) is moved aside with its -wal,
    //   -shm and -journal companions (see AtomicFile::MoveAside) and a fresh store is started;
    // - when no file store can be used (folder missing or unwritable, file read-only, locked by another
    //   process for longer than `busyTimeoutMs`), the values live in memory for this session and the file
    //   is left untouched.
    // `debug` must outlive the returned store.
    static std::unique_ptr<PreferenceStore> Open(const std::string& path, Debug& debug,
                                                 int busyTimeoutMs = 2000);

    int GetInt(std::string_view key) override;
    // A write the file refuses (disk full, locked) is logged once and still read back by GetInt for the
    // rest of the session.
    void SetInt(std::string_view key, int value) override;

    ~SqlitePreferenceStore() override;

private:
    struct CloseDatabase {
        void operator()(sqlite3* db) const;
    };
    struct FinalizeStatement {
        void operator()(sqlite3_stmt* statement) const;
    };
    using Database = std::unique_ptr<sqlite3, CloseDatabase>;
    using Statement = std::unique_ptr<sqlite3_stmt, FinalizeStatement>;

    // An open, checked store file with its two statements.
    struct Connection {
        Database db;
        Statement select;
        Statement upsert;
    };
    enum class OpenOutcome { Ready, Damaged, Unusable };

    SqlitePreferenceStore(std::string path, Debug& debug, Connection connection);

    static OpenOutcome Connect(const std::string& path, int busyTimeoutMs, Connection& connection,
                               std::string& problem);
    static OpenOutcome Check(sqlite3* db, std::string& problem);
    static OpenOutcome Prepare(sqlite3* db, Connection& connection, std::string& problem);
    static OpenOutcome Classify(int code);
    static bool MoveFilesAside(const std::string& path, std::string& movedTo, std::string& error);
    static bool Run(sqlite3* db, const char* sql, int& code);
    static void BindKey(sqlite3_stmt* statement, std::string_view key);
    // Logs a failed statement while its error text is still current; `outcome` says what the game gets.
    void ReportFailure(const char* action, std::string_view key, const char* outcome);

    std::string path_;
    Debug& debug_;
    Connection connection_;
    // Values whose write failed, read back in place of the file's values until a write of the key succeeds.
    std::map<std::string, int, std::less<>> unsaved_;
    // Set once a failure is logged, cleared by the next statement that works: one line per run of failures.
    bool failureReported_ = false;
};

}  // namespace engine
