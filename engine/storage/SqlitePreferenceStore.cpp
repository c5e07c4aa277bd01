#include "engine/storage/SqlitePreferenceStore.h"

#include "engine/log/Debug.h"
#include "engine/log/LogEscape.h"
#include "engine/storage/AtomicFile.h"
#include "engine/storage/MemoryPreferenceStore.h"

#include <climits>
#include <cstring>
#include <fstream>
#include <mutex>
#include <sqlite3.h>
#include <sys/stat.h>

namespace engine {

namespace {

constexpr const char* kCreateTable =
    "CREATE TABLE IF NOT EXISTS prefs (key TEXT PRIMARY KEY NOT NULL, value INTEGER NOT NULL) WITHOUT ROWID";
constexpr const char* kHasTable = "SELECT 1 FROM sqlite_master WHERE type = 'table' AND name = 'prefs'";
constexpr const char* kSelectAll = "SELECT key, value FROM prefs";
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
    Values values;
    std::string problem;
    OpenOutcome outcome = Connect(path, busyTimeoutMs, connection, values, problem, debug);
    if (outcome == OpenOutcome::Ready)
        return std::unique_ptr<PreferenceStore>(
            new SqlitePreferenceStore(path, debug, std::move(connection), std::move(values)));
    if (outcome == OpenOutcome::Locked) {
        debug.LogError(prefix + " is locked by another program and cannot be read (" + problem +
                       "); progress is read-only for this run: it starts from the defaults and nothing is saved");
        return std::make_unique<MemoryPreferenceStore>();
    }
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
    values.clear();
    if (Connect(path, busyTimeoutMs, connection, values, freshProblem, debug) != OpenOutcome::Ready) {
        debug.LogError(prefix + " is damaged (" + problem + "); moved it to " + movedTo +
                       ", but a fresh one cannot be opened (" + freshProblem + ")" + inMemory);
        return std::make_unique<MemoryPreferenceStore>();
    }
    debug.LogError(prefix + " is damaged (" + problem + "); moved it to " + movedTo + " and started a fresh one");
    return std::unique_ptr<PreferenceStore>(
        new SqlitePreferenceStore(path, debug, std::move(connection), std::move(values)));
}

int SqlitePreferenceStore::GetInt(std::string_view key)
{
    std::lock_guard lock(mutex_);
    const auto found = values_.find(key);
    return found == values_.end() ? 0 : found->second.value;
}

void SqlitePreferenceStore::SetInt(std::string_view key, int value)
{
    {
        std::lock_guard lock(mutex_);
        auto found = values_.find(key);
        if (found == values_.end())
            found = values_.emplace(std::string(key), Slot{}).first;
        else if (found->second.value == value)
            return;  // queued already, or in the file as it is
        found->second.value = value;
        found->second.queued = true;
    }
    writer_.Wake();
}

void SqlitePreferenceStore::Poll()
{
    std::string report;
    {
        std::lock_guard lock(mutex_);
        if (report_.empty())
            return;
        report.swap(report_);
    }
    debug_.LogError(report);
}

void SqlitePreferenceStore::Flush()
{
    writer_.Flush();
}

SqlitePreferenceStore::~SqlitePreferenceStore()
{
    writer_.Stop();  // writes what is queued, a last time
    Poll();
    std::lock_guard lock(mutex_);
    const std::size_t lost = QueuedCount();
    if (lost > 0)
        debug_.LogError(Unsaved(lastProblem_) + (lost == 1 ? "; the change is lost" : "; the changes are lost"));
}

void SqlitePreferenceStore::CloseDatabase::operator()(sqlite3* db) const
{
    sqlite3_close(db);
}

void SqlitePreferenceStore::FinalizeStatement::operator()(sqlite3_stmt* statement) const
{
    sqlite3_finalize(statement);
}

SqlitePreferenceStore::SqlitePreferenceStore(std::string path, Debug& debug, Connection connection, Values values)
    : path_(std::move(path)), debug_(debug), values_(std::move(values)), connection_(std::move(connection)),
      writer_([this] { return WriteQueued(); })
{
    writer_.Wake();  // sets a new file up for writing (WAL, the table) at once
}

SqlitePreferenceStore::OpenOutcome SqlitePreferenceStore::Connect(const std::string& path, int busyTimeoutMs,
                                                                  Connection& connection, Values& values,
                                                                  std::string& problem, Debug& debug)
{
    // A FIFO or a device would hold the first read for ever; a folder cannot be a store either.
    struct stat info {};
    if (::stat(path.c_str(), &info) == 0 && !S_ISREG(info.st_mode)) {
        problem = "not a regular file";
        return OpenOutcome::Damaged;
    }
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
    // Another program's lock is waited out this long, at every step (SQLite retries meanwhile).
    sqlite3_busy_timeout(db.get(), busyTimeoutMs);
    OpenOutcome outcome = Check(db.get(), problem);
    if (outcome == OpenOutcome::Ready)
        outcome = ReadValues(db.get(), path, values, problem, debug);
    if (outcome != OpenOutcome::Ready)
        return outcome;
    Connection opened;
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

SqlitePreferenceStore::OpenOutcome SqlitePreferenceStore::ReadValues(sqlite3* db, const std::string& path,
                                                                     Values& values, std::string& problem,
                                                                     Debug& debug)
{
    // Reading takes no write lock, so a program that holds one does not keep the values from the game.
    // A new file has no table yet; the writer thread makes it.
    sqlite3_stmt* raw = nullptr;
    int code = sqlite3_prepare_v2(db, kHasTable, -1, &raw, nullptr);
    Statement hasTable(raw);
    if (code == SQLITE_OK)
        code = sqlite3_step(raw);
    if (code == SQLITE_DONE)
        return OpenOutcome::Ready;
    if (code != SQLITE_ROW) {
        problem = sqlite3_errmsg(db);
        return Classify(code);
    }
    // A table of that name in another layout fails one of the two statements.
    sqlite3_stmt* select = nullptr;
    sqlite3_stmt* upsert = nullptr;
    code = sqlite3_prepare_v2(db, kSelectAll, -1, &select, nullptr);
    Statement all(select);
    if (code == SQLITE_OK)
        code = sqlite3_prepare_v2(db, kUpsert, -1, &upsert, nullptr);
    Statement layout(upsert);
    if (code == SQLITE_OK) {
        while ((code = sqlite3_step(select)) == SQLITE_ROW)
            TakeRow(select, path, values, debug);
    }
    if (code == SQLITE_DONE)
        return OpenOutcome::Ready;
    values.clear();
    const OpenOutcome outcome = Classify(code);
    problem = outcome == OpenOutcome::Locked ? sqlite3_errmsg(db)
                                             : std::string("its table cannot be used: ") + sqlite3_errmsg(db);
    return outcome;
}

void SqlitePreferenceStore::TakeRow(sqlite3_stmt* select, const std::string& path, Values& values, Debug& debug)
{
    // Keys are text that may hold any byte, a zero too: read with their length.
    const auto* bytes = static_cast<const char*>(sqlite3_column_blob(select, 0));
    std::string key(bytes ? bytes : "", static_cast<std::size_t>(sqlite3_column_bytes(select, 0)));
    const sqlite3_int64 value = sqlite3_column_int64(select, 1);
    if (value < INT_MIN || value > INT_MAX) {
        debug.LogWarning("Preferences file " + path + ": the value of \"" + EscapeForLog(key) +
                         "\" is out of range and reads as 0");
        return;
    }
    values.insert_or_assign(std::move(key), Slot{static_cast<int>(value), false});
}

SqlitePreferenceStore::OpenOutcome SqlitePreferenceStore::Classify(int code)
{
    // What keeps the file from being used now (locks, permissions, the disk) is not damage: moving the
    // file aside would hide values that are still good.
    switch (code & 0xff) {
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
        return OpenOutcome::Locked;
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

// --- the writer thread ---

bool SqlitePreferenceStore::WriteQueued()
{
    batch_.clear();
    {
        std::lock_guard lock(mutex_);
        for (const auto& [key, slot] : values_) {
            if (slot.queued)
                batch_.emplace_back(key, slot.value);
        }
    }
    std::string problem;
    const bool written = ReadyToWrite(problem) && (batch_.empty() || Commit(problem));
    std::lock_guard lock(mutex_);
    if (written) {
        for (const auto& [key, value] : batch_) {
            auto found = values_.find(key);
            if (found != values_.end() && found->second.value == value)
                found->second.queued = false;  // a key set again meanwhile stays queued
        }
        failing_ = false;
        lastProblem_.clear();
        return true;
    }
    lastProblem_ = problem;
    if (!failing_ && !batch_.empty())
        report_ = Unsaved(problem) + "; kept, and saved once the file can be written";
    failing_ = failing_ || !batch_.empty();
    return false;
}

bool SqlitePreferenceStore::ReadyToWrite(std::string& problem)
{
    if (setUp_)
        return true;
    sqlite3* db = connection_.db.get();
    int code = SQLITE_OK;
    const bool ready = Run(db, "PRAGMA journal_mode = WAL", code) && Run(db, "PRAGMA synchronous = FULL", code) &&
                       Run(db, kCreateTable, code);
    sqlite3_stmt* upsert = nullptr;
    if (ready)
        code = sqlite3_prepare_v2(db, kUpsert, -1, &upsert, nullptr);
    connection_.upsert.reset(upsert);
    setUp_ = ready && code == SQLITE_OK;
    if (!setUp_)
        problem = sqlite3_errmsg(db);
    return setUp_;
}

bool SqlitePreferenceStore::Commit(std::string& problem)
{
    sqlite3* db = connection_.db.get();
    sqlite3_stmt* upsert = connection_.upsert.get();
    int code = SQLITE_OK;
    bool ok = Run(db, "BEGIN IMMEDIATE", code);
    for (std::size_t i = 0; ok && i < batch_.size(); ++i) {
        BindKey(upsert, batch_[i].first);
        sqlite3_bind_int(upsert, 2, batch_[i].second);
        ok = sqlite3_step(upsert) == SQLITE_DONE;
        sqlite3_reset(upsert);
        sqlite3_clear_bindings(upsert);
    }
    ok = ok && Run(db, "COMMIT", code);
    if (ok)
        return true;
    problem = sqlite3_errmsg(db);
    int ignored = SQLITE_OK;
    Run(db, "ROLLBACK", ignored);
    return false;
}

std::size_t SqlitePreferenceStore::QueuedCount() const
{
    std::size_t count = 0;
    for (const auto& [key, slot] : values_)
        count += slot.queued ? 1 : 0;
    return count;
}

std::string SqlitePreferenceStore::Unsaved(std::string_view problem) const
{
    const std::size_t count = QueuedCount();
    std::string first;
    for (const auto& [key, slot] : values_) {
        if (slot.queued) {
            first = key;
            break;
        }
    }
    std::string what = "\"" + EscapeForLog(first) + "\"";
    if (count > 1)
        what += " and " + std::to_string(count - 1) + " more";
    return "Preferences file " + path_ + ": cannot save " + what + " (" + std::string(problem) + ")";
}

}  // namespace engine
