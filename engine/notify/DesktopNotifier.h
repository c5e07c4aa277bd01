#pragma once
// The desktop's local notifications. Pending reminders live in a schedule file in the data folder
// (JSON, written atomically), rewritten on every schedule and cleared on a cancelling Initialize,
// so the plan outlives the process. While the game runs it delivers what comes due itself: one
// log line, and `notify-send` where it is installed, started through posix_spawnp with an argument
// vector (no shell reads the texts). Due times are wall-clock seconds since 1970 (UTC).
//
// A schedule file that cannot be read as one (or is no regular file at all) is moved aside
// ("<file>.damaged-<stamp>") with one error line, and the notifier starts with nothing pending.
// Temporary files that writes of killed runs left behind are removed when the plan is first read.
//
// The file is written on a WriterThread the notifier owns, so no frame (a focus change, a reminder
// coming due) waits for the fsync: each change hands the whole new plan over, a plan not yet
// written gives way to a newer one, and a write that fails is logged once (in AfterUpdate) and
// tried again. The destructor writes the last plan handed over.

#include <atomic>
#include <cstdint>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include <sys/types.h>

#include "engine/notify/Notifier.h"
#include "engine/storage/AtomicFile.h"
#include "engine/storage/WriterThread.h"

namespace engine {

class DesktopNotifier : public Notifier {
public:
    using Clock = std::function<std::int64_t()>;  // now, in seconds since 1970 (UTC)

    struct Entry {
        std::string title;
        std::string text;
        std::string customData;
        std::int64_t due = 0;
    };

    void Initialize(bool cancelPending, Debug& debug) override;
    void Schedule(const Notification& notification, Debug& debug) override;
    // Delivers what has come due; a frame with nothing due reads the clock and nothing else.
    void AfterUpdate(Engine& engine) override;

    // Reminders not yet delivered, in the order they were scheduled (read from the file first).
    const std::vector<Entry>& pending(Debug& debug);
    // The notifier program found on PATH; empty when there is none (deliveries are logged only).
    const std::string& programPath() const { return programPath_; }
    // Returns once the plan handed over before the call is in the file, or its write has failed once.
    void Flush() { writer_.Flush(); }

    // `scheduleFile` is the schedule's path; `program` is looked up on PATH (tests may name another
    // or an absent one); `clock` defaults to the system's. `writeHook` runs in each write of the file
    // just before its rename (tests stall or fail the disk with it; see AtomicFile::Write).
    explicit DesktopNotifier(std::string scheduleFile, const std::string& program = "notify-send", Clock clock = {},
                             AtomicFile::FaultHook writeHook = {});
    ~DesktopNotifier() override;

    // The full path of an executable `program` on PATH (or `program` itself when it holds a '/'
    // and is executable); empty when there is none.
    static std::string FindOnPath(const std::string& program);

private:
    void EnsureLoaded(Debug& debug);
    bool Read(std::vector<Entry>& entries, std::string& problem) const;
    // Hands the plan over to the writer thread.
    void Save();
    void Deliver(const Entry& entry, Debug& debug);
    void ReportWrites(Debug& debug);
    // The writer thread: writes the newest plan handed over; false when the file refused it.
    bool WritePlan();
    void Reap();
    void NoteNextDue();

    std::string file_;
    std::string programPath_;
    Clock clock_;
    std::vector<Entry> pending_;
    std::vector<Entry> due_;  // kept between frames so a delivery reuses its capacity
    std::vector<pid_t> running_;
    std::int64_t nextDue_ = 0;  // the earliest due time of pending_; unused while it is empty
    bool loaded_ = false;
    bool fileEmpty_ = false;  // the plan handed over last holds nothing (or there is no file)

    // Shared with the writer thread, under planMutex_.
    AtomicFile::FaultHook writeHook_;
    std::mutex planMutex_;
    std::optional<std::string> plan_;  // the newest plan not yet written
    std::string report_;               // a failed write, for ReportWrites to log
    bool writeFailing_ = false;        // one line per run of failures
    std::atomic<bool> reportWaiting_{false};
    WriterThread writer_;  // last: its thread starts once everything above is in place
};

}  // namespace engine
