// The writer thread on its own: a write the disk refused is tried again by itself (a lock that
// goes away later must not wait for the next change), and stopping writes once more.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

#include "engine/storage/WriterThread.h"

namespace {

using namespace std::chrono_literals;

TEST(WriterThread, ARefusedWriteIsTriedAgainWithoutAnotherWake)
{
    std::atomic<int> attempts{0};
    engine::WriterThread writer([&] { return ++attempts >= 3; }, 1ms, 4ms);
    writer.Wake();
    for (int i = 0; i < 5000 && attempts < 3; ++i)
        std::this_thread::sleep_for(1ms);
    EXPECT_EQ(attempts, 3);
    std::this_thread::sleep_for(20ms);
    EXPECT_EQ(attempts, 3) << "a write that went through is not repeated";
}

TEST(WriterThread, StoppingWritesOnceMoreAndAFlushAfterItReturnsAtOnce)
{
    std::atomic<int> writes{0};
    engine::WriterThread writer([&] {
        ++writes;
        return true;
    });
    writer.Flush();
    EXPECT_EQ(writes, 1);
    writer.Stop();
    EXPECT_EQ(writes, 2);
    writer.Flush();
    writer.Wake();
    EXPECT_EQ(writes, 2);
}

}  // namespace
