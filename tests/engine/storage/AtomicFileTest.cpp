/*
 * Exercises AtomicFile on real files in a temporary folder: replacing a file, reading it whole,
 * and moving it out of the way under a new name. The success tests compare contents and the folder
 * listing, because a forgotten temporary file shows up only in the listing. The failure tests
 * require the reason in the error text and the folder left as it was. An optional fault hook
 * passed to Write brings about a failure that is hard to cause for real.
 */
#include "engine/storage/AtomicFile.h"

#include "tests/engine/storage/TempFolder.h"

#include <cerrno>
#include <cstring>
#include <gtest/gtest.h>

namespace engine {
namespace {

using testing::TempFolder;

TEST(AtomicFile, WriteReplacesTheWholeFileAndLeavesNoTemporaryBehind)
{
    TempFolder temp;
    const std::string path = temp / "save.bin";
    // Larger than one read buffer, with every byte value, then something shorter so a leftover tail shows.
    std::vector<uint8_t> big(200 * 1024);
    // 7 shares no factor with 256, so any 256 consecutive bytes contain every value once; i = 37
    // gives 259, stored as 3.
    for (size_t i = 0; i < big.size(); ++i)
        big[i] = static_cast<uint8_t>(i * 7);
    for (const std::vector<uint8_t>& bytes : {big, TempFolder::Bytes("short"), std::vector<uint8_t>{}}) {
        std::string error;
        ASSERT_TRUE(AtomicFile::Write(path, bytes, error)) << error;
        // Starts non-empty so that a ReadAll which appends, or leaves the vector alone for an
        // empty file, is caught.
        std::vector<uint8_t> read{1, 2, 3};
        ASSERT_TRUE(AtomicFile::ReadAll(path, read, error)) << error;
        EXPECT_EQ(read, bytes);
        EXPECT_EQ(temp.Entries(), std::set<std::string>{"save.bin"});
    }
}

TEST(AtomicFile, ReadAllOfAMissingFileGivesTheReason)
{
    TempFolder temp;
    std::vector<uint8_t> bytes;
    std::string error;
    EXPECT_FALSE(AtomicFile::ReadAll(temp / "none", bytes, error));
    EXPECT_NE(error.find(temp / "none"), std::string::npos) << error;
    // The expected wording comes from strerror, so the test does not depend on one system's
    // phrasing.
    EXPECT_NE(error.find(std::strerror(ENOENT)), std::string::npos) << error;
}

struct FailedWriteCase {
    const char* name;
    const char* target;  // inside the temp folder
    bool targetIsFolder;
    int injectedErrno;  // returned by the fault hook after the temporary is written; 0 for none
    // The error whose strerror text must appear in the message. It differs from injectedErrno when
    // the failure comes from the file system itself.
    int expectedErrno;
};

class AtomicFileFailedWrite : public ::testing::TestWithParam<FailedWriteCase> {};

TEST_P(AtomicFileFailedWrite, KeepsWhatWasThereAndRemovesTheTemporary)
{
    const FailedWriteCase& c = GetParam();
    TempFolder temp;
    const std::string path = temp / c.target;
    if (c.targetIsFolder)
        std::filesystem::create_directory(path);
    else
        TempFolder::WriteFile(path, TempFolder::Bytes("old contents"));
    // Taken before the write, so the later comparison shows both that the target is still there
    // and that no temporary was added.
    const auto before = temp.Entries();

    std::string error;
    auto fault = [&] { return c.injectedErrno; };
    EXPECT_FALSE(AtomicFile::Write(path, TempFolder::Bytes("new"), error, fault));

    EXPECT_NE(error.find(path), std::string::npos) << error;
    EXPECT_NE(error.find(std::strerror(c.expectedErrno)), std::string::npos) << error;
    EXPECT_EQ(temp.Entries(), before);
    // A folder has no contents to read back; for it the listing is the whole check.
    if (!c.targetIsFolder) {
        EXPECT_EQ(TempFolder::ReadFile(path), TempFolder::Bytes("old contents"));
    }
}

// The first case reports a full disk through the hook. The second injects nothing: a file cannot
// replace a folder, which the system reports as EISDIR.
INSTANTIATE_TEST_SUITE_P(
    Faults, AtomicFileFailedWrite,
    ::testing::Values(FailedWriteCase{"DiskFullBeforeRename", "save.bin", false, ENOSPC, ENOSPC},
                      FailedWriteCase{"TargetIsAFolder", "save.bin", true, 0, EISDIR}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(AtomicFile, WriteIntoAMissingFolderFails)
{
    TempFolder temp;
    std::string error;
    EXPECT_FALSE(AtomicFile::Write(temp / "gone/save.bin", TempFolder::Bytes("x"), error));
    EXPECT_NE(error.find(std::strerror(ENOENT)), std::string::npos) << error;
    EXPECT_TRUE(temp.Entries().empty());
}

TEST(AtomicFile, MoveAsideTakesATimestampedNameThatIsFree)
{
    TempFolder temp;
    const std::string path = temp / "prefs";
    const std::time_t when = 1709618828;  // 2024-03-05 06:07:08 UTC
    const std::string stamped = path + ".damaged-20240305-060708";
    // The plain stamped name and its "-1" form are both taken, so the first free name is "-2".
    // Their contents differ so that overwriting either one would show.
    TempFolder::WriteFile(stamped, TempFolder::Bytes("first"));
    TempFolder::WriteFile(stamped + "-1", TempFolder::Bytes("second"));
    TempFolder::WriteFile(path, TempFolder::Bytes("third"));

    std::string movedTo;
    std::string error;
    // The time is passed in, which makes the stamped name predictable.
    ASSERT_TRUE(AtomicFile::MoveAside(path, movedTo, error, when)) << error;

    EXPECT_EQ(movedTo, stamped + "-2");
    EXPECT_FALSE(std::filesystem::exists(path));
    EXPECT_EQ(TempFolder::ReadFile(stamped), TempFolder::Bytes("first"));
    EXPECT_EQ(TempFolder::ReadFile(stamped + "-1"), TempFolder::Bytes("second"));
    EXPECT_EQ(TempFolder::ReadFile(movedTo), TempFolder::Bytes("third"));
}

TEST(AtomicFile, MoveAsideOfAMissingFileFailsAndCreatesNothing)
{
    TempFolder temp;
    std::string movedTo;
    std::string error;
    EXPECT_FALSE(AtomicFile::MoveAside(temp / "none", movedTo, error));
    EXPECT_NE(error.find(std::strerror(ENOENT)), std::string::npos) << error;
    EXPECT_TRUE(temp.Entries().empty());
}

}  // namespace
}  // namespace engine
