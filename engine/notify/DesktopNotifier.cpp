/*
 * Holds scheduled notifications in memory, mirrors them to a JSON file and shows each due one by
 * logging it and, if a helper program was found, launching it. Schedule and AfterUpdate change
 * pending_ and then call Save, which turns the whole list into text and wakes writer_. WritePlan,
 * run by writer_, does the file work and leaves a failure text that a later AfterUpdate logs.
 * planMutex_ guards what the two sides exchange: plan_ and report_. The stored schedule is read
 * once, by whichever of Initialize, Schedule or pending is called first.
 */
#include "engine/notify/DesktopNotifier.h"

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <span>

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <nlohmann/json.hpp>

#include "engine/core/Engine.h"
#include "engine/log/Debug.h"
#include "engine/log/LogEscape.h"
#include "engine/storage/AtomicFile.h"

// POSIX leaves this declaration to the program; Deliver passes it on so the helper inherits this
// process's environment.
extern char** environ;

namespace engine {

void DesktopNotifier::Initialize(bool cancelPending, Debug& debug)
{
    // Loading comes before cancelling; a load after it would bring the stored entries back.
    EnsureLoaded(debug);
    if (!cancelPending)
        return;
    pending_.clear();
    if (!fileEmpty_)
        Save();
}

void DesktopNotifier::Schedule(const Notification& notification, Debug& debug)
{
    EnsureLoaded(debug);
    // A negative delay becomes due now, and the upper bound keeps a huge or infinite one within
    // range of the integer cast. The cast drops fractions, so 2.9 seconds counts as 2.
    const double delay = std::clamp(notification.delaySeconds, 0.0, 1e10);
    Entry entry{notification.title, notification.text, notification.customData,
                clock_() + static_cast<std::int64_t>(delay)};
    pending_.push_back(std::move(entry));
    NoteNextDue();
    Save();
}

void DesktopNotifier::AfterUpdate(Engine& engine)
{
    // The atomic flag spares a frame without a report from taking the mutex.
    if (reportWaiting_.load(std::memory_order_acquire))
        ReportWrites(engine.debug);
    // Nothing is delivered before the schedule is loaded. Due times are absolute, so entries that
    // fell due while the game was closed go out on the first update after loading.
    if (!loaded_ || pending_.empty() || clock_() < nextDue_) {
        if (!running_.empty())
            Reap();
        return;
    }
    const std::int64_t now = clock_();
    due_.clear();
    std::size_t kept = 0;
    for (Entry& entry : pending_) {
        if (entry.due <= now)
            due_.push_back(std::move(entry));
        else
            pending_[kept++] = std::move(entry);
    }
    pending_.resize(kept);
    NoteNextDue();
    // The shortened schedule is handed over before delivery, which works from due_ alone. An entry
    // whose helper fails to start is logged and not put back.
    Save();
    for (const Entry& entry : due_)
        Deliver(entry, engine.debug);
}

const std::vector<DesktopNotifier::Entry>& DesktopNotifier::pending(Debug& debug)
{
    EnsureLoaded(debug);
    return pending_;
}

DesktopNotifier::DesktopNotifier(std::string scheduleFile, const std::string& program, Clock clock,
                                 AtomicFile::FaultHook writeHook)
    : file_(std::move(scheduleFile)), programPath_(FindOnPath(program)), clock_(std::move(clock)),
      writeHook_(std::move(writeHook)), writer_([this] { return WritePlan(); })
{
    if (!clock_) {
        // Wall-clock seconds since the epoch keep their meaning across restarts, which stored due
        // times depend on.
        clock_ = [] {
            using namespace std::chrono;
            return static_cast<std::int64_t>(duration_cast<seconds>(system_clock::now().time_since_epoch()).count());
        };
    }
}

DesktopNotifier::~DesktopNotifier()
{
    writer_.Stop();  // writes the last plan handed over
    // Collects helpers that have ended, without waiting for those still running.
    Reap();
}

// Runs once, in the constructor, so later changes to PATH have no effect. An empty result makes
// Deliver log only.
std::string DesktopNotifier::FindOnPath(const std::string& program)
{
    if (program.empty())
        return {};
    // A name with a slash is taken as a path and never searched for.
    if (program.find('/') != std::string::npos)
        return ::access(program.c_str(), X_OK) == 0 ? program : std::string();
    const char* path = std::getenv("PATH");
    std::string_view folders = path ? path : "/usr/bin:/bin";
    while (!folders.empty()) {
        // Cuts off one folder per round: "/a::/b" yields "/a", an empty entry and "/b". Without a
        // colon the rest is the last folder.
        const std::size_t colon = folders.find(':');
        const std::string_view folder = folders.substr(0, colon);
        folders = colon == std::string_view::npos ? std::string_view() : folders.substr(colon + 1);
        if (folder.empty())
            continue;  // an empty entry means the working folder, which is no place to run helpers from
        const std::string candidate = std::string(folder) + "/" + program;
        if (::access(candidate.c_str(), X_OK) == 0)
            return candidate;
    }
    return {};
}

// --- helpers ---

void DesktopNotifier::EnsureLoaded(Debug& debug)
{
    if (loaded_)
        return;
    // Set before reading, so a damaged file is handled and reported once and not on every call.
    loaded_ = true;
    const int removed = AtomicFile::RemoveStaleTemporaries(file_);
    if (removed > 0)
        debug.Log("Removed " + std::to_string(removed) +
                  " temporary files left by interrupted writes of the notification schedule");
    std::error_code ignored;
    if (!std::filesystem::exists(file_, ignored)) {
        fileEmpty_ = true;
        return;
    }
    std::string problem;
    if (Read(pending_, problem)) {
        fileEmpty_ = pending_.empty();
        NoteNextDue();
        return;
    }
    // Read may have added entries before it met the bad one; a damaged schedule counts as a whole.
    pending_.clear();
    std::string movedTo;
    std::string moveError;
    if (AtomicFile::MoveAside(file_, movedTo, moveError)) {
        fileEmpty_ = true;
        debug.LogError("Notification schedule " + file_ + " is damaged (" + problem + "); moved it to " + movedTo);
    } else {
        debug.LogError("Notification schedule " + file_ + " is damaged (" + problem + ") and cannot be moved aside (" +
                       moveError + "); it will be written over");
    }
}

bool DesktopNotifier::Read(std::vector<Entry>& entries, std::string& problem) const
{
    std::vector<uint8_t> bytes;
    if (!AtomicFile::ReadAll(file_, bytes, problem))
        return false;
    // The last argument turns exceptions off; bad text yields a discarded value instead.
    const nlohmann::json schedule = nlohmann::json::parse(bytes.begin(), bytes.end(), nullptr, false);
    if (schedule.is_discarded()) {
        problem = "not JSON";
        return false;
    }
    const auto list = schedule.is_object() ? schedule.find("notifications") : schedule.end();
    if (list == schedule.end() || !list->is_array()) {
        problem = "no \"notifications\" list";
        return false;
    }
    for (const nlohmann::json& item : *list) {
        // Types are checked first because get throws on a mismatch. customData may be missing and
        // then reads as empty, while a due time of 1.5 is rejected.
        const bool whole = item.is_object() && item.contains("title") && item["title"].is_string() &&
                           item.contains("text") && item["text"].is_string() && item.contains("due") &&
                           item["due"].is_number_integer() &&
                           (!item.contains("customData") || item["customData"].is_string());
        if (!whole) {
            problem = "an entry lacks its title, text or whole-second due time";
            return false;
        }
        entries.push_back(Entry{item["title"].get<std::string>(), item["text"].get<std::string>(),
                                item.value("customData", std::string()), item["due"].get<std::int64_t>()});
    }
    return true;
}

void DesktopNotifier::Save()
{
    nlohmann::json list = nlohmann::json::array();
    for (const Entry& entry : pending_)
        list.push_back({{"title", entry.title}, {"text", entry.text}, {"customData", entry.customData}, {"due", entry.due}});
    std::string text = nlohmann::json{{"notifications", std::move(list)}}.dump(1) + "\n";
    {
        // Replaces a plan not yet picked up, so several changes in quick succession may cost a
        // single write of the newest list.
        std::lock_guard lock(planMutex_);
        plan_ = std::move(text);
    }
    writer_.Wake();
    fileEmpty_ = pending_.empty();
}

void DesktopNotifier::ReportWrites(Debug& debug)
{
    std::string report;
    {
        // Text and flag change under one lock, so a report made just afterwards raises the flag
        // again and is not lost. Logging waits until the lock is released.
        std::lock_guard lock(planMutex_);
        report.swap(report_);
        reportWaiting_.store(false, std::memory_order_release);
    }
    if (!report.empty())
        debug.LogError(report);
}

// Returns true when the plan was written or there was none, false when the write failed and a plan
// remains to be tried.
bool DesktopNotifier::WritePlan()
{
    std::string text;
    {
        std::lock_guard lock(planMutex_);
        if (!plan_)
            return true;
        // Taking the text out lets the lock go during the file write, so Save does not wait for
        // the disk.
        text = std::move(*plan_);
        plan_.reset();
    }
    std::string error;
    const auto* bytes = reinterpret_cast<const uint8_t*>(text.data());
    const bool written = AtomicFile::Write(file_, std::span<const uint8_t>(bytes, text.size()), error, writeHook_);
    std::lock_guard lock(planMutex_);
    if (written) {
        writeFailing_ = false;
        return true;
    }
    if (!plan_)
        plan_ = std::move(text);  // tried again later, unless a newer plan came meanwhile
    // Only the first failure in a row is reported: fail, fail, success, fail gives two reports.
    if (!writeFailing_) {
        report_ = "Notification schedule not written: " + error + "; it is tried again";
        reportWaiting_.store(true, std::memory_order_release);
    }
    writeFailing_ = true;
    return false;
}

void DesktopNotifier::Deliver(const Entry& entry, Debug& debug)
{
    debug.Log("Notification \"" + EscapeForLog(entry.title) + "\": " + EscapeForLog(entry.text));
    if (programPath_.empty())
        return;
    Reap();
    // argv needs writable strings, hence the local copies. No shell is involved, so quotes or
    // spaces in a title reach the helper unchanged.
    std::string program = programPath_;
    std::string endOfOptions = "--";  // a title that starts with '-' stays a title
    std::string title = entry.title;
    std::string text = entry.text;
    char* argv[] = {program.data(), endOfOptions.data(), title.data(), text.data(), nullptr};
    pid_t pid = 0;
    // posix_spawn returns the error number itself, which is why strerror gets this value and not
    // errno.
    const int error = ::posix_spawn(&pid, program.c_str(), nullptr, nullptr, argv, environ);
    if (error != 0) {
        debug.LogError("Could not show notification \"" + EscapeForLog(entry.title) + "\": " + programPath_ + ": " +
                       std::strerror(error));
        return;
    }
    running_.push_back(pid);
}

void DesktopNotifier::Reap()
{
    std::size_t kept = 0;
    for (const pid_t pid : running_) {
        int status = 0;
        // Zero means the helper still runs, so its pid is kept. Any other result drops it;
        // collecting an ended child keeps it from staying a zombie.
        if (::waitpid(pid, &status, WNOHANG) == 0)
            running_[kept++] = pid;
    }
    running_.resize(kept);
}

void DesktopNotifier::NoteNextDue()
{
    // The first entry replaces this zero, so dues 30, 12, 20 give 12. With an empty list the zero
    // stays, and AfterUpdate tests for empty before comparing.
    nextDue_ = 0;
    for (std::size_t i = 0; i < pending_.size(); ++i)
        nextDue_ = i == 0 ? pending_[i].due : std::min(nextDue_, pending_[i].due);
}

}  // namespace engine
