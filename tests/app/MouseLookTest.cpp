// The mouse flies the bird as a desktop player expects: in the Playground, a bird that takes off and
// flies forward climbs when the mouse moves up and dives when it moves down, through the window's
// input mapping (synthetic SDL events) and the game's own camera and flight.

#include <gtest/gtest.h>

#include <string>

#include "app/InputMapper.h"
#include "save/GameOptions.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "tests/app/PlayedGame.h"
#include "tests/app/SdlEvents.h"

namespace {

using namespace sdl_events;

// The bird's height gained from take-off to the end of a flight in which the mouse moved `dy`
// pixels a frame for 0.7 s (SDL's y grows downward: negative is up).
float HeightGained(int dy, bool inverted = false)
{
    PlayedGame game;
    game.Start("Playground", 2);
    game.engine.GetSystem<GameOptions>()->SetInvertLook(inverted);
    InputMapper& mapper = *game.mapper;
    auto tap = [&](SDL_Scancode key) {
        mapper.Handle(Key(key, true));
        mapper.Handle(Key(key, false));
    };
    game.Frames(30);
    mapper.Handle(Click(640, 200));  // into the world: the mouse is captured
    mapper.Handle(Click(640, 200, false));
    tap(SDL_SCANCODE_SPACE);  // a jump, and flight on from it
    game.Frames(12);
    tap(SDL_SCANCODE_E);
    game.Frames(30);
    const engine::GameObject* bird = game.engine.FindByPath("/Player");
    const float start = bird->transform().position().y;
    for (int i = 0; i < 42; ++i) {
        mapper.Handle(Motion(0, dy));
        game.Frames(1);
    }
    mapper.Handle(Key(SDL_SCANCODE_W, true));
    game.Frames(150);
    return bird->transform().position().y - start;
}

TEST(MouseLook, MouseUpClimbsAndMouseDownDives)
{
    const float up = HeightGained(-20);
    const float down = HeightGained(20);
    EXPECT_GT(up, 2.0f) << "mouse up: the camera looks up and the bird climbs";
    EXPECT_LT(down, up - 3.0f) << "mouse down: it flies lower";
    EXPECT_LT(HeightGained(-20, true), up - 3.0f) << "inverted look: mouse up dives";
}

}  // namespace
