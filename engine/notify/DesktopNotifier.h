#pragma once
// The desktop's local notifications. Pending reminders live in a schedule file in the data folder
// (JSON, written atomically), rewritten on every schedule and cleared on a cancelling Initialize,
// so the plan outlives the process. While the game runs it delivers what comes due itself: one
// log line, and `notify-send` where it is installed, started through posix_spawnp with an argument
// vector (no shell reads the texts). Due times are wall-clock seconds since 1970 (UTC).
//
// A schedule file that cannot be read as one is moved aside ("<file>.damaged-<stamp>") with one
// error line, and the notifier starts with nothing pending.

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include <sys/types.h>

#include "engine/notify/Notifier.h"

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

    // `scheduleFile` is the schedule's path; `program` is looked up on PATH (tests may name another
    // or an absent one); `clock` defaults to the system's.
    explicit DesktopNotifier(std::string scheduleFile, const std::string& program = "notify-send", Clock clock = {});
    ~DesktopNotifier() override;

    // The full path of an executable `program` on PATH (or `program` itself when it holds a '/'
    // and is executable); empty when there is none.
    static std::string FindOnPath(const std::string& program);

private:
    void EnsureLoaded(Debug& debug);
    bool Read(std::vector<Entry>& entries, std::string& problem) const;
    void Save(Debug& debug);
    void Deliver(const Entry& entry, Debug& debug);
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
    bool fileEmpty_ = false;  // the file is known to hold nothing (or not to exist)
};

}  // namespace engine
