#pragma once
// The preference store on disk: one SQLite file in the data folder, one row per key, in WAL mode.
//
// Every value is read when the store opens and kept in memory, where SetInt lands at once; after
// Open, GetInt never touches the file. The file is written by a WriterThread: SetInt queues its key
// (a key set again before the thread gets to it is written once, with its last value) and the
// thread commits what is queued in one transaction. So no frame waits for an fsync, nor for another
// program that holds the file's write lock. A write that fails (the file locked, the disk full) stays
// queued, is logged once (by Poll, on the main thread) and is tried again later. The destructor
// writes what is still queued (under another program's lock it waits out the write under way and one
// more, a busy time-out each) and says plainly what it could not save. A crash loses what was queued and not yet committed, never more, and never leaves
// a torn file: each commit is one transaction.
//
// Threads: the main thread calls every public function; the writer thread runs WriteQueued. They
// share `values_` and the report under `mutex_`; after Open only the writer uses the connection.

#include "engine/storage/PreferenceStore.h"

#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

#include "engine/storage/WriterThread.h"

struct sqlite3;
struct sqlite3_stmt;

namespace engine {

class Debug;

class SqlitePreferenceStore : public PreferenceStore {
public:
    // Name of the store file inside the data folder.
    static constexpr const char* kFileName = "prefs.sqlite3";

    // Opens the store file at `path`, creating it when missing, and reads every value. Never fails,
    // and logs one error line to `debug` when something is wrong:
    // - a damaged file (not a database, not a regular file, truncated, a table it cannot use) is moved
    //   aside with its -wal, -shm and -journal companions (see AtomicFile::MoveAside) and a fresh store
    //   is started;
    // - a file another program keeps locked against reading for longer than `busyTimeoutMs` (SQLite
    //   retries meanwhile) is left as it is, and the run is read-only: it starts from the defaults and
    //   writes nothing, so that what the file holds is not written over;
    // - when no file store can be used (folder missing or unwritable, file read-only), the values live
    //   in memory for this session and the file is left untouched.
    // A write lock held by another program does not stop the reading: writes wait on the writer thread.
    // `debug` must outlive the returned store.
    static std::unique_ptr<PreferenceStore> Open(const std::string& path, Debug& debug,
                                                 int busyTimeoutMs = 2000);

    int GetInt(std::string_view key) override;
    void SetInt(std::string_view key, int value) override;
    void Poll() override;
    void Flush() override;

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

    struct Slot {
        int value = 0;
        bool queued = false;  // set and not yet known to be in the file
    };
    using Values = std::map<std::string, Slot, std::less<>>;

    // An open, checked store file; `upsert` is prepared by the writer once the table exists.
    struct Connection {
        Database db;
        Statement upsert;
    };
    enum class OpenOutcome { Ready, Damaged, Locked, Unusable };

    SqlitePreferenceStore(std::string path, Debug& debug, Connection connection, Values values);

    static OpenOutcome Connect(const std::string& path, int busyTimeoutMs, Connection& connection, Values& values,
                               std::string& problem, Debug& debug);
    static OpenOutcome Check(sqlite3* db, std::string& problem);
    static OpenOutcome ReadValues(sqlite3* db, const std::string& path, Values& values, std::string& problem,
                                  Debug& debug);
    static void TakeRow(sqlite3_stmt* select, const std::string& path, Values& values, Debug& debug);
    static OpenOutcome Classify(int code);
    static bool MoveFilesAside(const std::string& path, std::string& movedTo, std::string& error);
    static bool Run(sqlite3* db, const char* sql, int& code);
    static void BindKey(sqlite3_stmt* statement, std::string_view key);

    // --- the writer thread ---
    // Commits what is queued; false (the keys stay queued) when the file refuses.
    bool WriteQueued();
    // Sets the file up for writing (WAL, the table, the statement) once; false while it cannot.
    bool ReadyToWrite(std::string& problem);
    bool Commit(std::string& problem);
    // What is still queued, and a line saying so; with mutex_ held.
    std::size_t QueuedCount() const;
    std::string Unsaved(std::string_view problem) const;

    std::string path_;
    Debug& debug_;
    std::mutex mutex_;  // guards values_, report_ and lastProblem_
    Values values_;
    std::string report_;       // a failure of the writer's, for Poll to log; empty when none waits
    std::string lastProblem_;  // why the last write failed; empty after one that worked
    // The writer thread's own.
    Connection connection_;
    std::vector<std::pair<std::string, int>> batch_;
    bool setUp_ = false;    // the file is in WAL mode with its table and `upsert`
    bool failing_ = false;  // one line per run of failures
    WriterThread writer_;   // last: its thread starts once everything above is in place
};

}  // namespace engine
