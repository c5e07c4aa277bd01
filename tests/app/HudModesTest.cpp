// The desktop HUD of the game's own Gameplay scene: the touch tiles only after touch input, key
// hints naming the player's bindings for the device used last otherwise; the hint banner and the
// level's skip gone from the result panels; and every panel laid out with its parts apart at the
// window sizes players have.

#include <gtest/gtest.h>

#include <SDL.h>

#include <string>
#include <vector>

#include "app/InputMapper.h"
#include "engine/core/Engine.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/WidgetHitTest.h"
#include "save/GameOptions.h"
#include "tests/app/PlayedGame.h"
#include "tests/app/SdlEvents.h"

using namespace sdl_events;

namespace {

struct Hud : ::testing::Test, PlayedGame {
    Hud()
    {
        Start("Gameplay", 5);
        Frames(60);
    }
};

SDL_Event Finger()
{
    SDL_Event e{};
    e.type = SDL_FINGERDOWN;
    e.tfinger.x = 0.5f;
    e.tfinger.y = 0.5f;
    return e;
}

TEST_F(Hud, TouchTilesShowAfterTouchInputAndKeyHintsForTheKeyboardOrTheGamepadOtherwise)
{
    const char* tiles[] = {"/HUD/Controls/Move", "/HUD/Controls/Jump", "/HUD/Controls/Run", "/HUD/Controls/Fly"};
    const std::string jumpKey = "/HUD/Controls/KeyHints/Jump/Key";
    for (const char* tile : tiles)
        EXPECT_FALSE(Shown(tile)) << tile << ": no touch yet";
    EXPECT_TRUE(Shown("/HUD/Controls/KeyHints"));
    EXPECT_EQ(Label(jumpKey), "Space");
    EXPECT_EQ(Label("/HUD/Controls/KeyHints/Move/Key"), "W A S D");

    mapper->Handle(Finger());
    Frames(1);
    for (const char* tile : tiles)
        EXPECT_TRUE(Shown(tile)) << tile;
    EXPECT_FALSE(Shown("/HUD/Controls/KeyHints"));
    // The Run tile lies under the briefing's Next: the box is drawn over the tiles, which fade out
    // while it talks, so a tap there is the Next's.
    ASSERT_TRUE(Shown("/HUD/Dialogue/Continue")) << "the briefing is up";
    engine::GameObject& next = *engine.FindByPath("/HUD/Dialogue/Continue");
    EXPECT_EQ(engine::WidgetHitTest::At(engine, engine::WidgetHitTest::Centre(next, {1280, 720}), {1280, 720}).button,
              next.GetComponent<engine::Button>());

    mapper->Handle(Pad(SDL_CONTROLLER_BUTTON_X, true));
    mapper->Handle(Pad(SDL_CONTROLLER_BUTTON_X, false));
    Frames(1);
    EXPECT_FALSE(Shown("/HUD/Controls/Move"));
    EXPECT_TRUE(Shown("/HUD/Controls/KeyHints"));
    EXPECT_EQ(Label(jumpKey), "A");
    EXPECT_EQ(Label("/HUD/Controls/KeyHints/Pause/Key"), "Start");
    EXPECT_EQ(Label("/HUD/Dialogue/Continue/KeyHint"), "A") << "the dialogue's next, beside its button";
    EXPECT_EQ(Label("/HUD/Skip/KeyHint"), "hold LS press");
    EXPECT_EQ(Label("/HUD/Info/KeyHint"), "LB");

    // A binding changed in the options shows on the HUD at once, for the keyboard once it is used.
    engine.GetSystem<GameOptions>()->SetKey(GameOptions::Action::Jump, SDL_SCANCODE_J);
    engine.GetSystem<GameOptions>()->SetKey(GameOptions::Action::SkipLevel, SDL_SCANCODE_L);
    mapper->Handle(Motion(4, 0));
    Frames(1);
    EXPECT_EQ(Label(jumpKey), "J");
    EXPECT_EQ(Label("/HUD/Skip/KeyHint"), "hold L");
    EXPECT_EQ(Label("/HUD/Hint/Close/KeyHint"), "H");
    EXPECT_EQ(Label("/HUD/Controls/KeyHints/Pause/Key"), "Esc");
}

TEST_F(Hud, TheHintBannerAndTheSkipLeaveWithTheResultPanel)
{
    ASSERT_TRUE(Shown("/HUD/Skip"));
    const engine::Vector2 at = engine::WidgetHitTest::Centre(*engine.FindByPath("/HUD/Skip"), {1280, 720});
    mapper->Handle(sdl_events::Click(static_cast<int>(at.x), static_cast<int>(at.y)));
    mapper->Handle(sdl_events::Click(static_cast<int>(at.x), static_cast<int>(at.y), false));
    Frames(2);
    ASSERT_TRUE(Shown("/HUD/MissionComplete"));
    for (const char* gone : {"/HUD/Skip", "/HUD/Hint", "/HUD/Info"})
        EXPECT_FALSE(Shown(gone)) << gone;
    Frames(200);  // the briefing's end behind the panel brings nothing back
    for (const char* gone : {"/HUD/Skip", "/HUD/Hint", "/HUD/Info"})
        EXPECT_FALSE(Shown(gone)) << gone;
}

bool Overlap(const engine::Rect& a, const engine::Rect& b)
{
    return a.min.x < b.max.x && b.min.x < a.max.x && a.min.y < b.max.y && b.min.y < a.max.y;
}

bool Inside(const engine::Rect& inner, const engine::Rect& outer)
{
    const float slack = 0.5f;
    return inner.min.x >= outer.min.x - slack && inner.min.y >= outer.min.y - slack &&
           inner.max.x <= outer.max.x + slack && inner.max.y <= outer.max.y + slack;
}

// The widgets a panel is made of: its children that draw something (nested rows count by theirs).
void Parts(engine::GameObject& object, std::vector<engine::GameObject*>& out)
{
    for (int i = 0; i < object.childCount(); ++i) {
        engine::GameObject& child = object.GetChild(i);
        if (!child.activeSelf() || child.name() == "KeyHint")
            continue;
        const bool group = !child.GetComponent<engine::Text>() && !child.GetComponent<engine::Button>() &&
                           !child.GetComponent<engine::Image>() && child.childCount() > 0;
        if (group)
            Parts(child, out);
        else
            out.push_back(&child);
    }
}

// Apart: 8 window pixels or more between any two parts, at the smallest window too (the complete
// panel's "Rate us" once sat 4 reference pixels under Next and Restart).
TEST_F(Hud, EveryPanelsPartsLieInsideItAndApartAtEachWindowSize)
{
    struct Screen {
        const char* panel;
        std::vector<const char*> show;
        std::vector<const char*> hide;  // for the look at this one
    };
    const char* general = "/Options/Panel/Window/Pages/General";
    const char* controls = "/Options/Panel/Window/Pages/Controls";
    const char* pages = "/Options/Panel/Window/Pages";
    const std::vector<Screen> screens = {
        {"/HUD/MissionComplete", {"/HUD/MissionComplete"}, {}},
        {"/HUD/MissionFailed", {"/HUD/MissionFailed"}, {}},
        {"/Pause/Panel/Window", {"/Pause/Panel"}, {}},
        {"/Options/Panel/Window", {"/Options/Panel"}, {pages}},
        {general, {"/Options/Panel", pages, general}, {controls}},
        {controls, {"/Options/Panel", pages, controls}, {general}},
    };
    engine.FindByPath("/HUD/AdIsLoading")->SetActive(true);
    const float gap = 8.0f;
    for (const Screen& screen : screens) {
        for (const char* path : screen.show)
            engine.FindByPath(path)->SetActive(true);
        for (const char* path : screen.hide)
            engine.FindByPath(path)->SetActive(false);
        engine::GameObject& panel = *engine.FindByPath(screen.panel);
        std::vector<engine::GameObject*> parts;
        Parts(panel, parts);
        ASSERT_GT(parts.size(), 2u) << screen.panel;
        for (const engine::Vector2& window : {engine::Vector2{1280, 720}, engine::Vector2{1920, 1080}, engine::Vector2{1024, 768}}) {
            SCOPED_TRACE(std::string(screen.panel) + " at " + std::to_string(int(window.x)) + "x" + std::to_string(int(window.y)));
            const engine::Rect outer = engine::RectTransform::ScreenRect(panel, window);
            EXPECT_TRUE(Inside(outer, engine::Rect{{0, 0}, window}));
            for (std::size_t i = 0; i < parts.size(); ++i) {
                engine::Rect a = engine::RectTransform::ScreenRect(*parts[i], window);
                EXPECT_TRUE(Inside(a, outer)) << parts[i]->path();
                a.min -= engine::Vector2(gap * 0.5f);
                a.max += engine::Vector2(gap * 0.5f);
                for (std::size_t j = i + 1; j < parts.size(); ++j)
                    EXPECT_FALSE(Overlap(a, engine::RectTransform::ScreenRect(*parts[j], window)))
                        << parts[i]->path() << " and " << parts[j]->path();
            }
            if (std::string(screen.panel).rfind("/HUD/", 0) == 0) {
                EXPECT_FALSE(Overlap(engine::RectTransform::ScreenRect(*engine.FindByPath("/HUD/AdIsLoading"), window), outer))
                    << "the ad notice clear of the panel";
            }
        }
    }
}

}  // namespace
