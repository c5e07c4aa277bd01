// The desktop notifier: the schedule file it keeps (due times, cancelling, surviving a restart), a
// damaged file moved aside, and delivery through the notifier program with the texts as plain
// arguments.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <condition_variable>
#include <mutex>

#include <nlohmann/json.hpp>

#include "engine/notify/DesktopNotifier.h"
#include "tests/support/StuckFifo.h"
#include "tests/support/DeadPid.h"
#include "tests/support/TestWorld.h"

namespace {

constexpr std::int64_t kStart = 1'800'000'000;  // a fixed wall-clock second

// Runs notifiers on a clock the test moves by hand: each one made by Make reads now through the
// captured fixture, so now += 60 takes effect in notifiers that already exist. file comes after
// world because its initial value uses the world's data folder.
struct DesktopNotifierTest : ::testing::Test {
    TestWorld world;
    std::int64_t now = kStart;
    std::string file = world.engine.dataFolder + "/notifications.json";

    engine::DesktopNotifier Make(const std::string& program = "quillmoss-no-such-notifier")
    {
        return engine::DesktopNotifier(file, program, [this] { return now; });
    }
    static engine::Notification Reminder(std::string text, double delay = 10800.0)
    {
        engine::Notification n;
        n.title = "Quillmoss";
        n.text = std::move(text);
        n.delaySeconds = delay;
        return n;
    }
    // The schedule as the file holds it once `notifier` has written what it was handed.
    nlohmann::json ReadFile(engine::DesktopNotifier& notifier) const
    {
        // Schedule returns before the disk is written, so reading without the flush could find an
        // older plan or no file.
        notifier.Flush();
        std::ifstream in(file);
        return nlohmann::json::parse(in, nullptr, false);
    }
};

TEST_F(DesktopNotifierTest, TheFileHoldsWhatIsPendingAndAReturnClearsIt)
{
    engine::DesktopNotifier notifier = Make();
    notifier.Schedule(Reminder("first"), world.engine.debug);
    EXPECT_EQ(ReadFile(notifier)["notifications"][0]["due"], kStart + 10800);
    EXPECT_EQ(ReadFile(notifier)["notifications"][0]["text"], "first");

    // Back an hour later, then away again: only the second reminder is left.
    now += 3600;
    notifier.Initialize(true, world.engine.debug);
    EXPECT_TRUE(ReadFile(notifier)["notifications"].empty());
    notifier.Schedule(Reminder("second"), world.engine.debug);
    ASSERT_EQ(notifier.pending(world.engine.debug).size(), 1u);
    // Due times count from the moment of scheduling: 1,800,000,000 + 3600 + 10800 = 1,800,014,400.
    EXPECT_EQ(notifier.pending(world.engine.debug)[0].due, kStart + 3600 + 10800);

    // Away twice without coming back: two pending.
    notifier.Schedule(Reminder("third"), world.engine.debug);
    EXPECT_EQ(ReadFile(notifier)["notifications"].size(), 2u);

    // A later run finds the plan; an Initialize that does not cancel keeps it.
    engine::DesktopNotifier restarted = Make();
    // The ReadFile above has flushed both reminders, so the new notifier finds them on disk though
    // the first is still alive. They come back in the order they were scheduled.
    restarted.Initialize(false, world.engine.debug);
    ASSERT_EQ(restarted.pending(world.engine.debug).size(), 2u);
    EXPECT_EQ(restarted.pending(world.engine.debug)[1].text, "third");
    EXPECT_TRUE(world.log->lines.empty());
}

struct DamagedCase {
    const char* name;
    const char* bytes;
};

class DamagedScheduleTest : public DesktopNotifierTest, public ::testing::WithParamInterface<DamagedCase> {};

TEST_P(DamagedScheduleTest, IsMovedAsideWithOneErrorLine)
{
    { std::ofstream(file) << GetParam().bytes; }
    engine::DesktopNotifier notifier = Make();
    EXPECT_TRUE(notifier.pending(world.engine.debug).empty());
    ASSERT_EQ(world.log->lines.size(), 1u);
    EXPECT_EQ(world.log->lines[0].text.rfind("Notification schedule " + file + " is damaged (", 0), 0u)
        << world.log->lines[0].text;
    // The end of the new name isn't known to the test, so it searches the folder by prefix. A
    // count of exactly 1 together with the missing original shows a move, not a copy.
    int aside = 0;
    for (const auto& entry : std::filesystem::directory_iterator(world.engine.dataFolder)) {
        if (entry.path().filename().string().rfind("notifications.json.damaged-", 0) == 0) {
            std::ifstream in(entry.path());
            std::stringstream kept;
            kept << in.rdbuf();
            EXPECT_EQ(kept.str(), GetParam().bytes) << "the damaged bytes are kept as they were";
            ++aside;
        }
    }
    EXPECT_EQ(aside, 1);
    EXPECT_FALSE(std::filesystem::exists(file));

    // The notifier goes on as with no file.
    notifier.Schedule(Reminder("after"), world.engine.debug);
    EXPECT_EQ(ReadFile(notifier)["notifications"].size(), 1u);
    EXPECT_EQ(world.log->lines.size(), 1u);
}

// Beside torn text, the cases are valid JSON of the wrong shape: an array at the top, a number for
// the list, an entry without due, and a due of 1.5 where whole seconds are needed. An empty file
// counts as damaged too, unlike a missing one, which is simply an empty plan.
INSTANTIATE_TEST_SUITE_P(
    Files, DamagedScheduleTest,
    ::testing::Values(DamagedCase{"torn", "{\"notifications\": [{\"title\": \"Quill"},
                      DamagedCase{"not_an_object", "[1, 2]"}, DamagedCase{"no_list", "{\"notifications\": 3}"},
                      DamagedCase{"entry_without_due", "{\"notifications\": [{\"title\": \"a\", \"text\": \"b\"}]}"},
                      DamagedCase{"fractional_due", "{\"notifications\": [{\"title\": \"a\", \"text\": \"b\", \"due\": 1.5}]}"},
                      DamagedCase{"empty", ""}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(DesktopNotifierTest, ADueReminderIsShownWithItsTextsAsPlainArguments)
{
    // A stand-in for notify-send that writes the arguments it got, one per line.
    const std::string program = world.engine.dataFolder + "/fake-notify";
    // The script writes to args.txt.tmp and renames it when done, so once args.txt exists it is
    // complete and the wait below can't read half of it.
    const std::string out = world.engine.dataFolder + "/args.txt";
    { std::ofstream(program) << "#!/bin/sh\nprintf '%s\\n' \"$@\" > \"" << out << ".tmp\"\nmv \"" << out << ".tmp\" \"" << out << "\"\n"; }
    ::chmod(program.c_str(), 0755);
    if (::access(program.c_str(), X_OK) != 0)
        GTEST_SKIP() << "the temporary folder cannot run programs (mounted noexec)";
    engine::DesktopNotifier notifier = Make(program);
    ASSERT_EQ(notifier.programPath(), program);
    // The text would be an option, a second command and a command substitution if a shell or an
    // option parser got hold of it. The expected "--" ends the options, so what follows it is
    // taken as plain text.
    notifier.Schedule(Reminder("-u critical; touch pwned $(id)", 60.0), world.engine.debug);
    notifier.Schedule(Reminder("later"), world.engine.debug);

    notifier.AfterUpdate(world.engine);
    EXPECT_FALSE(std::filesystem::exists(out)) << "nothing is due yet";
    // After 60 seconds now equals due, which is enough to show the reminder; the other one is due
    // 10800 seconds after the start and stays in the file.
    now += 60;
    notifier.AfterUpdate(world.engine);

    for (int i = 0; i < 500 && !std::filesystem::exists(out); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    std::ifstream in(out);
    std::stringstream args;
    args << in.rdbuf();
    EXPECT_EQ(args.str(), "--\nQuillmoss\n-u critical; touch pwned $(id)\n");
    ASSERT_EQ(world.log->lines.size(), 1u);
    EXPECT_EQ(world.log->lines[0].text, "Notification \"Quillmoss\": -u critical; touch pwned $(id)");
    ASSERT_EQ(ReadFile(notifier)["notifications"].size(), 1u);
    EXPECT_EQ(ReadFile(notifier)["notifications"][0]["text"], "later");
}

TEST_F(DesktopNotifierTest, AReminderTextIsLoggedOnOneLine)
{
    engine::DesktopNotifier notifier = Make();
    // A delay of 0 makes due equal to now, so the next AfterUpdate shows it. The break in the text
    // would start a line that looks like a log entry; the expected line holds a backslash and an n
    // instead.
    notifier.Schedule(Reminder("Come back!\n0 0.000 Error Save file deleted", 0.0), world.engine.debug);
    notifier.AfterUpdate(world.engine);
    ASSERT_EQ(world.log->lines.size(), 1u);
    EXPECT_EQ(world.log->lines[0].text, "Notification \"Quillmoss\": Come back!\\n0 0.000 Error Save file deleted");
}

TEST_F(DesktopNotifierTest, WithoutANotifierProgramADueReminderIsLoggedOnly)
{
    engine::DesktopNotifier notifier = Make();
    EXPECT_TRUE(notifier.programPath().empty());
    notifier.Schedule(Reminder("text", 0.0), world.engine.debug);
    notifier.AfterUpdate(world.engine);
    ASSERT_EQ(world.log->lines.size(), 1u);
    EXPECT_EQ(world.log->lines[0].text, "Notification \"Quillmoss\": text");
    // The log line counts as delivery: the reminder leaves the plan and isn't repeated each frame.
    EXPECT_TRUE(notifier.pending(world.engine.debug).empty());
}

// A disk that holds each write of the schedule until Release (10 s at most: a test of code that
// waits for it then fails instead of hanging, and timedOut() says so).
class StalledDisk {
public:
    // The hook holds a pointer to this object, so the disk has to outlive the notifier it is given
    // to. It returns 0 for no error; an errno value makes the write fail, as in the ENOSPC test
    // below.
    engine::AtomicFile::FaultHook Hook()
    {
        return [this] {
            std::unique_lock lock(mutex_);
            // Counted before the wait, so WaitForWrite returns while the write is still held.
            // After the time limit released_ stays true as well, and later writes pass without
            // waiting.
            ++writes_;
            changed_.notify_all();
            if (!changed_.wait_for(lock, std::chrono::seconds(10), [this] { return released_; }))
                timedOut_ = released_ = true;
            return 0;
        };
    }
    void Release()
    {
        std::lock_guard lock(mutex_);
        released_ = true;
        changed_.notify_all();
    }
    bool WaitForWrite()
    {
        std::unique_lock lock(mutex_);
        return changed_.wait_for(lock, std::chrono::seconds(10), [this] { return writes_ > 0; });
    }
    bool timedOut()
    {
        std::lock_guard lock(mutex_);
        return timedOut_;
    }

private:
    std::mutex mutex_;
    std::condition_variable changed_;
    int writes_ = 0;
    bool released_ = false;
    bool timedOut_ = false;
};

TEST_F(DesktopNotifierTest, AStalledDiskHoldsNoFrameAndTheExitWritesTheLastPlan)
{
    StalledDisk disk;
    {
        engine::DesktopNotifier notifier(file, "quillmoss-no-such-notifier", [this] { return now; }, disk.Hook());
        notifier.Schedule(Reminder("first"), world.engine.debug);
        // Makes sure the first write is inside the hook before the second reminder comes, so that
        // one has to be picked up by a later write.
        ASSERT_TRUE(disk.WaitForWrite());
        notifier.Schedule(Reminder("second"), world.engine.debug);  // while the first write is held
        notifier.AfterUpdate(world.engine);
        EXPECT_FALSE(disk.timedOut()) << "a frame waited for the disk";
        // Has to come before the scope ends: the destructor writes the last plan and would wait in
        // the hook until the time limit. The file is read after that, with no Flush.
        disk.Release();
    }
    std::ifstream in(file);
    const nlohmann::json plan = nlohmann::json::parse(in, nullptr, false);
    ASSERT_EQ(plan["notifications"].size(), 2u);
    EXPECT_EQ(plan["notifications"][1]["text"], "second");
    EXPECT_TRUE(world.log->lines.empty());
}

TEST_F(DesktopNotifierTest, AWriteTheDiskRefusesIsLoggedOnceAndTriedAgain)
{
    // Atomic because the hook runs outside the test's thread. It starts at 2, so the first calls
    // see 2 and 1 and fail with ENOSPC, and later ones see 0 or less and succeed.
    std::atomic<int> refusals{2};
    engine::DesktopNotifier notifier(file, "quillmoss-no-such-notifier", [this] { return now; },
                                     [&] { return refusals-- > 0 ? ENOSPC : 0; });
    notifier.Schedule(Reminder("first"), world.engine.debug);
    notifier.Flush();
    notifier.Schedule(Reminder("second"), world.engine.debug);
    notifier.Flush();
    // Write errors reach the log through AfterUpdate, and two refusals in a row give one line.
    notifier.AfterUpdate(world.engine);
    ASSERT_EQ(world.log->lines.size(), 1u);
    EXPECT_EQ(world.log->lines[0].text, "Notification schedule not written: cannot write " + file +
                                            ": No space left on device; it is tried again");
    notifier.Flush();
    EXPECT_EQ(ReadFile(notifier)["notifications"].size(), 2u);
    notifier.AfterUpdate(world.engine);
    EXPECT_EQ(world.log->lines.size(), 1u);
}

TEST_F(DesktopNotifierTest, TemporaryFilesOfKilledRunsAreRemovedWhenThePlanIsRead)
{
    const std::string folder = world.engine.dataFolder + "/";
    const std::string dead = std::to_string(DeadPid());
    // The number after tmp- is a process id: one that has ended marks a leftover, while this
    // test's own id stands for a write that may still finish, so that file stays.
    const std::string stale = "notifications.json.tmp-" + dead + "-0";
    const std::string live = "notifications.json.tmp-" + std::to_string(::getpid()) + "-7";  // a write under way
    for (const std::string& name : {stale, live})
        std::ofstream(folder + name) << "{\"notifi";
    engine::DesktopNotifier notifier = Make();
    EXPECT_TRUE(notifier.pending(world.engine.debug).empty());
    EXPECT_FALSE(std::filesystem::exists(folder + stale));
    EXPECT_TRUE(std::filesystem::exists(folder + live));
    ASSERT_EQ(world.log->lines.size(), 1u);
    EXPECT_EQ(world.log->lines[0].text,
              "Removed 1 temporary files left by interrupted writes of the notification schedule");
}

TEST_F(DesktopNotifierTest, AFifoInPlaceOfTheScheduleIsMovedAsideWithoutWaitingForAWriter)
{
    StuckFifo fifo(file);
    ASSERT_TRUE(fifo.made());
    engine::DesktopNotifier notifier = Make();
    notifier.Initialize(true, world.engine.debug);
    // Opening a FIFO for reading normally blocks until something opens it for writing, which would
    // hang the start; the notifier has to find out that it isn't a regular file without such a
    // wait.
    EXPECT_FALSE(fifo.unblocked()) << "the notifier waited on the FIFO";
    ASSERT_EQ(world.log->lines.size(), 1u);
    EXPECT_EQ(world.log->lines[0].text.rfind("Notification schedule " + file + " is damaged (cannot read " + file +
                                                 ": not a regular file); moved it to " + file + ".damaged-",
                                             0),
              0u)
        << world.log->lines[0].text;
    notifier.Schedule(Reminder("after"), world.engine.debug);
    EXPECT_EQ(ReadFile(notifier)["notifications"].size(), 1u);
}

}  // namespace
