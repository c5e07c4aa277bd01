// Where a run finds the game's content: the installed share folder beside the executable first,
// then the checkout's, with --content before both; with none, a message naming every place looked.
#include <gtest/gtest.h>

#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "app/GameSession.h"

namespace {

namespace fs = std::filesystem;

struct ContentLookup : ::testing::Test {
    fs::path folder;
    std::string installed;  // <prefix>/share/quillmoss, with scenes/
    std::string checkout;   // <checkout>/content, with scenes/
    std::string empty;      // a folder without scenes/

    ContentLookup()
    {
        std::random_device seed;
        folder = fs::temp_directory_path() / ("qm-content-" + std::to_string(seed()));
        installed = (folder / "usr" / "share" / "quillmoss").string();
        checkout = (folder / "checkout" / "content").string();
        empty = (folder / "elsewhere").string();
        fs::create_directories(fs::path(installed) / "scenes");
        fs::create_directories(fs::path(checkout) / "scenes");
        fs::create_directories(empty);
    }
    ~ContentLookup() override
    {
        std::error_code ignored;
        fs::remove_all(folder, ignored);
    }
};

TEST_F(ContentLookup, TheInstalledContentIsTheShareFolderBesideTheExecutablesBinFolder)
{
    const std::vector<std::string> folders = GameSession::ContentFolders((folder / "usr" / "bin" / "quillmoss").string());
    ASSERT_FALSE(folders.empty());
    EXPECT_EQ(folders.front(), installed);
    EXPECT_EQ(folders.at(1), "content");  // then the working folder's
}

TEST_F(ContentLookup, TheFirstFolderWithScenesIsUsedUnlessContentIsGiven)
{
    struct Case {
        const char* what;
        std::string requested;
        std::vector<std::string> folders;
        std::string expected;
    };
    const Case cases[] = {
        {"installed first", "", {installed, checkout}, installed},
        {"no installed content: the checkout", "", {empty, checkout}, checkout},
        {"a folder that does not exist is passed over", "", {(folder / "gone").string(), checkout}, checkout},
        {"--content wins", empty, {installed, checkout}, empty},
    };
    for (const Case& c : cases) {
        std::string error;
        EXPECT_EQ(GameSession::FindContentRoot(c.requested, c.folders, error), c.expected) << c.what;
        EXPECT_EQ(error, "") << c.what;
    }
}

TEST_F(ContentLookup, WithNoContentAnywhereTheMessageNamesEachPlaceAndTheOption)
{
    std::string error;
    EXPECT_EQ(GameSession::FindContentRoot("", {empty, (folder / "gone").string()}, error), "");
    EXPECT_EQ(error, "no game content found (looked for scenes/ in " + empty + " and " + (folder / "gone").string() +
                         "); name the content folder with --content DIR");
}

}  // namespace
