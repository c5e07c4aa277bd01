#include <gtest/gtest.h>

#include <ostream>

#include "missions/LevelResult.h"
#include "save/LevelBests.h"
#include "save/SaveKeys.h"
#include "tests/missions/MissionWorld.h"

namespace {

// Stored best, offered result, what is stored after: the best only moves when it is beaten.
struct OfferCase {
    int level;
    int stored;
    int offered;
    bool taken;
    int after;
};

void PrintTo(const OfferCase& c, std::ostream* out)
{
    *out << "level " << c.level << ": " << c.stored << " stored, " << c.offered << " offered";
}

struct BestOffers : ::testing::TestWithParam<OfferCase> {};

TEST_P(BestOffers, AResultReplacesTheBestOnlyWhenItBeatsIt)
{
    const OfferCase c = GetParam();
    MissionWorld world;
    engine::PreferenceStore& keys = world.engine.preferences();
    if (const char* key = LevelBests::KeyOf(c.level))
        keys.SetInt(key, c.stored);
    EXPECT_EQ(LevelBests::Offer(keys, c.level, c.offered), c.taken);
    EXPECT_EQ(LevelBests::Read(keys, c.level), c.after);
}

INSTANTIATE_TEST_SUITE_P(Levels, BestOffers,
                         ::testing::Values(OfferCase{0, 0, 5, true, 5},       // the first win
                                           OfferCase{0, 5, 4, true, 4},       // beaten
                                           OfferCase{3, 4, 4, false, 4},      // equalled: kept
                                           OfferCase{3, 4, 9, false, 4},      // worse: kept
                                           OfferCase{4, 21000, 18400, true, 18400},
                                           OfferCase{4, 18400, 0, false, 18400},  // no result
                                           OfferCase{4, 0, -3, false, 0},
                                           OfferCase{2, 0, 7, false, 0}));    // a level without a best

// A level's result object among the levels' roots: only the active one counts the shared strike
// button's presses.
class LevelResults : public ::testing::Test {
protected:
    MissionWorld world;
    LevelResult* hunt = nullptr;
    LevelResult* other = nullptr;
    LevelResult* race = nullptr;

    void SetUp() override
    {
        ASSERT_TRUE(world.Load("Levels", R"({"objects": [
          {"name": "Level0", "components": [{"type": "LevelResult", "fields": {"Level": 0}}]},
          {"name": "Level3", "active": false, "components": [{"type": "LevelResult", "fields": {"Level": 3}}]},
          {"name": "Level4", "components": [{"type": "LevelResult", "fields": {"Level": 4}}]}]})"))
            << world.lastError;
        hunt = world.Find("/Level0")->GetComponent<LevelResult>();
        other = world.Find("/Level3")->GetComponent<LevelResult>();
        race = world.Find("/Level4")->GetComponent<LevelResult>();
    }
    int Key(const char* key) { return world.engine.preferences().GetInt(key); }
};

TEST_F(LevelResults, StrikesCountFromTheStartInTheLevelBeingPlayedOnly)
{
    hunt->Strike();  // before the run: not counted
    hunt->Begin();
    other->Begin();
    for (int i = 0; i < 4; ++i) {
        hunt->Strike();
        other->Strike();
    }
    hunt->Record();
    hunt->Strike();  // after the win
    hunt->Record();
    EXPECT_EQ(Key(SaveKeys::BestStrikes0), 4);
    EXPECT_EQ(Key(SaveKeys::BestStrikes3), 0) << "an inactive level counts nothing and records nothing";
    EXPECT_TRUE(world.log->Contains("Level0 best: 4"));

    hunt->Begin();
    for (int i = 0; i < 6; ++i)
        hunt->Strike();
    hunt->Record();
    EXPECT_EQ(Key(SaveKeys::BestStrikes0), 4) << "a worse run keeps the best";
    EXPECT_EQ(world.log->Count("Level0 best: 4"), 1);
}

TEST_F(LevelResults, TheRaceIsTimedInGameTimeFromItsStartToItsRecord)
{
    world.Frames(30);
    race->Record();  // never begun: no result
    EXPECT_EQ(Key(SaveKeys::BestTime4), 0);
    race->Begin();
    world.engine.time.timeScale = 0.5f;
    world.Frames(120);  // 2 s of real time, 1 s of game time
    race->Record();
    EXPECT_NEAR(Key(SaveKeys::BestTime4), 1000, 20);
}

}  // namespace
