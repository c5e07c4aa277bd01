// The settings record read from the data folder: a good file replaces what it names, a missing one
// changes nothing, a bad one changes nothing and says why.
#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "core/AddIds.h"
#include "tests/support/TestWorld.h"

namespace {

struct AddIdsTest : ::testing::Test {
    TestWorld world;
    std::string path = (world.folder / "data" / "settings.json").string();
    std::string savedProperty = AddIds::propertyID, savedName = AddIds::AppName, savedServer = AddIds::AnalyticsServer,
                savedVersion = AddIds::Version;
    int savedBundle = AddIds::Bundle;

    void TearDown() override
    {
        AddIds::propertyID = savedProperty;
        AddIds::AppName = savedName;
        AddIds::Bundle = savedBundle;
        AddIds::Version = savedVersion;
        AddIds::AnalyticsServer = savedServer;
    }
    void Write(const std::string& text) { std::ofstream(path) << text; }
};

TEST_F(AddIdsTest, AFileReplacesTheValuesItNames)
{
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
    ASSERT_EQ(world.log->lines.size(), 1u);
    EXPECT_EQ(world.log->lines[0].text, "Settings " + path + ": " + GetParam().line + "; the defaults stay");
}

INSTANTIATE_TEST_SUITE_P(
    Files, BadSettingsTest,
    ::testing::Values(BadCase{"{\"AnalyticsServer\": ", "not a JSON object"}, BadCase{"[1, 2]", "not a JSON object"},
                      // the good value before the bad one is not taken either
                      BadCase{R"({"propertyID": "UA-1", "Bundle": "two"})", "\"Bundle\" should be a whole number"},
                      BadCase{R"({"AnalyticsServer": 8765})", "\"AnalyticsServer\" should be a text"}),
    [](const auto& info) { return "case" + std::to_string(info.index); });

}  // namespace
