#include "engine/storage/SqlitePreferenceStore.h"

#include "engine/log/Debug.h"
#include "engine/storage/AtomicFile.h"
#include "engine/storage/MemoryPreferenceStore.h"

#include <climits>
#include <cstring>
#include <fstream>
#include <sqlite3.h>
#include <sys/stat.h>

namespace engine {

namespace {

constexpr const char* kCreateTable =
    "CREATE TABLE IF NOT EXISTS prefs (key TEXT PRIMARY KEY NOT NULL, value INTEGER NOT NULL) WITHOUT ROWID";
constexpr const char* kSelect = "SELECT value FROM prefs WHERE key = ?1";
constexpr const char* kUpsert =
    "INSERT INTO prefs (key, value) VALUES (?1, ?2) ON CONFLICT (key) DO UPDATE SET value = excluded.value";

// Files SQLite keeps next to the database; they belong to it and move with it.
constexpr const char* kCompanionSuffixes[] = {"-wal", "-shm", "-journal"};

// True for a missing or empty file (SQLite starts those afresh) and for one that starts like a database.
bool HasDatabaseHeader(const std::string& path)
{
    static constexpr char kMagic[] = "SQLite format 3";  // 16 bytes with the closing zero
    char header[sizeof kMagic] = {};
    std::ifstream file(path, std::ios::binary);
    file.read(header, sizeof header);
    return file.gcount() == 0 || (file.gcount() == sizeof header && std::memcmp(header, kMagic, sizeof header) == 0);
}

// SQLite's integrity report spans lines and can be long; the log gets one short line of it.
std::string OneLine(std::string text)
{
    constexpr size_t kLimit = 160;
    for (char& c : text)
        if (c == '\n' || c == '\r')
            c = ' ';
    if (text.size() > kLimit)
        text = text.substr(0, kLimit) + "...";
    return text;
}

bool Exists(const std::string& path)
{
    struct stat info;
    return ::lstat(path.c_str(), &info) == 0;
}

}  // namespace

std::unique_ptr<PreferenceStore> SqlitePreferenceStore::Open(const std::string& path, Debug& debug,
                                                             int busyTimeoutMs)
{
    const std::string prefix = "Preferences file " + path;
    const std::string inMemory = "; preferences are kept in memory for this session";
    Connection connection;
    std::string problem;
    OpenOutcome outcome = Connect(path, busyTimeoutMs, connection, problem);
    if (outcome == OpenOutcome::Ready)
        return std::unique_ptr<PreferenceStore>(new SqlitePreferenceStore(path, debug, std::move(connection)));
    if (outcome == OpenOutcome::Unusable) {
        debug.LogError(prefix + " cannot be opened (" + problem + ")" + inMemory);
        return std::make_unique<MemoryPreferenceStore>();
    }

    std::string movedTo;
    std::string moveError;
    if (!MoveFilesAside(path, movedTo, moveError)) {
        debug.LogError(prefix + " is damaged (" + problem + ") and cannot be moved aside (" + moveError + ")" +
                       inMemory);
        return std::make_unique<MemoryPreferenceStore>();
    }
    std::string freshProblem;
    if (Connect(path, busyTimeoutMs, connection, freshProblem) != OpenOutcome::Ready) {
        debug.LogError(prefix + " is damaged (" + problem + "); moved it to " + movedTo +
                       ", but a fresh one cannot be opened (" + freshProblem + ")" + inMemory);
        return std::make_unique<MemoryPreferenceStore>();
    }
    debug.LogError(prefix + " is damaged (" + problem + "); moved it to " + movedTo + " and started a fresh one");
    return std::unique_ptr<PreferenceStore>(new SqlitePreferenceStore(path, debug, std::move(connection)));
}

int SqlitePreferenceStore::GetInt(std::string_view key)
{
    auto unsaved = unsaved_.find(key);
    if (unsaved != unsaved_.end())
        return unsaved->second;

    sqlite3_stmt* select = connection_.select.get();
    BindKey(select, key);
    const int code = sqlite3_step(select);
    const bool failed = code != SQLITE_ROW && code != SQLITE_DONE;
    const sqlite3_int64 value = code == SQLITE_ROW ? sqlite3_column_int64(select, 0) : 0;
    if (failed)
        ReportFailure("cannot read", key, "it reads as 0");
    sqlite3_reset(select);
    sqlite3_clear_bindings(select);
    if (failed)
        return 0;
    failureReported_ = false;
    if (value < INT_MIN || value > INT_MAX) {
        debug_.LogWarning("Preferences file " + path_ + ": the value of \"" + std::string(key) +
                          "\" is out of range and reads as 0");
        return 0;
    }
    return static_cast<int>(value);
}

void SqlitePreferenceStore::SetInt(std::string_view key, int value)
{
    sqlite3_stmt* upsert = connection_.upsert.get();
    BindKey(upsert, key);
    sqlite3_bind_int(upsert, 2, value);
    const bool failed = sqlite3_step(upsert) != SQLITE_DONE;
    if (failed)
        ReportFailure("cannot save", key, "the value is kept for this session only");
    sqlite3_reset(upsert);
    sqlite3_clear_bindings(upsert);
    if (failed) {
        unsaved_.insert_or_assign(std::string(key), value);
        return;
    }
    failureReported_ = false;
    auto unsaved = unsaved_.find(key);
    if (unsaved != unsaved_.end())
        unsaved_.erase(unsaved);
}

SqlitePreferenceStore::~SqlitePreferenceStore() = default;

void SqlitePreferenceStore::CloseDatabase::operator()(sqlite3* db) const
{
    sqlite3_close(db);
}

void SqlitePreferenceStore::FinalizeStatement::operator()(sqlite3_stmt* statement) const
{
    sqlite3_finalize(statement);
}

SqlitePreferenceStore::SqlitePreferenceStore(std::string path, Debug& debug, Connection connection)
    : path_(std::move(path)), debug_(debug), connection_(std::move(connection))
{
}

SqlitePreferenceStore::OpenOutcome SqlitePreferenceStore::Connect(const std::string& path, int busyTimeoutMs,
                                                                  Connection& connection, std::string& problem)
{
    // SQLite would throw away the -wal and -journal files next to a file that is not a database; checked
    // here first, they are moved aside with it instead.
    if (!HasDatabaseHeader(path)) {
        problem = "file is not a database";
        return OpenOutcome::Damaged;
    }
    sqlite3* raw = nullptr;
    int code = sqlite3_open_v2(path.c_str(), &raw, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    Database db(raw);  // closes on every early return, even after a failed open
    if (code != SQLITE_OK) {
        problem = raw ? sqlite3_errmsg(raw) : sqlite3_errstr(code);
        return Classify(code);
    }
    sqlite3_busy_timeout(db.get(), busyTimeoutMs);
    Connection opened;
    OpenOutcome outcome = Check(db.get(), problem);
    if (outcome == OpenOutcome::Ready)
        outcome = Prepare(db.get(), opened, problem);
    if (outcome != OpenOutcome::Ready)
        return outcome;
    if (!Run(db.get(), "PRAGMA journal_mode = WAL", code) || !Run(db.get(), "PRAGMA synchronous = FULL", code)) {
        problem = sqlite3_errmsg(db.get());
        return Classify(code);
    }
    opened.db = std::move(db);
    connection = std::move(opened);
    return OpenOutcome::Ready;
}

SqlitePreferenceStore::OpenOutcome SqlitePreferenceStore::Check(sqlite3* db, std::string& problem)
{
    // Nothing is written to the file before it has passed the checks, so a file that fails them is moved
    // aside as it was found.
    if (sqlite3_db_readonly(db, "main") == 1) {
        problem = "it is read-only";
        return OpenOutcome::Unusable;
    }
    sqlite3_stmt* raw = nullptr;
    int code = sqlite3_prepare_v2(db, "PRAGMA quick_check", -1, &raw, nullptr);
    Statement check(raw);
    if (code == SQLITE_OK)
        code = sqlite3_step(raw);
    if (code != SQLITE_ROW) {
        problem = sqlite3_errmsg(db);
        return Classify(code);
    }
    auto verdict = reinterpret_cast<const char*>(sqlite3_column_text(raw, 0));
    if (!verdict || std::string_view(verdict) != "ok") {
        problem = "integrity check: " + OneLine(verdict ? verdict : "no answer");
        return OpenOutcome::Damaged;
    }
    return OpenOutcome::Ready;
}

SqlitePreferenceStore::OpenOutcome SqlitePreferenceStore::Prepare(sqlite3* db, Connection& connection,
                                                                  std::string& problem)
{
    // The table is created and both statements prepared in one transaction, undone when a table of the
    // same name turns out to have another layout.
    int code = SQLITE_OK;
    if (!Run(db, "BEGIN IMMEDIATE", code)) {
        problem = sqlite3_errmsg(db);
        return Classify(code);
    }
    sqlite3_stmt* select = nullptr;
    sqlite3_stmt* upsert = nullptr;
    if (Run(db, kCreateTable, code))
        code = sqlite3_prepare_v2(db, kSelect, -1, &select, nullptr);
    connection.select.reset(select);
    if (code == SQLITE_OK)
        code = sqlite3_prepare_v2(db, kUpsert, -1, &upsert, nullptr);
    connection.upsert.reset(upsert);
    if (code == SQLITE_OK && Run(db, "COMMIT", code))
        return OpenOutcome::Ready;
    problem = std::string("its table cannot be used: ") + sqlite3_errmsg(db);
    int ignored = SQLITE_OK;
    Run(db, "ROLLBACK", ignored);
    return Classify(code);
}

SqlitePreferenceStore::OpenOutcome SqlitePreferenceStore::Classify(int code)
{
    // What keeps the file from being used now (locks, permissions, the disk) is not damage: moving the
    // file aside would hide values that are still good.
    switch (code & 0xff) {
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
    case SQLITE_CANTOPEN:
    case SQLITE_READONLY:
    case SQLITE_PERM:
    case SQLITE_AUTH:
    case SQLITE_IOERR:
    case SQLITE_FULL:
    case SQLITE_NOMEM:
        return OpenOutcome::Unusable;
    default:
        return OpenOutcome::Damaged;
    }
}

bool SqlitePreferenceStore::MoveFilesAside(const std::string& path, std::string& movedTo, std::string& error)
{
    if (!AtomicFile::MoveAside(path, movedTo, error))
        return false;
    // Companions follow under the new name, so the set stays openable; a stale journal left next to the
    // fresh file would otherwise be replayed into it.
    for (const char* suffix : kCompanionSuffixes) {
        const std::string companion = path + suffix;
        std::string ignored;
        if (Exists(companion) && !AtomicFile::RenameNoReplace(companion, movedTo + suffix, error) &&
            !AtomicFile::MoveAside(companion, ignored, error))
            return false;
    }
    return true;
}

bool SqlitePreferenceStore::Run(sqlite3* db, const char* sql, int& code)
{
    code = sqlite3_exec(db, sql, nullptr, nullptr, nullptr);
    return code == SQLITE_OK;
}

void SqlitePreferenceStore::BindKey(sqlite3_stmt* statement, std::string_view key)
{
    // The key outlives the step and the bindings are cleared after it, so SQLite need not copy it. A null
    // pointer would bind SQL NULL, so an empty view is bound as "".
    const char* text = key.empty() ? "" : key.data();
    sqlite3_bind_text(statement, 1, text, static_cast<int>(key.size()), SQLITE_STATIC);
}

void SqlitePreferenceStore::ReportFailure(const char* action, std::string_view key, const char* outcome)
{
    if (failureReported_)
        return;
    failureReported_ = true;
    debug_.LogError("Preferences file " + path_ + ": " + action + " \"" + std::string(key) + "\" (" +
                    sqlite3_errmsg(connection_.db.get()) + "); " + outcome);
}

}  // namespace engine
