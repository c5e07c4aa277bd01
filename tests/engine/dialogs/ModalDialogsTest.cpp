// The modal dialogs: one at a time in the order asked for, logged when shown and answered, an
// answer by a label the dialog offers, the store link opened on "rated", and completion events
// that reach only live subscribers.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/dialogs/ModalDialogs.h"
#include "engine/scene/GameObject.h"
#include "engine/services/RecordingLinkOpener.h"
#include "tests/support/TestWorld.h"

namespace {

using Dialogs = engine::ModalDialogs;

// Keeps results in order of arrival, so a test sees both which event fired and how often. For
// messages the result value is ignored and only the number counts.
class AnswerListener : public engine::Component {
public:
    std::vector<Dialogs::RateResult> rated;
    std::vector<Dialogs::YesNoResult> yesNo;
    int messages = 0;

    void OnRate(Dialogs::RateResult result) { rated.push_back(result); }
    void OnYesNo(Dialogs::YesNoResult result) { yesNo.push_back(result); }
    void OnMessage(Dialogs::MessageResult) { ++messages; }
};

// Members initialise in declaration order: world has to come first because the dialogs, the
// listener and the link recorder are all taken from its engine.
struct ModalDialogsTest : ::testing::Test {
    TestWorld world;
    Dialogs& dialogs = world.engine.AddSystem<Dialogs>();
    AnswerListener& listener = world.engine.CreateGameObject("Listener").AddComponent<AnswerListener>();
    engine::RecordingLinkOpener& links = *dynamic_cast<engine::RecordingLinkOpener*>(&world.engine.links());

    // Gives each completion event one live subscriber before every test; a test that wants silence
    // must remove it.
    void SetUp() override
    {
        dialogs.rateCompleted.Add(&listener, &AnswerListener::OnRate);
        dialogs.yesNoCompleted.Add(&listener, &AnswerListener::OnYesNo);
        dialogs.messageCompleted.Add(&listener, &AnswerListener::OnMessage);
    }
    // Passes an empty decline label, which leaves the dialog with two buttons.
    void ShowRating()
    {
        dialogs.ShowRating("Rate?", "Please rate.", "Rate Now", "Later", "", "https://store.example/app?id=a",
                           world.engine.debug);
    }
    // Gives an empty text when nothing has been logged, because back() on an empty vector is
    // undefined.
    std::string LastLine() const { return world.log->lines.empty() ? "" : world.log->lines.back().text; }
};

struct RateCase {
    const char* label;
    Dialogs::RateResult result;
    bool opensLink;
};

// Adds the parameter through WithParamInterface, since TestWithParam would bring in
// ::testing::Test a second time beside the fixture's own.
class RatingAnswerTest : public ModalDialogsTest, public ::testing::WithParamInterface<RateCase> {};

TEST_P(RatingAnswerTest, TheLabelPickedGivesItsResult)
{
    // Fills all three labels, unlike ShowRating(), so that the decline answer has a button to
    // press.
    dialogs.ShowRating("Rate?", "Please rate.", "Rate Now", "Later", "No", "https://store.example/app?id=a",
                       world.engine.debug);
    EXPECT_EQ(LastLine(), "Dialog \"Rate?\": Please rate. [Rate Now] [Later] [No]");
    ASSERT_TRUE(dialogs.Answer(world.engine, GetParam().label));
    EXPECT_EQ(LastLine(), std::string("Dialog \"Rate?\": \"") + GetParam().label + "\" pressed");
    // The whole vector is compared, so a second firing fails just as a wrong result does.
    EXPECT_EQ(listener.rated, std::vector<Dialogs::RateResult>{GetParam().result});
    // For "Later" and "No" the expected list is empty: the dialog's address must stay unopened.
    const std::vector<std::string> opened = GetParam().opensLink
                                                ? std::vector<std::string>{"https://store.example/app?id=a"}
                                                : std::vector<std::string>{};
    EXPECT_EQ(links.opened, opened);
    EXPECT_EQ(dialogs.current(), nullptr);
}

INSTANTIATE_TEST_SUITE_P(Answers, RatingAnswerTest,
                         ::testing::Values(RateCase{"Rate Now", Dialogs::RateResult::Rated, true},
                                           RateCase{"Later", Dialogs::RateResult::RemindLater, false},
                                           RateCase{"No", Dialogs::RateResult::Declined, false}),
                         [](const auto& info) { return "case" + std::to_string(info.index); });

TEST_F(ModalDialogsTest, AnAnswerNoButtonCarriesChangesNothing)
{
    // With nothing open the answer is refused, and the log line names the label that was tried.
    EXPECT_FALSE(dialogs.Answer(world.engine, "Later"));
    EXPECT_EQ(LastLine(), "No dialog is open to answer \"Later\"");

    ShowRating();
    EXPECT_EQ(LastLine(), "Dialog \"Rate?\": Please rate. [Rate Now] [Later]") << "an empty label is not offered";
    EXPECT_FALSE(dialogs.Answer(world.engine, "")) << "the empty decline label is no button";
    EXPECT_FALSE(dialogs.Answer(world.engine, "Retry"));
    EXPECT_EQ(LastLine(), "Dialog \"Rate?\" has no button \"Retry\"");
    // Refused answers leave the dialog open and fire no event, so it can still be answered.
    EXPECT_EQ(dialogs.openCount(), 1);
    EXPECT_TRUE(listener.rated.empty());
}

TEST_F(ModalDialogsTest, DialogsQueueAndEachFiresItsOwnEvent)
{
    ShowRating();
    dialogs.ShowMessage("No Internet!", "Connect.", "Retry", world.engine.debug);
    dialogs.ShowYesNo("Sure?", "Really?", "Yes", "No", world.engine.debug);
    // The count includes waiting dialogs, not just the one shown: rating, message and yes/no give
    // 3.
    ASSERT_EQ(dialogs.openCount(), 3);
    EXPECT_FALSE(dialogs.Answer(world.engine, "Retry")) << "only the dialog on screen is answered";

    // "Later" closes the rating and brings up the message, "Retry" closes that, and "No" then
    // reaches the yes/no dialog. "Retry" was refused just before only because its dialog was still
    // waiting.
    EXPECT_TRUE(dialogs.Answer(world.engine, "Later"));
    ASSERT_NE(dialogs.current(), nullptr);
    EXPECT_EQ(dialogs.current()->title, "No Internet!");
    EXPECT_TRUE(dialogs.Answer(world.engine, "Retry"));
    EXPECT_TRUE(dialogs.Answer(world.engine, "No"));
    EXPECT_EQ(listener.rated, std::vector<Dialogs::RateResult>{Dialogs::RateResult::RemindLater});
    EXPECT_EQ(listener.messages, 1);
    EXPECT_EQ(listener.yesNo, std::vector<Dialogs::YesNoResult>{Dialogs::YesNoResult::No});
}

TEST_F(ModalDialogsTest, OnlyLiveSubscribersHearTheAnswer)
{
    AnswerListener& other = world.engine.CreateGameObject("Other").AddComponent<AnswerListener>();
    dialogs.messageCompleted.Add(&other, &AnswerListener::OnMessage);
    dialogs.messageCompleted.Remove(&listener, &AnswerListener::OnMessage);
    // Covers the second way to leave: listener was removed by target and method, while other is
    // still subscribed when its object is destroyed. The reference must not be used after this.
    world.engine.DestroyImmediate(other.gameObject());

    dialogs.ShowMessage("No Internet!", "Connect.", "Retry", world.engine.debug);
    // True even with no subscriber left: the result tells whether a button was pressed, not
    // whether anyone heard it.
    EXPECT_TRUE(dialogs.Answer(world.engine, "Retry"));
    EXPECT_EQ(listener.messages, 0);
}

}  // namespace
