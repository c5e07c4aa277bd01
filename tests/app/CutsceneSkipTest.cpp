// The cutscenes of the Gameplay scene skipped from input scripts (content/scripts/*-skip-cutscene
// .jsonl), run headless through the quillmoss executable: the skip button is shown while a
// cutscene that can be skipped plays, the cutscene's end still plays after the press, and skipping
// the level's closing cutscene opens the complete panel without the ad notice.

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

#include <nlohmann/json.hpp>

#include "tests/app/QuillmossRun.h"

namespace {

struct CutsceneWatch {
    long frame = -1;
    bool active = false;
    float x = 0.0f;
    float z = 0.0f;
};

// Every watch line of `path` as (frame, active flag, x, z), in order.
std::vector<CutsceneWatch> CutsceneWatches(const std::string& output, const std::string& path)
{
    std::vector<CutsceneWatch> found;
    std::istringstream lines(output);
    const std::string tag = " WATCH " + path + " ";
    for (std::string line; std::getline(lines, line);) {
        const std::size_t at = line.find(tag);
        if (at == std::string::npos || line.find(" missing", at) != std::string::npos)
            continue;
        std::istringstream fields(line.substr(at + tag.size()));
        CutsceneWatch watch;
        float y = 0.0f;
        float euler = 0.0f;
        std::string active;
        fields >> watch.x >> y >> watch.z >> euler >> euler >> euler >> active;
        watch.frame = std::stol(line.substr(0, line.find(' ')));
        watch.active = active == "true";
        found.push_back(watch);
    }
    return found;
}

// The frame of the first watch of `path` at or after `from` whose active flag is `active`; -1 if none.
long CutsceneFirst(const std::vector<CutsceneWatch>& watches, long from, bool active)
{
    for (const CutsceneWatch& watch : watches) {
        if (watch.frame >= from && watch.active == active)
            return watch.frame;
    }
    return -1;
}

// The watch of `frame`; an empty one (frame -1) when there is none.
CutsceneWatch CutsceneAt(const std::vector<CutsceneWatch>& watches, long frame)
{
    for (const CutsceneWatch& watch : watches) {
        if (watch.frame == frame)
            return watch;
    }
    return {};
}

// Where a cutscene's timeline leaves the bird: the last key of its Player track, as (x, z); an
// empty one (frame -1) when the timeline has no Player track.
CutsceneWatch CutsceneLanding(const std::string& timeline)
{
    const nlohmann::json file = nlohmann::json::parse(
        std::ifstream(std::string(QM_CONTENT) + "/timelines/" + timeline + ".timeline.json"), nullptr, false);
    CutsceneWatch landing;
    for (const nlohmann::json& track : file.value("tracks", nlohmann::json::array())) {
        if (track.value("stream", "") != "Player" || !track.contains("keys") || track["keys"].empty())
            continue;
        const nlohmann::json& position = track["keys"].back()["position"];
        landing.x = position[0].get<float>();
        landing.z = position[2].get<float>();
        landing.frame = 0;
    }
    return landing;
}

struct CutsceneSkip : QuillmossRun {
    std::string Play(const std::string& script, const std::string& watches)
    {
        const Result run = Run("--headless --seed 1 --script " + std::string(QM_CONTENT) + "/scripts/" + script +
                               watches + " --watch-every 1");
        EXPECT_EQ(run.exitCode, 0) << run.output;
        EXPECT_EQ(run.output.find(" Error "), std::string::npos) << run.output;
        EXPECT_EQ(run.output.find(" Warning "), std::string::npos) << run.output;
        return run.output;
    }
};

TEST_F(CutsceneSkip, TheOpeningCutsceneEndsATenthOfASecondAfterTheSkipAndLeavesTheBirdWhereItLands)
{
    const std::string out = Play("level0-skip-cutscene.jsonl",
                                 " --watch /HUD/SkipCutscene --watch /Player --watch /Level0/Opening/Timeline/Cameras");
    const auto skip = CutsceneWatches(out, "/HUD/SkipCutscene");
    const auto player = CutsceneWatches(out, "/Player");
    const auto cameras = CutsceneWatches(out, "/Level0/Opening/Timeline/Cameras");
    const long shown = CutsceneFirst(skip, 0, true);
    ASSERT_GT(shown, 0) << "the skip button shows while the opening plays";
    EXPECT_EQ(CutsceneFirst(cameras, 0, true), shown) << "with the cutscene's cameras";
    EXPECT_FALSE(CutsceneAt(player, shown).active) << "the live bird is hidden meanwhile";

    const long pressed = 18 * 60;  // the script's skip press
    const long ended = CutsceneFirst(skip, shown, false);
    EXPECT_GT(ended, pressed) << "the end is not at the press";
    EXPECT_LE(ended, pressed + 8) << "but after the last 0.1 s";
    EXPECT_EQ(CutsceneFirst(cameras, shown, false), ended);
    const CutsceneWatch bird = CutsceneAt(player, ended);
    const CutsceneWatch landing = CutsceneLanding("Level0Opening");
    ASSERT_EQ(landing.frame, 0) << "the opening's timeline moves the bird";
    EXPECT_TRUE(bird.active);
    EXPECT_NEAR(bird.x, landing.x, 0.05f) << "where the cutscene lands the bird, not where the skip found it";
    EXPECT_NEAR(bird.z, landing.z, 0.05f);
}

TEST_F(CutsceneSkip, SkippingTheClosingCutsceneOpensTheCompletePanelWithoutTheAdNotice)
{
    const std::string out = Play("level2-skip-cutscene.jsonl",
                                 " --watch /HUD/SkipCutscene --watch /HUD/MissionComplete --watch /HUD/AdIsLoading");
    const auto skip = CutsceneWatches(out, "/HUD/SkipCutscene");
    const auto panel = CutsceneWatches(out, "/HUD/MissionComplete");
    const auto notice = CutsceneWatches(out, "/HUD/AdIsLoading");
    const long shown = CutsceneFirst(skip, 0, true);
    ASSERT_GT(shown, 0);
    const long ended = CutsceneFirst(skip, shown, false);
    ASSERT_GT(ended, shown);
    const long completed = CutsceneFirst(panel, shown, true);
    EXPECT_GE(completed, ended) << "the level completes as the cutscene ends";
    EXPECT_LE(completed, ended + 2);
    EXPECT_EQ(CutsceneFirst(notice, shown, true), -1) << "no ad notice after a skipped closing cutscene";
    EXPECT_NE(CutsceneFirst(notice, 0, true), -1) << "while level 1's complete panel, with no cutscene, had one";
}

}  // namespace
