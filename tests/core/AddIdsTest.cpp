// The settings record read from the data folder: a good file replaces what it names, a missing one
// changes nothing, a bad one changes nothing and says why.
#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "core/AddIds.h"
#include "tests/support/StuckFifo.h"
#include "tests/support/TestWorld.h"

namespace {

// The settings are static members of AddIds, so a value loaded by one test would still be there in
// the next. The fixture copies all six as it is built, before the test body calls Load, and the
// tests compare against those copies instead of literal defaults.
struct AddIdsTest : ::testing::Test {
    TestWorld world;
    // Must stay declared after world, because members initialise in declaration order and this one
    // reads world.folder.
    std::string path = (world.folder / "data" / "settings.json").string();
    std::string savedProperty = AddIds::propertyID, savedName = AddIds::AppName, savedServer = AddIds::AnalyticsServer,
                savedVersion = AddIds::Version;
    int savedBundle = AddIds::Bundle, savedFill = AddIds::AdFillPercent;

    // Runs even when an ASSERT ended the test body early, so a failing test does not pass its
    // settings on. A setting added to the saved copies needs its line here as well.
    void TearDown() override
    {
        AddIds::propertyID = savedProperty;
        AddIds::AppName = savedName;
        AddIds::Bundle = savedBundle;
        AddIds::Version = savedVersion;
        AddIds::AnalyticsServer = savedServer;
        AddIds::AdFillPercent = savedFill;
    }
    // The temporary stream closes at the end of the statement, so the text is on disk before Load
    // opens the file. Opening also truncates, so a second call replaces the earlier text.
    void Write(const std::string& text) { std::ofstream(path) << text; }
};

TEST_F(AddIdsTest, AFileReplacesTheValuesItNames)
{
    // AppName is absent here and keeps its value, and the key "Unknown" is passed over without a
    // log line.
    Write(R"({"AnalyticsServer": "http://127.0.0.1:8765", "Bundle": 7, "Version": "1.0.0-store", "Unknown": true})");
    AddIds::Load(path, world.engine.debug);
    EXPECT_EQ(AddIds::AnalyticsServer, "http://127.0.0.1:8765");
    EXPECT_EQ(AddIds::Bundle, 7);
    EXPECT_EQ(AddIds::Version, "1.0.0-store");
    EXPECT_EQ(AddIds::AppName, savedName);
    EXPECT_TRUE(world.log->lines.empty());
}

TEST_F(AddIdsTest, AMissingFileChangesNothing)
{
    AddIds::Load(path, world.engine.debug);
    EXPECT_EQ(AddIds::AnalyticsServer, savedServer);
    EXPECT_TRUE(world.log->lines.empty());
}

// text is the whole content of the file; line is only the reason in the middle of the logged
// message, which the test wraps in the path and the closing words.
struct BadCase {
    const char* text;
    const char* line;
};

class BadSettingsTest : public AddIdsTest, public ::testing::WithParamInterface<BadCase> {};

TEST_P(BadSettingsTest, ABadFileChangesNothingAndSaysWhy)
{
    Write(GetParam().text);
    AddIds::Load(path, world.engine.debug);
    EXPECT_EQ(AddIds::AnalyticsServer, savedServer);
    EXPECT_EQ(AddIds::propertyID, savedProperty);
    EXPECT_EQ(AddIds::Bundle, savedBundle);
    EXPECT_EQ(AddIds::AdFillPercent, savedFill);
    // An ASSERT, since the next line indexes the first entry and must not run on an empty log.
    ASSERT_EQ(world.log->lines.size(), 1u);
    EXPECT_EQ(world.log->lines[0].text, "Settings " + path + ": " + GetParam().line + "; the defaults stay");
}

// Truncated JSON and valid JSON that is an array get the same reason. The two Bundle limits are
// each missed by exactly one. 1e30 is refused as not being a whole number, not as out of range.
INSTANTIATE_TEST_SUITE_P(
    Files, BadSettingsTest,
    ::testing::Values(BadCase{"{\"AnalyticsServer\": ", "not a JSON object"}, BadCase{"[1, 2]", "not a JSON object"},
                      // the good value before the bad one is not taken either
                      BadCase{R"({"propertyID": "UA-1", "Bundle": "two"})", "\"Bundle\" should be a whole number"},
                      BadCase{R"({"AnalyticsServer": 8765})", "\"AnalyticsServer\" should be a text"},
                      // whole numbers beyond 32 bits would keep only their low bits (50 here)
                      BadCase{R"({"AdFillPercent": 4294967346})",
                              "\"AdFillPercent\" is out of range: 4294967346 (a whole number from -2147483648 to 2147483647)"},
                      BadCase{R"({"Bundle": 2147483648})",
                              "\"Bundle\" is out of range: 2147483648 (a whole number from -2147483648 to 2147483647)"},
                      BadCase{R"({"Bundle": -2147483649})",
                              "\"Bundle\" is out of range: -2147483649 (a whole number from -2147483648 to 2147483647)"},
                      BadCase{R"({"Bundle": 1e30})", "\"Bundle\" should be a whole number"}),
    [](const auto& info) { return "case" + std::to_string(info.index); });

TEST_F(AddIdsTest, TheLargestAndSmallestWholeNumbersAreTaken)
{
    // The smallest int is spelled as a subtraction because 2147483648 does not fit an int:
    // negating it would give a wider type, and the list would no longer have one element type.
    for (const int bundle : {2147483647, -2147483647 - 1}) {
        Write(R"({"Bundle": )" + std::to_string(bundle) + "}");
        AddIds::Load(path, world.engine.debug);
        EXPECT_EQ(AddIds::Bundle, bundle);
    }
    EXPECT_TRUE(world.log->lines.empty());
}

TEST_F(AddIdsTest, AFileOverItsSizeLimitIsNotParsed)
{
    // Leading spaces are legal JSON, so this text would parse and change the server if it were
    // read. The unchanged server therefore shows that the size stopped it.
    Write(std::string(AddIds::kMaxSettingsBytes, ' ') + R"({"AnalyticsServer": "http://127.0.0.1:1"})");
    AddIds::Load(path, world.engine.debug);
    EXPECT_EQ(AddIds::AnalyticsServer, savedServer);
    ASSERT_EQ(world.log->lines.size(), 1u);
    EXPECT_EQ(world.log->lines[0].text, "Settings " + path + ": cannot read " + path + ": larger than " +
                                            std::to_string(AddIds::kMaxSettingsBytes) + " bytes; the defaults stay");
}

TEST_F(AddIdsTest, AFifoInPlaceOfTheFileIsRefusedWithoutWaitingForAWriter)
{
    // A plain open for reading on a FIFO blocks until a writer arrives. The FIFO has to exist
    // before Load, or the test would only repeat the missing file case.
    StuckFifo fifo(path);
    ASSERT_TRUE(fifo.made());
    AddIds::Load(path, world.engine.debug);
    EXPECT_FALSE(fifo.unblocked()) << "the reader waited on the FIFO";
    ASSERT_EQ(world.log->lines.size(), 1u);
    EXPECT_EQ(world.log->lines[0].text,
              "Settings " + path + ": cannot read " + path + ": not a regular file; the defaults stay");
}

}  // namespace
