// Every button of every scene can be pressed by a click at its centre, as a player's mouse presses
// it: each scene is started as the game starts it, then each button in turn is brought on screen
// (its hidden ancestors shown, its groups made opaque and live, itself made interactable, the rest
// of the screen left as the game has it), clicked through the widget hit test at 1280 x 720 and put
// back. Exactly that button must take the press.

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "app/GameSession.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/WidgetHitTest.h"
#include "engine/ui/WidgetPointer.h"

namespace {

namespace fs = std::filesystem;
using engine::Button;
using engine::GameObject;

constexpr engine::Vector2 kScreen = engine::WidgetHitTest::kHeadlessScreen;

// What was changed to bring one button on screen, to be put back after its click.
struct Shown {
    struct Group {
        engine::CanvasGroup* group;
        float alpha;
        bool interactable;
        bool blocksRaycasts;
    };
    std::vector<GameObject*> activated;
    std::vector<Group> groups;
    bool interactable = true;

    void Undo(Button& button)
    {
        button.interactable = interactable;
        for (const Group& was : groups) {
            was.group->alpha = was.alpha;
            was.group->interactable = was.interactable;
            was.group->blocksRaycasts = was.blocksRaycasts;
        }
        for (auto it = activated.rbegin(); it != activated.rend(); ++it)
            (*it)->SetActive(false);
    }
};

Shown Show(Button& button)
{
    Shown shown;
    shown.interactable = button.interactable;
    button.interactable = true;
    std::vector<GameObject*> chain;
    for (GameObject* at = &button.gameObject(); at; at = at->parent())
        chain.push_back(at);
    for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
        GameObject& object = **it;
        if (auto* group = object.GetComponent<engine::CanvasGroup>()) {
            shown.groups.push_back({group, group->alpha, group->interactable, group->blocksRaycasts});
            group->alpha = 1.0f;
            group->interactable = true;
            group->blocksRaycasts = true;
        }
        if (!object.activeSelf()) {
            object.SetActive(true);
            shown.activated.push_back(&object);
        }
    }
    return shown;
}

struct ButtonWalk : ::testing::TestWithParam<const char*> {
    fs::path folder;
    std::FILE* log = std::tmpfile();

    ButtonWalk()
    {
        std::random_device seed;
        folder = fs::temp_directory_path() / ("qm-walk-" + std::to_string(seed()));
    }
    ~ButtonWalk() override
    {
        std::fclose(log);
        std::error_code ignored;
        fs::remove_all(folder, ignored);
    }
};

TEST_P(ButtonWalk, EveryButtonTakesAClickAtItsCentre)
{
    RunOptions options;
    options.scene = GetParam();
    options.seed = 1;
    options.dataDir = (folder / "data").string();
    options.contentRoot = QM_CONTENT;
    GameSession session;
    ASSERT_TRUE(session.Start(options, log, log));
    engine::Engine& engine = session.engine;
    for (int i = 0; i < 30; ++i)
        engine.Frame(1.0 / 60.0);  // started, as the player first sees it (Gameplay's landscape added)

    std::vector<Button*> buttons;
    engine.FindObjectsOfType(buttons, true);
    ASSERT_FALSE(buttons.empty());
    // Presses are counted, and do nothing else: no scene loads or panels in the middle of the walk.
    std::map<const Button*, int> presses;
    for (Button* button : buttons) {
        button->onClick.calls.clear();
        button->onClick.AddListener([&presses, button] { ++presses[button]; });
    }
    engine::WidgetPointer pointer;
    for (Button* button : buttons) {
        if (!engine::WidgetHitTest::CanvasOf(button->gameObject()))
            continue;
        const std::string path = button->gameObject().path();
        Shown shown = Show(*button);
        const engine::Vector2 centre = engine::WidgetHitTest::Centre(button->gameObject(), kScreen);
        const engine::WidgetHitTest::Hit hit = engine::WidgetHitTest::At(engine, centre, kScreen);
        presses.clear();
        pointer.Down(engine, centre, kScreen);
        pointer.Up(engine, centre, kScreen);
        EXPECT_EQ(presses.size(), 1u) << path << " at " << centre.x << ", " << centre.y << " lands on "
                                      << (hit.widget ? hit.widget->path() : std::string("the world"));
        EXPECT_EQ(presses[button], 1) << path;
        shown.Undo(*button);
    }
}

INSTANTIATE_TEST_SUITE_P(Scenes, ButtonWalk, ::testing::Values("Splash", "MainMenu", "Gameplay"));

}  // namespace
