// The window end to end: quillmoss --screenshot under a private Xvfb with Mesa's software GL, the
// PNG read back and looked at; and the runs that must not open a window.

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <sys/wait.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <ostream>
#include <random>
#include <sstream>
#include <string>

#include "engine/log/Debug.h"
#include "engine/storage/SqlitePreferenceStore.h"
#include "tests/render/Picture.h"
#include "tests/render/WindowShots.h"
#include "tests/support/CommandRun.h"

namespace fs = std::filesystem;

namespace {

// What one run of the program left behind. The exit code stays -1 until a run fills it in.
struct RunResult {
    int exitCode = -1;
    std::string output;  // stdout and stderr together

    // Counts lines, not occurrences: a line that holds the text twice still adds one. The tests
    // use it to prove that an error is reported once and not on each frame.
    int LinesWith(const std::string& text) const
    {
        std::istringstream lines(output);
        int count = 0;
        for (std::string line; std::getline(lines, line);)
            count += line.find(text) != std::string::npos ? 1 : 0;
        return count;
    }
};

// Gives each test its own temporary folder and a way to run the program in it. The folder is made
// in the constructor, so it already exists when the SetUp of a derived fixture runs.
class QuillmossWindow : public ::testing::Test {
protected:
    fs::path folder;

    QuillmossWindow()
    {
        std::random_device seed;
        folder = fs::temp_directory_path() / ("qm-render-" + std::to_string(seed()));
        fs::create_directories(folder);
    }
    ~QuillmossWindow() override
    {
        // The overload with an error code does not throw, which matters in a destructor: a
        // leftover file must not end the whole test program.
        std::error_code ignored;
        fs::remove_all(folder, ignored);
    }

    // Runs quillmoss with `environment` (shell assignments) in front of it.
    RunResult Quillmoss(const std::string& environment, const std::string& arguments)
    {
        // The assignments have to come before the executable for the shell to apply them to it.
        // Each run gets the same seed, because some tests compare the pictures of two runs pixel
        // by pixel, and 2>&1 puts error lines into the output that the tests search.
        const std::string command = environment + " " + QM_EXE + " --data-dir " + (folder / "data").string() +
                                    " --seed 7 " + arguments + " 2>&1";
        const CommandResult result = RunCommand(command);
        return RunResult{result.exitCode, result.output};
    }
};

// Tests that draw: one X server per test program run.
class Screenshots : public WindowShots<QuillmossWindow> {
protected:
    // A screenshot of `scene` after `seconds` of game frames; fails the test when there is none.
    Picture Shot(const std::string& content, const std::string& scene, double seconds, RunResult* runOut = nullptr)
    {
        // The counter keeps the names apart within a test, as in Playground0.png and
        // Playground1.png, so a run that writes nothing cannot pass with the picture of an earlier
        // one.
        const fs::path png = folder / (scene + std::to_string(shots_++) + ".png");
        const RunResult run = Quillmoss(WindowEnvironment(),
                                  "--content " + content + " --scene " + scene + " --seconds " +
                                      std::to_string(seconds) + " --screenshot " + png.string());
        // EXPECT and not ASSERT, since ASSERT needs a function that returns void. After a failure
        // the caller still gets a Picture; when no file was there it is empty, and Share returns 0
        // for it.
        EXPECT_EQ(run.exitCode, 0) << run.output;
        Picture picture;
        EXPECT_TRUE(picture.Load(png.string())) << "no picture at " << png << "\n" << run.output;
        if (runOut)
            *runOut = run;
        return picture;
    }

    // A copy of the game's content whose Playground has no meshes on the bird.
    std::string ContentWithoutTheBird()
    {
        const fs::path content = folder / "content";
        LinkContentButScenes(content);
        nlohmann::json scene;
        std::ifstream(fs::path(QM_CONTENT) / "scenes" / "Playground.scene.json") >> scene;
        // Only a root named "Player" is matched; StripMeshes then goes down through its children,
        // where the parts of the bird are.
        for (auto& object : scene["objects"]) {
            if (object.value("name", "") == "Player")
                StripMeshes(object);
        }
        std::ofstream(content / "scenes" / "Playground.scene.json") << scene.dump();
        return content.string();
    }

    // A copy of the render fixture's content with `roots` added to its scene, and the game's
    // textures (the look-up tables) beside it.
    std::string FixtureWith(const nlohmann::json& roots)
    {
        // The folder is named after the number of shots taken so far, so call this at most once
        // between two shots. A second call would get the same name, and create_directory_symlink
        // throws when the link is already there. After one plain shot the first folder is
        // fixture1, and after the next shot fixture2.
        const fs::path content = folder / ("fixture" + std::to_string(shots_));
        fs::create_directories(content / "scenes");
        const fs::path fixture = fs::path(QM_FIXTURES) / "render" / "content";
        // Models and textures are only read, so links are enough. The scenes folder is a real one
        // because the changed scene is written into it.
        fs::create_directory_symlink(fixture / "models", content / "models");
        fs::create_directory_symlink(fs::path(QM_CONTENT) / "textures", content / "textures");
        nlohmann::json scene;
        std::ifstream(fixture / "scenes" / "RenderFixture.scene.json") >> scene;
        for (const auto& root : roots)
            scene["objects"].push_back(root);
        std::ofstream(content / "scenes" / "RenderFixture.scene.json") << scene.dump();
        return content.string();
    }

    // Shared by Shot and FixtureWith to name their files and folders; only Shot advances it.
    int shots_ = 0;
};

// Colour tests for single pixels, on channels from 0 to 255, passed to Picture::Share. The bounds
// are loose so that light and shade on a surface do not matter, yet they keep the colours apart:
// pure white fails Orange because its blue is not below 110.
bool Magenta(const Rgb& c) { return c.r > 150 && c.b > 150 && c.g < 60; }
bool White(const Rgb& c) { return c.r > 215 && c.g > 215 && c.b > 215; }
bool Orange(const Rgb& c) { return c.r > 200 && c.g > 90 && c.b < 110; }
bool Water(const Rgb& c) { return c.b > c.r + 20 && c.b > 120 && c.g > c.r; }
bool ShadedGrass(const Rgb& c) { return c.g > c.r && c.g > c.b && c.g < 120; }  // sunlit grass is g > 150

// Checks broad bands of colour first and then draws the same scene without the bird. Whatever
// differs between the two pictures must be the bird, so the test needs no knowledge of its
// colours.
TEST_F(Screenshots, ThePlaygroundShowsSkyAboveLandBelowAndTheBirdInView)
{
    const Picture picture = Shot(QM_CONTENT, "Playground", 2.0);
    // The size is asserted before anything is compared, because Differs reads the other picture at
    // the same pixel positions.
    ASSERT_EQ(picture.width, 1280);
    ASSERT_EQ(picture.height, 720);
    const Rgb sky = picture.Mean(0.0, 0.0, 1.0, 0.12);
    EXPECT_GT(sky.b, sky.r + 20) << "the top band should be blue sky";
    EXPECT_GT(sky.b, 150);
    const Rgb land = picture.Mean(0.0, 0.85, 1.0, 1.0);
    EXPECT_LT(land.b, sky.b - 40) << "the bottom band should be ground, not sky";
    EXPECT_GT(land.g, land.b) << "the bottom band should be ground, not sky";

    const Picture birdless = Shot(ContentWithoutTheBird(), "Playground", 2.0);
    // A pixel counts when a channel is more than 24 levels off, which passes over small
    // differences in shading. The region is about 384 x 360 pixels, so one per cent asks for some
    // 1380 changed ones.
    EXPECT_GT(picture.Differs(birdless, 0.35, 0.35, 0.65, 0.85, 24.0), 0.01)
        << "the middle of the picture should show the bird";
    // The sky band is the control: if the two runs differed everywhere, the check above would pass
    // without a bird.
    EXPECT_LT(picture.Differs(birdless, 0.0, 0.0, 1.0, 0.12, 24.0), 0.01) << "only the bird should differ";
}

// The two broken models must each leave a visible box and one line in the output. The count of two
// for "magenta box" also rules out a third model failing unnoticed.
TEST_F(Screenshots, AModelThatCannotBeLoadedIsAMagentaBoxWithOneErrorLinePerFile)
{
    RunResult run;
    const Picture picture = Shot(QM_FIXTURES "/render/content", "RenderFixture", 0.5, &run);
    EXPECT_GT(picture.Share(0.34, 0.4, 0.44, 0.55, Magenta), 0.5) << "the missing model's stand-in";
    EXPECT_GT(picture.Share(0.56, 0.4, 0.64, 0.55, Magenta), 0.5) << "the truncated model's stand-in";
    EXPECT_EQ(run.LinesWith("Missing.gltf"), 1) << run.output;
    EXPECT_EQ(run.LinesWith("Truncated.gltf"), 1) << run.output;
    EXPECT_EQ(run.LinesWith("magenta box"), 2) << run.output;
}

TEST_F(Screenshots, TheFixtureShowsItsLabelRouteRibbonAndWaterWhereTheyAre)
{
    // A rectangle in fractions of the picture, with the share of its pixels that must pass the
    // colour test. Both limits are inclusive.
    struct Region {
        const char* what;
        double x0, y0, x1, y1;
        bool (*test)(const Rgb&);
        double atLeast;  // share of the region's pixels
        double atMost;
    };
    // Each thing looked for is paired with a place where it must not be. Limits of 0.0 and 0.0
    // allow not a single matching pixel there, so a colour spread over the whole picture cannot
    // pass.
    const Region regions[] = {
        {"the label's letters", 0.35, 0.04, 0.65, 0.14, White, 0.03, 1.0},
        {"no letters beside the label", 0.02, 0.04, 0.25, 0.14, White, 0.0, 0.0},
        {"the route ribbon above the boxes", 0.42, 0.31, 0.58, 0.35, Orange, 0.2, 1.0},
        {"no ribbon in the open sky", 0.1, 0.2, 0.3, 0.3, Orange, 0.0, 0.0},
        {"the pond in front", 0.35, 0.72, 0.65, 0.8, Water, 0.9, 1.0},
        {"no pond beside it", 0.02, 0.72, 0.12, 0.8, Water, 0.0, 0.0},
    };
    const Picture picture = Shot(QM_FIXTURES "/render/content", "RenderFixture", 0.5);
    for (const Region& r : regions) {
        const double share = picture.Share(r.x0, r.y0, r.x1, r.y1, r.test);
        EXPECT_GE(share, r.atLeast) << r.what;
        EXPECT_LE(share, r.atMost) << r.what;
    }
}

// The sun's depth map is drawn a frame ahead of the pass that reads it; the very first frame has
// none to read yet, and must wait for its own rather than show the ground unshadowed.
TEST_F(Screenshots, BoxesShadowTheGroundFromTheFirstFrameOn)
{
    for (double seconds : {0.01, 0.5}) {  // one frame, and thirty
        const Picture picture = Shot(QM_FIXTURES "/render/content", "RenderFixture", seconds);
        EXPECT_GE(picture.Share(0.34, 0.57, 0.42, 0.59, ShadedGrass), 0.9) << "behind the left box, at " << seconds << " s";
        EXPECT_GE(picture.Share(0.53, 0.57, 0.60, 0.59, ShadedGrass), 0.9) << "behind the right box, at " << seconds << " s";
        // Open ground must have no shaded pixel at all; otherwise a picture that is too dark
        // everywhere would pass the two checks above.
        EXPECT_EQ(picture.Share(0.10, 0.57, 0.20, 0.59, ShadedGrass), 0.0) << "open ground, at " << seconds << " s";
    }
}

// A 2 km field of low rolling hills, looked across from 70 m up: near chunks are drawn in full,
// far ones coarser, and where two levels meet the skirts must close the seam. Through a seam the
// blue sky (one colour, cloudless) would show below the ridge line.
TEST_F(Screenshots, TerrainChunksAtDifferentLevelsMeetWithoutSeams)
{
    const fs::path content = folder / "hills";
    fs::create_directories(content / "scenes");
    constexpr int kResolution = 257;
    constexpr double kSize = 2048.0;
    nlohmann::json heights = nlohmann::json::array();
    for (int gz = 0; gz < kResolution; ++gz) {
        for (int gx = 0; gx < kResolution; ++gx) {
            const double x = gx * kSize / (kResolution - 1);
            const double z = gz * kSize / (kResolution - 1);
            heights.push_back(30.0 * std::sin(x * 0.004) * std::cos(z * 0.003) + 3.0 * std::sin(x * 0.07 + z * 0.05) +
                              2.0 * std::sin(x * 0.13 - z * 0.11));
        }
    }
    const nlohmann::json sky = {0.05, 0.08, 0.6};
    nlohmann::json scene = {{"objects", nlohmann::json::array()}};
    scene["objects"].push_back({{"name", "Air"},
                                {"components", {{{"type", "RenderSettings"},
                                                 {"fields", {{"skyTopColor", sky}, {"skyHorizonColor", sky}, {"fogColor", sky},
                                                             {"fogStart", 5000}, {"fogEnd", 6000}, {"cloudCover", 0}}}}}}});
    scene["objects"].push_back({{"name", "Sun"},
                                {"transform", {{"position", {0, 50, 0}}, {"rotation", {50, -30, 0}}}},
                                {"components", {{{"type", "Light"}, {"fields", {{"shadows", true}}}}}}});
    scene["objects"].push_back(
        {{"name", "Main Camera"},
         {"transform", {{"position", {0, 70, -950}}, {"rotation", {6, 0, 0}}}},
         {"components", {{{"type", "Camera"}, {"fields", {{"fieldOfView", 60}, {"farClipPlane", 3000}}}}, {{"type", "CameraBrain"}}}}});
    scene["objects"].push_back(
        {{"name", "Hills"},
         {"transform", {{"position", {-kSize / 2, 0, -kSize / 2}}}},
         {"components", {{{"type", "TerrainCollider"},
                          {"fields", {{"terrainData", {{"resolution", kResolution}, {"size", {kSize, kSize}}, {"heights", heights}}}}}}}}});
    std::ofstream(content / "scenes" / "Hills.scene.json") << scene.dump();

    const Picture picture = Shot(content.string(), "Hills", 0.01);
    auto blue = [&](int x, int y) {
        const Rgb c = picture.At(x, y);
        return c.b > c.g + 60 && c.b > c.r + 60;
    };
    // Each column is sky down to the ridge line, then hills: a seam shows as sky below it. A column
    // that is all sky, or has no sky at its top, has no ridge to look below (a picture without the
    // hills, or a blank one).
    int seams = 0;
    int withoutRidge = 0;
    for (int x = 0; x < picture.width; ++x) {
        int y = 0;
        while (y < picture.height && blue(x, y))
            ++y;
        if (y == 0 || y + 2 >= picture.height) {
            ++withoutRidge;
            continue;
        }
        for (y += 2; y < picture.height; ++y)
            seams += blue(x, y) ? 1 : 0;
    }
    EXPECT_EQ(withoutRidge, 0) << "columns without a ridge line";
    EXPECT_EQ(seams, 0) << "sky pixels below the ridge line";
}

// Looking straight at the sun: its disc sits in the middle of the picture, in the Light's
// direction; the sky elsewhere is as cloudy as the air's cloud cover asks.
TEST_F(Screenshots, TheSkyShowsTheSunWhereTheLightComesFromAndTheCloudsItsCoverAsksFor)
{
    auto sky = [&](double cover) {
        const fs::path content = folder / ("sky" + std::to_string(cover));
        fs::create_directories(content / "scenes");
        nlohmann::json scene = {{"objects", nlohmann::json::array()}};
        scene["objects"].push_back(
            {{"name", "Air"}, {"components", {{{"type", "RenderSettings"}, {"fields", {{"cloudCover", cover}}}}}}});
        scene["objects"].push_back({{"name", "Sun"},
                                    {"transform", {{"position", {0, 50, 0}}, {"rotation", {50, -30, 0}}}},
                                    {"components", {{{"type", "Light"}}}}});
        // Facing back along the light: pitched up 50 degrees, turned half round from it.
        scene["objects"].push_back(
            {{"name", "Main Camera"},
             {"transform", {{"position", {0, 2, 0}}, {"rotation", {-50, 150, 0}}}},
             {"components", {{{"type", "Camera"}, {"fields", {{"fieldOfView", 60}}}}, {{"type", "CameraBrain"}}}}});
        std::ofstream(content / "scenes" / "Sky.scene.json") << scene.dump();
        return Shot(content.string(), "Sky", 0.1);
    };
    const auto blueSky = [](const Rgb& c) { return c.b > c.r + 20; };
    const auto cloud = [](const Rgb& c) { return c.r > 150 && c.b < c.r + 20; };
    const Picture clear = sky(0.0);
    EXPECT_GT(clear.Share(0.49, 0.48, 0.51, 0.52, White), 0.9) << "the sun's disc in the middle";
    EXPECT_EQ(clear.Share(0.40, 0.30, 0.45, 0.35, White), 0.0) << "beside the disc: its glow, not the disc";
    EXPECT_EQ(clear.Share(0.0, 0.0, 0.25, 1.0, cloud), 0.0) << "no clouds in a clear sky";
    EXPECT_GT(clear.Share(0.0, 0.0, 0.25, 1.0, blueSky), 0.99);
    const Picture overcast = sky(1.0);
    EXPECT_GT(overcast.Share(0.0, 0.0, 0.25, 1.0, cloud), 0.6) << "an overcast sky";
    const Picture some = sky(0.45);
    const double cloudy = some.Share(0.0, 0.0, 1.0, 1.0, cloud);
    EXPECT_GT(cloudy, 0.05) << "the default cover";
    EXPECT_LT(cloudy, 0.7) << "the default cover";
}

// An in-house placement shows the promoted app's picture from the cache: a cached descriptor (kind
// Icon, read with UseOldFile, so nothing is fetched) and the sample's fox card, drawn fitted in the
// placement's window over a blue screen.
TEST_F(Screenshots, AnInHousePlacementDrawsThePictureOfItsApp)
{
    const fs::path content = folder / "content";
    fs::create_directories(content / "scenes");
    // This is the folder that Quillmoss passes as --data-dir, so the cached files have to be in
    // place before the shot.
    fs::create_directories(folder / "data");
    std::ofstream(folder / "data" / "Icon_MoreApps.json")
        << R"({"AppsList-Android": [{"AppTitle": "Fox Trail", "IconUrl": "http://127.0.0.1:1/fox.png", "Id": "org.fox"}]})";
    // The file name ends in the Id from the descriptor, org.fox, which ties the picture to its
    // app.
    fs::copy_file(fs::path(QM_CONTENT) / "promo" / "icons" / "org.quillmoss.foxtrail.png",
                  folder / "data" / "IconImageorg.fox.png");
    // The window starts inactive, so the card can show only once the controller has opened it. Its
    // canvas has sorting order 5 to lie above the blue one, and the window object serves as both
    // PromoWindow and PromoImage.
    std::ofstream(content / "scenes" / "PromoCard.scene.json") << R"({"objects": [
      {"name": "Canvas", "components": [{"type": "Canvas", "fields": {"referenceResolution": [1280, 720]}}],
       "children": [{"name": "Back", "components": [
         {"type": "RectTransform", "fields": {"anchorMin": [0, 0], "anchorMax": [1, 1], "offsetMin": [0, 0], "offsetMax": [0, 0]}},
         {"type": "Image", "fields": {"color": [0.1, 0.2, 0.8]}}]}]},
      {"name": "Promo", "components": [
         {"type": "Canvas", "fields": {"referenceResolution": [1280, 720], "sortingOrder": 5}},
         {"type": "CrossPromoController", "fields": {"inHouse": "Icon", "UseOldFile": true, "ShowAdOnStart": true,
           "PromoWindow": {"ref": "/Promo/Window"}, "PromoImage": {"ref": "/Promo/Window"}}}],
       "children": [{"name": "Window", "active": false, "components": [
         {"type": "RectTransform", "fields": {"anchorMin": [0.25, 0.25], "anchorMax": [0.75, 0.75], "offsetMin": [0, 0], "offsetMax": [0, 0]}},
         {"type": "Image"}]}]}]})";
    const Picture picture = Shot(content.string(), "PromoCard", 0.5);
    // The window is the middle 640 x 360 pixels; the 2:1 card fills its width, 320 pixels high.
    EXPECT_GT(picture.Share(0.27, 0.29, 0.5, 0.34, Orange), 0.9) << "the card's evening sky";
    // A centred card covers rows 200 to 520 of 720, or 0.28 to 0.72. The strip from 0.66 to 0.7
    // therefore lies just inside its lower edge, as the one above lies just inside its upper edge.
    const Rgb hills = picture.Mean(0.3, 0.66, 0.7, 0.7);
    EXPECT_GT(hills.g, hills.b + 20) << "the card's hills";
    EXPECT_LT(picture.Share(0.02, 0.3, 0.2, 0.7, Orange), 0.01) << "nothing of it beside the window";
}

// Until gameplay has been entered once the menu hides the play button's image (the tutorial's Start
// leads on): the button then draws no face of its own, only its label; afterwards its green face shows.
TEST_F(Screenshots, ThePlayButtonShowsNoFaceUntilGameplayHasBeenEntered)
{
    const double left = 0.39, top = 0.5, right = 0.61, bottom = 0.61;  // inside the play button
    const Picture first = Shot(QM_CONTENT, "MainMenu", 1.0);
    EXPECT_LT(first.Share(left, top, right, bottom, Orange), 0.01) << "no stand-in face in place of the image";
    EXPECT_GT(first.Share(left, top, right, bottom, White), 0.02) << "the label still shows";
    {
        engine::Debug debug;
        engine::SqlitePreferenceStore::Open((folder / "data" / "prefs.sqlite3").string(), debug)->SetInt("Tutorial", 1);
    }
    const Picture later = Shot(QM_CONTENT, "MainMenu", 1.0);
    const auto green = [](const Rgb& c) { return c.g > c.r + 25 && c.g > c.b + 15; };
    EXPECT_GT(later.Share(left, top, right, bottom, green), 0.5) << "the button's own face";
}

// A root "<name>" holding `effect` (a component) with its screen material in the child "Material".
nlohmann::json PostEffectsRoot(const std::string& name, const std::string& effect, const std::string& shader,
                               bool pipeline)
{
    // The arguments go into the JSON text as they are, so `effect` must be a complete JSON object
    // and the names must need no escaping. An effect finds its material by path, so the path it
    // refers to has to be "/<name>/Material".
    return nlohmann::json::parse(R"({"name": ")" + name + R"(", "components": [)" + effect +
                                 R"(], "children": [{"name": "Material", "components": [{"type": "ScreenMaterial",
                                    "fields": {"shader": ")" + shader + R"(", "pipelinePass": )" +
                                 (pipeline ? "true" : "false") + "}}]}]}");
}

TEST_F(Screenshots, ColourGradingTurnsThePictureToTheLookOfItsTable)
{
    const Picture plain = Shot(QM_FIXTURES "/render/content", "RenderFixture", 0.5);
    const Rgb plainPond = plain.Mean(0.35, 0.72, 0.65, 0.8);
    // Asserted first, because a brown pond proves nothing about the grading unless it was blue
    // without it.
    ASSERT_GT(plainPond.b, plainPond.r + 20) << "the fixture's pond is blue";
    // Both modes: the pipeline pass reading the material, and the component's own image copy.
    for (const bool pipeline : {true, false}) {
        // URP on the component and pipelinePass on the material, set below, are switched together,
        // so each round tests one matching pair.
        const std::string grading = std::string(R"({"type": "ColorGrading", "fields": {"URP": )") +
                                    (pipeline ? "true" : "false") + R"(, "LUT": "LutSepia.png", "Contribution": 1,
            "LutMaterial": {"ref": "/Grading/Material", "component": "ScreenMaterial"}}})";
        RunResult run;
        // json::array makes the list explicit. FixtureWith adds every element as a root, and given
        // the bare object it would walk over its values instead.
        const Picture graded = Shot(FixtureWith(nlohmann::json::array({PostEffectsRoot("Grading", grading, "ColorGrading", pipeline)})),
                                    "RenderFixture", 0.5, &run);
        const Rgb pond = graded.Mean(0.35, 0.72, 0.65, 0.8);
        EXPECT_GT(pond.r, pond.b + 15) << "sepia: the pond turns brown; pipeline " << pipeline << "\n" << run.output;
        const Rgb sky = graded.Mean(0.1, 0.2, 0.3, 0.3);
        EXPECT_GT(sky.r, sky.b) << "sepia: the sky turns brown too";
        EXPECT_GT(graded.Share(0.35, 0.04, 0.65, 0.14, White), 0.03) << "the label is drawn over the grading";
        // Any line about the look-up table fails the test, even when the colours come out right.
        EXPECT_EQ(run.LinesWith("look-up table"), 0) << run.output;
    }
}

// Takes the picture during the burst and again after it, each against a plain shot of the same
// moment, so that the only intended difference is the blur.
TEST_F(Screenshots, ABlurBurstSmearsThePictureAndIsGoneAfterAQuarterSecond)
{
    const Picture plain = Shot(QM_FIXTURES "/render/content", "RenderFixture", 0.5);
    // A burst of 0.5 still at 0.3 after 0.1 s; a shot at 0.5 s is sharp again.
    const std::string blur = R"({"type": "RadialBlur", "fields": {"URP": true, "blurAMount": 0.5, "samples": 8,
        "blurMaterial": {"ref": "/Blur/Material", "component": "ScreenMaterial"}}})";
    // Made once and used for both shots below, so they show the same scene at two times.
    const std::string content = FixtureWith(nlohmann::json::array({PostEffectsRoot("Blur", blur, "RadialBlur", true)}));
    const Picture burst = Shot(content, "RenderFixture", 0.1);
    const Picture plainEarly = Shot(QM_FIXTURES "/render/content", "RenderFixture", 0.1);
    // A fall from 0.5 to 0.3 in 0.1 s is 2 per second, which uses up the burst at 0.25 s. The shot
    // at 0.5 s leaves as much time again.
    const Picture after = Shot(content, "RenderFixture", 0.5);
    // The boxes' edges smear toward the centre; the label is drawn after the effects, sharp.
    EXPECT_GT(burst.Differs(plainEarly, 0.3, 0.3, 0.8, 0.65, 24.0), 0.04) << "the burst blurs";
    EXPECT_LT(burst.Differs(plainEarly, 0.35, 0.04, 0.65, 0.14, 24.0), 0.01) << "widgets stay sharp";
    EXPECT_LT(after.Differs(plain, 0.0, 0.0, 1.0, 1.0, 24.0), 0.002) << "and fades away";
}

// The strike's vignette rides on the blur's pass: with no blur at all, the edges darken and the
// middle is left as it was.
TEST_F(Screenshots, AVignetteDarkensTheEdgesOfThePictureAndLeavesItsMiddle)
{
    const Picture plain = Shot(QM_FIXTURES "/render/content", "RenderFixture", 0.5);
    const std::string blur = R"({"type": "RadialBlur", "fields": {"URP": true, "blurAMount": 0, "samples": 8,
        "vignette": 1, "blurMaterial": {"ref": "/Blur/Material", "component": "ScreenMaterial"}}})";
    const Picture vignetted =
        Shot(FixtureWith(nlohmann::json::array({PostEffectsRoot("Blur", blur, "RadialBlur", true)})), "RenderFixture", 0.5);
    auto light = [](const Rgb& c) { return c.r + c.g + c.b; };
    for (const auto& [x0, y0] : {std::pair{0.0, 0.0}, std::pair{0.92, 0.0}, std::pair{0.0, 0.92}, std::pair{0.92, 0.92}}) {
        EXPECT_LT(light(vignetted.Mean(x0, y0, x0 + 0.08, y0 + 0.08)), light(plain.Mean(x0, y0, x0 + 0.08, y0 + 0.08)) * 0.3)
            << "the corner at " << x0 << ", " << y0 << " goes dark";
    }
    EXPECT_LT(vignetted.Differs(plain, 0.42, 0.42, 0.58, 0.58, 12.0), 0.01) << "the middle is untouched";
}

// Calls Quillmoss directly, since Shot expects exit code 0 and a readable picture. The target lies
// in a folder that was never created, so the file cannot be opened for writing.
TEST_F(Screenshots, AScreenshotThatCannotBeWrittenIsAnErrorExit)
{
    const RunResult run = Quillmoss(WindowEnvironment(),
                              "--content " QM_FIXTURES "/render/content --scene RenderFixture --seconds 0.1 "
                              "--screenshot " + (folder / "no-such-folder" / "shot.png").string());
    // Exit code 4 sets this failure apart from the codes 2 and 3 of the refused runs below.
    EXPECT_EQ(run.exitCode, 4) << run.output;
    EXPECT_EQ(run.LinesWith("screenshot"), 1) << run.output;
}

// Runs that must not draw.
struct RefusedRun {
    // Becomes the last part of the test's name, where GoogleTest accepts only letters, digits and
    // underscores.
    const char* name;
    // Shell text put in front of the executable; it may be empty.
    const char* environment;
    const char* arguments;
    int exitCode;
    // Text that must appear somewhere in the output.
    const char* says;
};

// GoogleTest finds this through the argument's namespace, so it has to stay beside RefusedRun.
// Without it, a failure would print the raw bytes of the struct.
void PrintTo(const RefusedRun& c, std::ostream* out) { *out << c.name; }

// Built on QuillmossWindow and not on WindowShots, as these runs have to end without drawing.
class RefusedRuns : public QuillmossWindow, public ::testing::WithParamInterface<RefusedRun> {};

TEST_P(RefusedRuns, ExitWithAMessageInsteadOfAWindow)
{
    const RefusedRun& c = GetParam();
    const RunResult run = Quillmoss(c.environment, std::string("--content ") + QM_CONTENT + " " + c.arguments);
    EXPECT_EQ(run.exitCode, c.exitCode) << run.output;
    EXPECT_NE(run.output.find(c.says), std::string::npos) << run.output;
}

// The first case removes both display variables, so it is refused even when the tests are run from
// a desktop session. The second asks for two things that exclude each other and needs no change to
// the environment.
INSTANTIATE_TEST_SUITE_P(
    Window, RefusedRuns,
    ::testing::Values(
        RefusedRun{"noDisplay", "env -u DISPLAY -u WAYLAND_DISPLAY SDL_AUDIODRIVER=dummy", "--seconds 0.1", 3,
                   "Run with --headless"},
        RefusedRun{"screenshotHeadless", "", "--headless --seconds 0.1 --screenshot x.png", 2,
                   "--screenshot needs the window"}),
    [](const ::testing::TestParamInfo<RefusedRun>& info) { return info.param.name; });

}  // namespace
