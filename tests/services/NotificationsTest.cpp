// The reminder: scheduled three hours ahead when the player leaves, with the game's name and one
// of the configured texts; cancelled on return; nothing with no texts; and the controller that
// sets it up keeps working after the start scene is gone.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "core/AddIds.h"
#include "engine/notify/RecordingNotifier.h"
#include "engine/scene/GameObject.h"
#include "services/ServicesComponents.h"
#include "services/VelAppNotifications.h"
#include "tests/support/TestWorld.h"

namespace {

// The start scene's notification object, as the game's Splash scene has it.
constexpr const char* kNotificationScene = R"({"objects": [
  {"name": "Notifications", "components": [{"type": "NotificationController",
     "fields": {"NotificationsTemplate": {"ref": "/Notifications/Reminder"}}}],
   "children": [{"name": "Reminder", "active": false, "components": [{"type": "VelAppNotifications"}]}]}]})";

// The texts and the app name in AddIds are shared by the whole test program. Copies are therefore
// taken while the fixture is constructed, before SetUp replaces the values, and TearDown puts them
// back. `world` must stay the first member, because `notifier` is initialised from its engine.
struct NotificationsTest : ::testing::Test {
    TestWorld world;
    engine::RecordingNotifier& notifier = world.engine.AddSystem<engine::RecordingNotifier>();
    std::vector<std::string> savedTexts = AddIds::Notifications;
    std::string savedName = AddIds::AppName;

    void SetUp() override
    {
        // The scene names its components by type string, so they have to be registered before
        // Start loads it.
        ServicesComponents::Register(world.engine.registry);
        AddIds::Notifications = {"Come back", "The sky is clear", "Your nest waits"};
        AddIds::AppName = "Quillmoss Test";
    }
    void TearDown() override
    {
        AddIds::Notifications = savedTexts;
        AddIds::AppName = savedName;
    }
    void Start()
    {
        ASSERT_TRUE(world.Load("Splash", kNotificationScene)) << world.lastError;
        world.Frames(1);
    }
    void Focus(bool focused)
    {
        // The frame after the change lets the components finish reacting before a test reads the
        // notifier.
        world.engine.SetApplicationFocus(focused);
        world.Frames(1);
    }
};

TEST_F(NotificationsTest, LeavingSchedulesOneReminderThreeHoursAheadAndReturningCancelsIt)
{
    Start();
    EXPECT_EQ(notifier.initializations, std::vector<bool>{true}) << "the start clears what an earlier run left";

    Focus(false);
    ASSERT_EQ(notifier.scheduled.size(), 1u) << "the inactive template does not schedule, its copy does";
    // This refers to an element of `scheduled`, so it is read only before the next departure adds
    // another one.
    const engine::Notification& reminder = notifier.scheduled[0];
    EXPECT_EQ(reminder.title, "Quillmoss Test");
    EXPECT_NE(std::find(AddIds::Notifications.begin(), AddIds::Notifications.end(), reminder.text),
              AddIds::Notifications.end());
    // 3 * 60 * 60 = 10800 seconds.
    EXPECT_DOUBLE_EQ(reminder.delaySeconds, 3.0 * 60.0 * 60.0);
    EXPECT_FALSE(reminder.smallIcon);
    EXPECT_FALSE(reminder.largeIcon);
    EXPECT_EQ(reminder.customData, "");

    Focus(true);
    // The extra parentheses keep the preprocessor from splitting the macro's arguments at the
    // comma inside the braces.
    EXPECT_EQ(notifier.initializations, (std::vector<bool>{true, true}));
    EXPECT_TRUE(notifier.pending.empty());

    // Away again: one pending, from the second departure.
    Focus(false);
    EXPECT_EQ(notifier.pending.size(), 1u);
    // Losing focus twice without coming back schedules twice.
    Focus(false);
    EXPECT_EQ(notifier.pending.size(), 2u);
}

TEST_F(NotificationsTest, TheChosenTextIsRecordedAndEveryTextCanBeChosen)
{
    Start();
    std::vector<std::string> seen;
    // The text is picked at random, so the test draws often enough to see all three. With equal
    // chances, some text stays unseen in 60 draws with a probability of about 3 * (2/3)^60,
    // roughly 8e-11. Focus never returns in between, as each further loss schedules again.
    for (int i = 0; i < 60; ++i) {
        Focus(false);
        const auto* chooser = notifier.scheduled.empty() ? nullptr : &notifier.scheduled.back();
        ASSERT_NE(chooser, nullptr);
        seen.push_back(chooser->text);
    }
    // std::unique drops only neighbouring duplicates, hence the sort first. The 60 picks shrink to
    // the distinct texts, and comparing them with the sorted list shows both that none is missing
    // and that none is foreign.
    std::sort(seen.begin(), seen.end());
    seen.erase(std::unique(seen.begin(), seen.end()), seen.end());
    std::vector<std::string> all = AddIds::Notifications;
    std::sort(all.begin(), all.end());
    EXPECT_EQ(seen, all);

    std::vector<VelAppNotifications*> reminders;
    world.engine.FindObjectsOfType(reminders);
    ASSERT_EQ(reminders.size(), 1u);
    EXPECT_EQ(reminders[0]->messege, notifier.scheduled.back().text);
    // `index` and `messege` must describe the same pick: with index 1 the message is "The sky is
    // clear".
    EXPECT_EQ(AddIds::Notifications[static_cast<std::size_t>(reminders[0]->index)], reminders[0]->messege);
}

TEST_F(NotificationsTest, WithNoTextsLeavingSchedulesNothing)
{
    // Emptied after SetUp has filled it and before the scene starts, so the components never see a
    // text.
    AddIds::Notifications.clear();
    Start();
    Focus(false);
    EXPECT_TRUE(notifier.scheduled.empty());
    // An empty list is a valid configuration and so leaves no line in the log.
    EXPECT_TRUE(world.log->lines.empty());
}

TEST_F(NotificationsTest, TheReminderOutlivesTheStartScene)
{
    Start();
    // Load defaults to LoadSceneMode::Single, which replaces Splash. The new scene has no
    // notification component, so a reminder scheduled afterwards can come only from what survived
    // the change.
    ASSERT_TRUE(world.Load("MainMenu", R"({"objects": [{"name": "Menu"}]})")) << world.lastError;
    world.Frames(1);
    Focus(false);
    EXPECT_EQ(notifier.scheduled.size(), 1u);
}

// A plain TEST, because the fixture would add the RecordingNotifier whose absence is tested here.
TEST(NotificationsWithoutService, LeavingSaysTheServiceIsMissing)
{
    TestWorld world;
    ServicesComponents::Register(world.engine.registry);
    ASSERT_TRUE(world.Load("Splash", kNotificationScene)) << world.lastError;
    world.Frames(1);
    world.engine.SetApplicationFocus(false);
    world.Frames(1);
    ASSERT_EQ(world.log->lines.size(), 1u);
    EXPECT_EQ(world.log->lines[0].text, "/Notifications/Reminder: no notification service; reminders are off");
}

}  // namespace
