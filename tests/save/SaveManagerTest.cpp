/*
 * Checks the cash balance that SaveManager keeps in the engine's preferences and shows on its
 * labels. Each test loads a small scene into its own world; on waking, the manager reads the
 * balance under SaveKeys::Cash and writes it to its Text labels. Later changes go through the
 * manager, which updates the labels too, or straight into the preferences when a test needs a
 * particular balance. The last two tests cover which manager Instance returns when there are two
 * or the first is gone.
 */
#include <gtest/gtest.h>

#include <limits>

#include "engine/ui/Text.h"
#include "save/SaveComponents.h"
#include "save/SaveKeys.h"
#include "save/SaveManager.h"
#include "tests/support/TestWorld.h"

namespace {

// A scene with a SaveManager showing the cash on two labels.
class CashWorld : public TestWorld {
public:
    // SaveManager has to be in the registry before a scene that names it is loaded.
    CashWorld() { SaveComponents::Register(engine.registry); }

    bool LoadCashScene()
    {
        return Load("Cash", R"({"objects": [
          {"name": "Top", "components": [{"type": "Text", "fields": {"text": "-"}}]},
          {"name": "Shop", "components": [{"type": "Text", "fields": {"text": "-"}}]},
          {"name": "Save", "components": [{"type": "SaveManager", "fields": {"Cashtxt": [
            {"ref": "/Top", "component": "Text"}, {"ref": "/Shop", "component": "Text"}]}}]}
        ]})");
    }
    // Expects the object and its Text to exist, so call it after a successful load.
    const std::string& Label(const char* path) { return Find(path)->GetComponent<engine::Text>()->text; }
    SaveManager& manager() { return *SaveManager::Instance(engine); }
};

TEST(SaveManager, AddingCashAddsToTheStoredBalanceAndShowsItOnEveryLabel)
{
    CashWorld world;
    ASSERT_TRUE(world.LoadCashScene()) << world.lastError;
    EXPECT_EQ(world.Label("/Top"), "$0") << "the labels refresh when the manager wakes";
    world.manager().AddCash(100);
    world.manager().AddCash(100);
    EXPECT_EQ(world.engine.preferences().GetInt(SaveKeys::Cash), 200);
    EXPECT_EQ(world.Label("/Top"), "$200");
    EXPECT_EQ(world.Label("/Shop"), "$200");
    // 200 - 250 = -50; in the label the minus goes after the dollar sign.
    world.manager().Cash(-250);
    EXPECT_EQ(world.manager().Cash(), -50) << "writing Cash adds; nothing stops it below 0";
    EXPECT_EQ(world.Label("/Shop"), "$-50");
}

TEST(SaveManager, HaveCashIsTrueFromTheCostUp)
{
    CashWorld world;
    ASSERT_TRUE(world.LoadCashScene()) << world.lastError;
    // Written past the manager, so HaveCash has to read the stored value at the time of the call.
    world.engine.preferences().SetInt(SaveKeys::Cash, 200);
    EXPECT_TRUE(world.manager().HaveCash(200));
    world.engine.preferences().SetInt(SaveKeys::Cash, 199);
    EXPECT_FALSE(world.manager().HaveCash(200));
}

TEST(SaveManager, BalanceStopsAtTheLimitsInsteadOfWrappingRound)
{
    CashWorld world;
    ASSERT_TRUE(world.LoadCashScene()) << world.lastError;
    constexpr int kMax = std::numeric_limits<int>::max();
    world.engine.preferences().SetInt(SaveKeys::Cash, kMax - 5);
    // kMax - 5 + 10 would be kMax + 5; further down, min + 1 - 2 would be one below the lowest
    // int.
    world.manager().AddCash(10);
    EXPECT_EQ(world.manager().Cash(), kMax);
    EXPECT_EQ(world.log->Count("Cash would pass the limit of the balance; it stops at the limit"), 1);
    world.engine.preferences().SetInt(SaveKeys::Cash, std::numeric_limits<int>::min() + 1);
    world.manager().AddCash(-2);
    EXPECT_EQ(world.manager().Cash(), std::numeric_limits<int>::min());
}

TEST(SaveManager, EveryManagerRefreshesItsOwnLabelsWhenItWakesButTheFirstStaysRegistered)
{
    CashWorld world;
    // Set before the load, so $40 on a label has to come from the refresh on waking.
    world.engine.preferences().SetInt(SaveKeys::Cash, 40);
    ASSERT_TRUE(world.LoadCashScene()) << world.lastError;
    SaveManager* first = &world.manager();
    ASSERT_TRUE(world.Load("Second", R"({"objects": [
      {"name": "Other", "components": [{"type": "Text"}]},
      {"name": "Save2", "components": [{"type": "SaveManager", "fields": {"Cashtxt": [{"ref": "/Other", "component": "Text"}]}}]}
    ]})", engine::LoadSceneMode::Additive)) << world.lastError;
    EXPECT_EQ(world.Label("/Other"), "$40");
    EXPECT_EQ(&world.manager(), first);
}

TEST(SaveManager, InstanceFindsAManagerAfterTheRegisteredOneIsGone)
{
    CashWorld world;
    ASSERT_TRUE(world.LoadCashScene()) << world.lastError;
    // Loaded without Additive, so this scene replaces the first one and its registered manager.
    ASSERT_TRUE(world.Load("Next", R"({"objects": [{"name": "Save", "components": [{"type": "SaveManager"}]}]})"))
        << world.lastError;
    SaveManager* found = SaveManager::Instance(world.engine);
    ASSERT_NE(found, nullptr);
    EXPECT_EQ(&found->gameObject(), world.Find("/Save"));
}

}  // namespace
