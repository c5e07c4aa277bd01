// Each level's opening dialogue played headless from a first launch by its script in
// content/scripts, with the HUD's continue control: the close-up camera comes on with the
// dialogue and goes off at its end, and at the lake the bird has glided onto the marked stone.

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "tests/app/QuillmossRun.h"

namespace {

struct Watched {
    std::vector<std::string> states;  // the active flags of the watched camera, changes only
    std::vector<float> bird;          // the bird's last watched position
    std::vector<float> seat;          // the perch mark's last watched position
};

std::vector<float> OpeningDialoguePlace(std::istringstream& fields)
{
    std::vector<float> place(3);
    fields >> place[0] >> place[1] >> place[2];
    return place;
}

Watched ReadWatches(const std::string& output, const std::string& camera)
{
    Watched seen;
    std::istringstream lines(output);
    for (std::string line; std::getline(lines, line);) {
        std::istringstream fields(line);
        std::string frame, time, kind, path;
        fields >> frame >> time >> kind >> path;
        if (kind != "WATCH")
            continue;
        if (path == camera) {
            const std::string state = line.substr(line.rfind(' ') + 1);
            if (seen.states.empty() || seen.states.back() != state)
                seen.states.push_back(state);
        } else if (path == "/Player") {
            seen.bird = OpeningDialoguePlace(fields);
        } else {
            seen.seat = OpeningDialoguePlace(fields);
        }
    }
    return seen;
}

struct OpeningDialogue : QuillmossRun, ::testing::WithParamInterface<int> {};

TEST_P(OpeningDialogue, TheScriptPlaysTheLevelsDialogueToItsEndUnderTheCloseUpCamera)
{
    const int level = GetParam();
    const std::string camera = "/Level" + std::to_string(level) + "/Story/Talk/Camera";
    const Result run = Run("--headless --seed 1 --script " + std::string(QM_CONTENT) + "/scripts/level" +
                           std::to_string(level) + "-opening-dialogue.jsonl --watch " + camera +
                           " --watch /Player --watch /Level3/Story/Perch/Post/Seat --watch-every 5");
    ASSERT_EQ(run.exitCode, 0) << run.output;
    EXPECT_EQ(run.output.find(" Error "), std::string::npos) << run.output;
    EXPECT_EQ(run.output.find("Warning script line"), std::string::npos) << "every continue press reached the box";
    const Watched seen = ReadWatches(run.output, camera);
    // Missing before the gameplay scene, off until the dialogue, live while it runs, off after the last press.
    EXPECT_EQ(seen.states, (std::vector<std::string>{"missing", "false", "true", "false"})) << run.output;
    if (level == 3) {
        ASSERT_EQ(seen.bird.size(), 3u);
        ASSERT_EQ(seen.seat.size(), 3u);
        EXPECT_NEAR(seen.bird[0], seen.seat[0], 0.1f);
        EXPECT_NEAR(seen.bird[2], seen.seat[2], 0.1f) << "the bird glided onto the marked stone";
    }
}

INSTANTIATE_TEST_SUITE_P(Levels, OpeningDialogue, ::testing::Values(0, 1, 2, 3, 4));

}  // namespace
