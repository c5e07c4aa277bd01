// A flight played through the input mapper with synthetic SDL events in the game's own fixed
// frames, recorded, then replayed by the real executable headless: the bird must be in the same
// place on every frame.

#include <gtest/gtest.h>

#include <SDL.h>

#include <cstdio>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "app/GameSession.h"
#include "app/HeadlessRunner.h"
#include "app/InputMapper.h"
#include "engine/scene/Transform.h"
#include "tests/app/QuillmossRun.h"
#include "tests/app/SdlEvents.h"

namespace {

using namespace sdl_events;

// What the player does, by the game frame before which the events arrive: walk, run, a jump,
// take-off, a climb steered with the mouse, a boost, a turn on the gamepad, flight off.
std::vector<SDL_Event> EventsBefore(long frame)
{
    std::vector<SDL_Event> events;
    auto at = [&](long f, SDL_Event e) {
        if (frame == f)
            events.push_back(e);
    };
    at(20, Click(640, 200, true));  // into the world: the mouse is captured
    at(21, Click(640, 200, false));
    at(30, Key(SDL_SCANCODE_W, true));
    at(150, Key(SDL_SCANCODE_LSHIFT, true));  // run (a toggle)
    at(153, Key(SDL_SCANCODE_LSHIFT, false));
    at(280, Key(SDL_SCANCODE_SPACE, true));
    at(284, Key(SDL_SCANCODE_SPACE, false));
    at(292, Key(SDL_SCANCODE_E, true));  // take off from the jump
    at(292, Key(SDL_SCANCODE_E, false));
    if (frame > 320 && frame <= 362)
        events.push_back(Motion(frame % 3, -19 - frame % 3));  // the mouse up: the camera looks up, a climb
    at(400, Key(SDL_SCANCODE_LSHIFT, true));  // boost
    at(402, Key(SDL_SCANCODE_LSHIFT, false));
    at(450, Stick(SDL_CONTROLLER_AXIS_LEFTX, 26000));
    at(500, Stick(SDL_CONTROLLER_AXIS_LEFTX, 0));
    at(560, Key(SDL_SCANCODE_W, false));
    at(580, Key(SDL_SCANCODE_E, true));  // flight off
    at(583, Key(SDL_SCANCODE_E, false));
    return events;
}

std::string Placement(const engine::Engine& engine, const char* path)
{
    const engine::GameObject* object = engine.FindByPath(path);
    if (!object)
        return "missing";
    const engine::Vector3 p = object->transform().position();
    const engine::Vector3 e = object->transform().eulerAngles();
    char line[160];
    std::snprintf(line, sizeof line, "%.3f %.3f %.3f %.2f %.2f %.2f %s", p.x, p.y, p.z, e.x, e.y, e.z,
                  object->activeInHierarchy() ? "true" : "false");
    return line;
}

}  // namespace

TEST_F(QuillmossRun, ARecordedFlightReplaysHeadlessToTheSamePlacementsEveryFrame)
{
    constexpr long kFrames = 660;
    const std::string script = (folder / "flight.jsonl").string();
    std::vector<std::string> live;
    float startY = 0.0f;
    float highest = -1e9f;
    {
        RunOptions options;
        options.scene = "Playground";
        options.seed = 5;
        options.contentRoot = QM_CONTENT;
        options.dataDir = (folder / "live").string();
        std::FILE* log = std::tmpfile();
        GameSession session;
        ASSERT_TRUE(session.Start(options, log, stderr));
        InputMapper mapper(session.engine);
        std::string error;
        ASSERT_TRUE(mapper.Record(script, options.scene, *options.seed, error)) << error;
        for (long frame = 1; frame <= kFrames; ++frame) {
            for (const SDL_Event& e : EventsBefore(frame))
                mapper.Handle(e);
            mapper.BeforeFrame();
            session.engine.Frame(HeadlessRunner::kFrameSeconds);
            live.push_back(Placement(session.engine, "/Player"));
            const float y = session.engine.FindByPath("/Player")->transform().position().y;
            startY = frame == 1 ? y : startY;
            highest = std::max(highest, y);
        }
        mapper.StopRecording();
        std::fclose(log);
    }
    std::ifstream in(script);
    const std::string recorded((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    for (const char* kind : {"\"axis\"", "\"look\"", "\"hold\"", "\"key\"", "\"quit\""})
        EXPECT_NE(recorded.find(kind), std::string::npos) << kind << " in\n" << recorded;
    EXPECT_NE(recorded.find("# quillmoss --headless --scene Playground --seed 5 --script "), std::string::npos);

    const Result run = Run("--headless --scene Playground --seed 5 --script " + script + " --watch /Player");
    ASSERT_EQ(run.exitCode, 0) << run.output;
    std::map<long, std::string> replayed;
    std::istringstream lines(run.output);
    for (std::string line; std::getline(lines, line);) {
        const auto watch = line.find(" WATCH /Player ");
        if (watch != std::string::npos)
            replayed[std::stol(line)] = line.substr(watch + 15);
    }
    ASSERT_EQ(replayed.size(), static_cast<std::size_t>(kFrames)) << run.output;
    for (long frame = 1; frame <= kFrames; ++frame)
        ASSERT_EQ(replayed[frame], live[static_cast<std::size_t>(frame - 1)]) << "frame " << frame;
    EXPECT_GT(highest, startY + 10.0f) << "the recorded play is a flight";
}
