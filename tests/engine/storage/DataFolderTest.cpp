/*
 * Checks how the data folder's path is chosen and how the folder is created. Resolve only works
 * out a path from an explicit folder and the environment; Create makes a folder, and Prepare does
 * both in one call. The table covers the order of the sources and the handling of slashes, and the
 * other tests cover real folders and the errors.
 */
#include "engine/storage/DataFolder.h"

#include "tests/engine/storage/TempFolder.h"

#include <gtest/gtest.h>

namespace engine {
namespace {

using testing::TempFolder;

struct ResolveCase {
    const char* name;
    const char* explicitDir;
    // Filled in the order XDG data folder, then home folder; an empty string stands for one that
    // is not set.
    DataFolder::Environment env;
    const char* expected;
};

class DataFolderResolve : public ::testing::TestWithParam<ResolveCase> {};

TEST_P(DataFolderResolve, PicksTheFirstUsableSourceWithoutTrailingSlash)
{
    const ResolveCase& c = GetParam();
    std::string path;
    std::string error;
    ASSERT_TRUE(DataFolder::Resolve(c.explicitDir, c.env, path, error)) << error;
    EXPECT_EQ(path, c.expected);
}

// An explicit folder is used as given, even when relative, while the other sources get "quillmoss"
// appended. A relative XDG path is skipped in favour of home. Trailing slashes go, but "/" itself
// stays "/".
INSTANTIATE_TEST_SUITE_P(
    Sources, DataFolderResolve,
    ::testing::Values(
        ResolveCase{"ExplicitWins", "/games/qm", {"/xdg", "/home/a"}, "/games/qm"},
        ResolveCase{"ExplicitTrailingSlashes", "/games/qm//", {"", "/home/a"}, "/games/qm"},
        ResolveCase{"ExplicitRoot", "/", {"", "/home/a"}, "/"},
        ResolveCase{"ExplicitRelativeKept", "run/data/", {"", "/home/a"}, "run/data"},
        ResolveCase{"Xdg", "", {"/xdg/data/", "/home/a"}, "/xdg/data/quillmoss"},
        ResolveCase{"RelativeXdgIgnored", "", {"xdg/data", "/home/a"}, "/home/a/.local/share/quillmoss"},
        ResolveCase{"Home", "", {"", "/home/a/"}, "/home/a/.local/share/quillmoss"},
        ResolveCase{"HomeIsRoot", "", {"", "/"}, "/.local/share/quillmoss"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(DataFolder, NothingToResolveFromIsAnError)
{
    std::string path;
    std::string error;
    // The relative XDG path does not count and home is empty, so no source is left.
    EXPECT_FALSE(DataFolder::Resolve("", {"relative", ""}, path, error));
    EXPECT_NE(error.find("HOME"), std::string::npos) << error;
}

TEST(DataFolder, PrepareCreatesTheFolderWithParentsAndAcceptsAnExistingOne)
{
    TempFolder temp;
    std::string path;
    std::string error;
    // The temporary folder's path goes in as the XDG folder, with neither "a" nor "a/b" existing
    // yet.
    ASSERT_TRUE(DataFolder::Prepare("", {temp / "a/b", ""}, path, error)) << error;
    EXPECT_EQ(path, temp / "a/b/quillmoss");
    EXPECT_TRUE(std::filesystem::is_directory(path));
    EXPECT_TRUE(DataFolder::Create(path, error)) << error;
}

TEST(DataFolder, CreateFailsWithTheReasonWhenAFileIsInTheWay)
{
    TempFolder temp;
    TempFolder::WriteFile(temp / "file", TempFolder::Bytes("x"));
    // The first path is the file itself, the second needs that file as its parent. Both messages
    // must name the path and mention "directory".
    for (const std::string& path : {temp / "file", temp / "file/sub"}) {
        std::string error;
        EXPECT_FALSE(DataFolder::Create(path, error)) << path;
        EXPECT_NE(error.find(path), std::string::npos) << error;
        EXPECT_NE(error.find("directory"), std::string::npos) << error;
    }
}

}  // namespace
}  // namespace engine
