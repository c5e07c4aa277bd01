// The game manager's and the scene toggles' calls into the ads and analytics facades and the HUD.
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "core/GameManager.h"
#include "core/IAdsCalling.h"
#include "core/IAnalytics.h"
#include "core/IHudControls.h"
#include "core/IMissionScreens.h"
#include "core/InstaceManager.h"
#include "engine/ui/CanvasGroup.h"
#include "tests/core/CoreWorld.h"

namespace {

// Records what the game asks of the ads facade; `fail` makes every call throw.
class RecordingAds : public engine::Component, public Kest::IAdsCalling {
public:
    std::vector<std::string> calls;
    // A failing call throws before it is recorded, so `calls` holds just the requests that
    // succeeded.
    bool fail = false;

    void ShowAds() override { Record("ShowAds"); }
    void ShowRewardedAds() override { Record("ShowRewardedAds"); }
    void ShowInAppsAdds() override { Record("ShowInAppsAdds"); }
    void ShowAppOpenAd() override { Record("ShowAppOpenAd"); }
    void ShowBanner() override { Record("ShowBanner"); }
    void ShowNativeAd() override { Record("ShowNativeAd"); }
    void ShowRating() override { Record("ShowRating"); }
    void MoreGames() override { Record("MoreGames"); }
    void RateAtAppstore() override { Record("RateAtAppstore"); }
    void RateHere() override { Record("RateHere"); }
    // The argument is joined to the method name with a space, so one string shows both.
    void GoogleAnalytic(const std::string& str) override { Record("GoogleAnalytic " + str); }
    // Registration happens on waking. The tests run no frames, so they rely on Awake having run by
    // the time AddComponent returns.
    void Awake() override { SetInstance(*this); }

private:
    void Record(const std::string& call)
    {
        if (fail)
            throw std::runtime_error("no network");
        calls.push_back(call);
    }
};

// Keeps the names that reached analytics. With `fail` set LogScreen throws first, so a failed name
// is missing here but must still appear in the log.
class RecordingAnalytics : public engine::Component, public Kest::IAnalytics {
public:
    std::vector<std::string> screens;
    bool fail = false;

    void LogScreen(const std::string& str) override
    {
        if (fail)
            throw std::runtime_error("no logger");
        screens.push_back(str);
    }
    void Awake() override { SetInstance(*this); }
};

// Plays both HUD roles in one component. Hints are recorded and the two control getters answer
// from the references below; the remaining methods do nothing.
class RecordingHud : public engine::Component, public Kest::IMissionScreens, public Kest::IHudControls {
public:
    engine::Ref<engine::CanvasGroup> group;
    engine::Ref<engine::GameObject> focusControls;
    std::vector<std::string> hints;

    void MissionComplete(int) override {}
    void MissionFailed() override {}
    void MissionSkip(int) override {}
    void ChangeHint(const std::string& str) override { hints.push_back(str); }
    void Focus(bool) override {}
    engine::Button* GetActionButton() override { return nullptr; }
    engine::CanvasGroup* GetControlsGroup() override { return group.get(); }
    engine::GameObject* GetOnFocusControls() override { return focusControls.get(); }
    // Runs inside Add, before Hud() has filled `group` and `focusControls`, so callers have to ask
    // for the controls when they need them and not keep what they were at registration.
    void Awake() override { Register(*this); }
};

// Starts with a manager and the scene toggles on one object, and with no ads, analytics or HUD. A
// test adds the services it needs, so their absence is the default case.
struct ServiceCalls : ::testing::Test {
    CoreWorld world;
    Kest::GameManager* manager = nullptr;
    Kest::InstaceManager* toggles = nullptr;

    ServiceCalls()
    {
        EXPECT_TRUE(world.Load("Gameplay", R"({"objects": [
          {"name": "Manager", "components": [{"type": "Kest::GameManager"}, {"type": "Kest::InstaceManager",
             "fields": {"controls": {"ref": "/FocusParent"}}}]},
          {"name": "FocusParent", "transform": {"position": [10, 0, 0]}}]})"))
            << world.lastError;
        manager = Kest::GameManager::Instance(world.engine);
        toggles = Kest::InstaceManager::Instance(world.engine);
    }
    // Puts the component on a new object of its own. These recording types are created from code
    // and never named in a scene, so they need no entry in the registry.
    template <class T>
    T& Add(const char* name)
    {
        return world.engine.CreateGameObject(name).AddComponent<T>();
    }
    // A HUD whose control group sits at x = 5 with the focus controls under it at x = 6.
    RecordingHud& Hud()
    {
        auto& hud = Add<RecordingHud>("HUD");
        engine::GameObject& controls = world.engine.CreateGameObject("Controls");
        controls.transform().setPosition(engine::Vector3(5.0f, 0.0f, 0.0f));
        hud.group = &controls.AddComponent<engine::CanvasGroup>();
        engine::GameObject& focus = world.engine.CreateGameObject("Focus");
        // With false the child keeps its local values instead of its world placement. The local x
        // of 1 set next then gives a world x of 5 + 1 = 6.
        focus.transform().SetParent(&controls.transform(), false);
        focus.transform().localPosition = engine::Vector3(1.0f, 0.0f, 0.0f);
        // Hidden at first, so that OnFocus has a visible effect.
        focus.SetActive(false);
        hud.focusControls = &focus;
        return hud;
    }
    // Counts over the log since the world was made, so repeated checks in one test add up.
    int Lines(const char* text) const { return world.log->Count(text); }
};

}  // namespace

TEST_F(ServiceCalls, AdRequestsReachThePresentFacade)
{
    // Added after the manager was loaded, so the manager must look the facade up at the time of
    // the request.
    auto& ads = Add<RecordingAds>("Ads");
    manager->ShowAdds();
    manager->RewardedAds();
    EXPECT_EQ(ads.calls, (std::vector<std::string>{"ShowAds", "ShowRewardedAds"}));
    EXPECT_EQ(Lines("Ads Error"), 0);
}

TEST_F(ServiceCalls, AdRequestsWithoutAFacadeOrWithAFailingOneLogAdsErrorAndCarryOn)
{
    manager->ShowAdds();
    manager->RewardedAds();
    EXPECT_EQ(Lines("Ads Error"), 2);
    // The earlier misses must not be remembered: this facade is now found, and its exceptions must
    // be caught inside the manager. Two missing and two throwing calls make the 4 counted below.
    auto& ads = Add<RecordingAds>("Ads");
    ads.fail = true;
    manager->ShowAdds();
    manager->RewardedAds();
    EXPECT_EQ(Lines("Ads Error"), 4);
}

TEST_F(ServiceCalls, ScreenNamesGoToAnalyticsAndTheLogEvenWhenAnalyticsIsMissingOrFails)
{
    // The toggles and the manager both offer this call. The first is tried without a facade, the
    // second with a working one and then with a failing one.
    toggles->GoogleAnalytics("Nest Activity Start");
    EXPECT_EQ(Lines("Nest Activity Start"), 1) << "no facade: the name is still logged";
    auto& analytics = Add<RecordingAnalytics>("Analytics");
    manager->GoogleAnalytic("Egg Activity Start");
    EXPECT_EQ(analytics.screens, (std::vector<std::string>{"Egg Activity Start"}));
    EXPECT_EQ(Lines("Egg Activity Start"), 1);
    // The exception must neither reach the caller nor keep the name out of the log.
    analytics.fail = true;
    manager->GoogleAnalytic("Egg failed");
    EXPECT_EQ(Lines("Egg failed"), 1);
}

TEST_F(ServiceCalls, FirstFacadeToWakeStaysRegistered)
{
    auto& first = Add<RecordingAds>("Ads");
    // Its Awake also calls SetInstance, but a later registration must not displace the one in
    // place.
    auto& second = Add<RecordingAds>("Ads2");
    manager->ShowAdds();
    EXPECT_EQ(first.calls.size(), 1u);
    EXPECT_TRUE(second.calls.empty());
}

TEST_F(ServiceCalls, TogglesShowHideAndReparentTheHudControls)
{
    RecordingHud& hud = Hud();
    engine::GameObject* focus = hud.focusControls.get();
    toggles->OnFocus();
    EXPECT_TRUE(focus->activeSelf());
    // Hides the group's object, not the component. The focus controls are its child, and
    // activeSelf reports an object's own flag whatever its parent's state.
    toggles->playerControls(false);
    EXPECT_FALSE(hud.group->gameObject().activeSelf());
    toggles->playerControls(true);
    EXPECT_TRUE(hud.group->gameObject().activeSelf());

    // Moves the focus controls under the toggles' `controls` object at x = 10. Keeping the world x
    // of 6 means the local x becomes -4.
    toggles->SetFOcusCOntrols(true);
    EXPECT_EQ(focus->transform().parent(), &world.Find("/FocusParent")->transform());
    EXPECT_FLOAT_EQ(focus->transform().position().x, 6.0f) << "world placement kept";
    // Back under the group at x = 5 the local x must be 6 - 5 = 1. Had the local value been
    // carried over instead, it would be -4.
    toggles->SetFOcusCOntrols(false);
    EXPECT_EQ(focus->transform().parent(), &hud.group->transform());
    EXPECT_FLOAT_EQ(focus->transform().localPosition->x, 1.0f);

    toggles->ChangeHint("Bring the stick to the nest");
    EXPECT_EQ(hud.hints, (std::vector<std::string>{"Bring the stick to the nest"}));
}

TEST_F(ServiceCalls, TogglesWithoutAHudWarnAndDoNothing)
{
    // Hud() is not called here, so these four calls find nothing to act on. They must return
    // normally, with one warning apiece that names the method called.
    toggles->OnFocus();
    toggles->playerControls(true);
    toggles->SetFOcusCOntrols(true);
    toggles->ChangeHint("x");
    EXPECT_EQ(Lines("InstaceManager.OnFocus: the scene has no HUD with that control"), 1);
    EXPECT_EQ(Lines("InstaceManager.playerControls: the scene has no HUD with that control"), 1);
    EXPECT_EQ(Lines("InstaceManager.SetFOcusCOntrols: the scene has no HUD with that control"), 1);
    EXPECT_EQ(Lines("InstaceManager.ChangeHint: the scene has no HUD with that control"), 1);
}
