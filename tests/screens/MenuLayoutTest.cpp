#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ads/AdsComponents.h"
#include "core/GameVersion.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "player/PlayerComponents.h"
#include "services/ServicesComponents.h"
#include "tests/screens/ScreensWorld.h"

namespace {

bool Overlap(const engine::Rect& a, const engine::Rect& b)
{
    return a.min.x < b.max.x && b.min.x < a.max.x && a.min.y < b.max.y && b.min.y < a.max.y;
}

// The buttons below `object` that show when it does (the sound button shows one face at a time).
void Buttons(engine::GameObject& object, std::vector<engine::GameObject*>& out)
{
    if (!object.activeSelf())
        return;
    if (object.GetComponent<engine::Button>())
        out.push_back(&object);
    for (int i = 0; i < object.childCount(); ++i)
        Buttons(object.GetChild(i), out);
}

// The game's own MainMenu scene, loaded and started.
struct GameMenu {
    ScreensWorld world;
    GameMenu()
    {
        Kest::PlayerComponents::Register(world.engine);  // the perched bird behind the menu
        ServicesComponents::Register(world.engine.registry);  // the rating prompt
        AdsComponents::Register(world.engine.registry);  // the in-house placements over it
        world.engine.contentRoot = QM_CONTENT;
        std::string error;
        EXPECT_TRUE(world.engine.scenes.LoadSceneNow("MainMenu", engine::LoadSceneMode::Single, error)) << error;
        world.Frames(1);
    }
};

}  // namespace

// The game's own menu at 1280 x 720 and at a 4:3 window: every button of a screen lies inside the
// window, no two buttons of one screen cover each other, and none lies under an in-house banner
// (which takes the clicks on it while it shows), so each can be pressed.
TEST(MenuLayout, EveryButtonOfEachScreenIsOnScreenAndClearOfTheOthers)
{
    GameMenu menu;
    ScreensWorld& world = menu.world;
    ASSERT_TRUE(world.Find("/Canvas/LevelSelection"));
    world.Find("/Canvas/LevelSelection")->SetActive(true);
    world.Find("/Canvas/MainMenu/Tutorial")->SetActive(true);
    for (const engine::Vector2& window : {engine::Vector2{1280, 720}, engine::Vector2{1024, 768}}) {
        for (const char* screen : {"/Canvas/MainMenu", "/Canvas/LevelSelection", "/Canvas/MainMenu/Tutorial"}) {
            std::vector<engine::GameObject*> buttons;
            Buttons(*world.Find(screen), buttons);
            ASSERT_FALSE(buttons.empty()) << screen;
            for (std::size_t i = 0; i < buttons.size(); ++i) {
                const engine::Rect a = engine::RectTransform::ScreenRect(*buttons[i], window);
                for (const char* banner : {"/Canvas/InHouseAds/SmartBanner/Window", "/Canvas/InHouseAds/TopBanner/Window"})
                    EXPECT_FALSE(Overlap(a, engine::RectTransform::ScreenRect(*world.Find(banner), window)))
                        << screen << ": " << buttons[i]->name() << " under " << banner;
                EXPECT_GE(a.min.x, 0.0f) << buttons[i]->name();
                EXPECT_GE(a.min.y, 0.0f) << buttons[i]->name();
                EXPECT_LE(a.max.x, window.x) << buttons[i]->name();
                EXPECT_LE(a.max.y, window.y) << buttons[i]->name();
                for (std::size_t j = i + 1; j < buttons.size(); ++j) {
                    const bool sameFace = buttons[j]->parent() == buttons[i];  // a face inside its button
                    if (!sameFace) {
                        EXPECT_FALSE(Overlap(a, engine::RectTransform::ScreenRect(*buttons[j], window)))
                            << screen << ": " << buttons[i]->name() << " and " << buttons[j]->name();
                    }
                }
            }
        }
    }
}

// The corner label is written by tools/scenes/gen_menu.py from the version in CMakeLists.txt: a new
// version without a regenerated menu shows the old one.
TEST(MenuLayout, TheMainMenusCornerShowsThisBuildsVersion)
{
    GameMenu menu;
    const engine::GameObject* label = menu.world.Find("/Canvas/MainMenu/Version");
    ASSERT_TRUE(label);
    EXPECT_EQ(label->GetComponent<engine::Text>()->text, std::string("v") + kGameVersion)
        << "run tools/scenes/gen_menu.py, then tools/decorate_scenes.py";
    const engine::Rect corner = engine::RectTransform::ScreenRect(*label, {1280, 720});
    EXPECT_GT(corner.min.x, 1280 * 0.8f);
    EXPECT_GT(corner.min.y, 720 * 0.9f);
    EXPECT_LE(corner.max.x, 1280.0f);
    EXPECT_LE(corner.max.y, 720.0f);
}
