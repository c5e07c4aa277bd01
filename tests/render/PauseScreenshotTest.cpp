// The pause menu, the options screen and the complete panel in the window, as a player sees them:
// scripted clicks in a level, the picture read back. The complete panel at three window sizes,
// its buttons in the places the layout gives them (the canvas scales by the smaller of width / 1280
// and height / 720, centred).

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "tests/render/WindowShots.h"

namespace fs = std::filesystem;

namespace {

class PauseScreenshots : public WindowShots<> {
protected:
    void SetUp() override
    {
        WindowShots::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        std::random_device seed;
        folder_ = fs::temp_directory_path() / ("qm-pause-shots-" + std::to_string(seed()));
        fs::create_directories(folder_);
    }
    void TearDown() override
    {
        std::error_code ignored;
        fs::remove_all(folder_, ignored);
    }

    // Level 0 from the start of Gameplay with `lines` as its input script, drawn after `seconds`.
    Picture LevelShot(const std::vector<std::string>& lines, double seconds, const std::string& size = "1280x720")
    {
        const fs::path script = folder_ / ("script" + std::to_string(shots_) + ".jsonl");
        std::ofstream(script) << [&] {
            std::string text;
            for (const std::string& line : lines)
                text += line + "\n";
            return text;
        }();
        const fs::path png = folder_ / ("shot" + std::to_string(shots_++) + ".png");
        return ShotOfRun(folder_ / ("data" + std::to_string(shots_)),
                         "--content " QM_CONTENT " --scene Gameplay --window-size " + size + " --seconds " +
                             std::to_string(seconds) + " --script " + script.string(),
                         png);
    }

    fs::path folder_;
    int shots_ = 0;
};

// The menus' dark window (0.08, 0.10, 0.12), their green (0.22, 0.45, 0.30) and blue-grey
// (0.30, 0.35, 0.45) buttons, the tab's amber mark and a volume bar's green fill.
bool Window(const Rgb& c) { return c.r < 35 && c.g < 40 && c.b < 45; }
bool GreenButton(const Rgb& c) { return c.g > c.r + 25 && c.g > c.b + 10 && c.g > 80; }
bool SlateButton(const Rgb& c) { return c.b > c.r + 15 && c.b > 80 && c.b < 200; }
bool Amber(const Rgb& c) { return c.r > 200 && c.g > 150 && c.b < 90; }
bool BarGreen(const Rgb& c) { return c.g > 150 && c.g > c.r + 40 && c.g > c.b + 40; }
// The complete panel (0.12, 0.30, 0.18) and its grey Rate us (0.30, 0.30, 0.30).
bool PanelGreen(const Rgb& c) { return c.g > c.r + 25 && c.g > c.b + 15 && c.g < 110; }
bool Grey(const Rgb& c) { return std::abs(c.r - c.g) < 12 && std::abs(c.g - c.b) < 12 && c.r > 55 && c.r < 130; }

const std::vector<std::string> kPause = {R"({"at": 1.0, "click": "/HUD/Pause"})"};

TEST_F(PauseScreenshots, ThePauseMenuIsADarkWindowWithItsFourButtonsOverTheDimmedLevel)
{
    const Picture play = LevelShot({}, 1.5);
    const Picture paused = LevelShot(kPause, 1.5);
    ASSERT_EQ(paused.width, 1280);
    // The window: 460 x 480 in the middle (x 410..870, y 120..600).
    EXPECT_GT(paused.Share(0.33, 0.18, 0.36, 0.80, Window), 0.9) << "its left margin";
    EXPECT_GT(paused.Share(0.38, 0.36, 0.62, 0.42, GreenButton), 0.6) << "Resume";
    for (const double y : {0.47, 0.58, 0.69})
        EXPECT_GT(paused.Share(0.38, y, 0.62, y + 0.05, SlateButton), 0.5) << "the button at " << y;
    const Rgb dimmed = paused.Mean(0.0, 0.3, 0.25, 0.9);
    const Rgb plain = play.Mean(0.0, 0.3, 0.25, 0.9);
    EXPECT_LT(dimmed.r + dimmed.g + dimmed.b, (plain.r + plain.g + plain.b) * 0.7) << "the level is dimmed";
}

TEST_F(PauseScreenshots, TheOptionsScreenShowsItsPagesTabsAndValues)
{
    std::vector<std::string> lines = kPause;
    lines.push_back(R"({"at": 1.2, "click": "/Pause/Panel/Window/Options"})");
    lines.push_back(R"({"at": 1.4, "click": "/Options/Panel/Window/Pages/General/Music/Down"})");
    const Picture general = LevelShot(lines, 1.6);
    // The window: 1040 x 660 (x 120..1160, y 30..690); the General tab's mark; three volume bars,
    // the music one at 90 %.
    EXPECT_GT(general.Share(0.10, 0.50, 0.115, 0.9, Window), 0.9);
    EXPECT_GT(general.Share(0.33, 0.196, 0.47, 0.201, Amber), 0.5) << "General's mark";
    EXPECT_LT(general.Share(0.53, 0.196, 0.67, 0.201, Amber), 0.05) << "no mark under Controls";
    const double full = general.Share(0.675, 0.52, 0.79, 0.54, BarGreen);
    const double music = general.Share(0.675, 0.61, 0.79, 0.63, BarGreen);
    EXPECT_GT(full, 0.5) << "the master volume's bar";
    EXPECT_LT(music, full) << "the music's bar is shorter";
    EXPECT_GT(music, full * 0.7);

    lines.push_back(R"({"at": 1.5, "click": "/Options/Panel/Window/ControlsTab"})");
    const Picture controls = LevelShot(lines, 1.7);
    EXPECT_GT(controls.Share(0.53, 0.196, 0.67, 0.201, Amber), 0.5) << "Controls' mark";
    EXPECT_GT(controls.Differs(general, 0.1, 0.3, 0.9, 0.85, 40.0), 0.05) << "another page";
}

// At each size the panel's Next (green) and Rate us (grey) sit where the layout puts them, with the
// panel's own green between them.
TEST_F(PauseScreenshots, TheCompletePanelKeepsItsPartsApartAtThreeWindowSizes)
{
    const std::vector<std::string> skip = {R"({"at": 1.0, "click": "/HUD/Skip"})"};
    struct Size {
        const char* text;
        double width;
        double height;
    };
    for (const Size size : {Size{"1280x720", 1280, 720}, Size{"1920x1080", 1920, 1080}, Size{"1024x768", 1024, 768}}) {
        SCOPED_TRACE(size.text);
        const Picture shot = LevelShot(skip, 1.6, size.text);
        ASSERT_EQ(shot.width, static_cast<int>(size.width));
        const double scale = std::min(size.width / 1280.0, size.height / 720.0);
        // Reference pixels from the window's centre to fractions of the picture.
        auto fx = [&](double x) { return (size.width / 2 + x * scale) / size.width; };
        auto fy = [&](double y) { return (size.height / 2 + y * scale) / size.height; };
        EXPECT_GT(shot.Share(fx(60), fy(10), fx(240), fy(50), GreenButton), 0.5) << "Next";
        EXPECT_GT(shot.Share(fx(-80), fy(126), fx(80), fy(150), Grey), 0.5) << "Rate us";
        EXPECT_GT(shot.Share(fx(-80), fy(82), fx(80), fy(104), PanelGreen), 0.8) << "the panel between them";
        EXPECT_GT(shot.Share(fx(-300), fy(-200), fx(-280), fy(200), PanelGreen), 0.8) << "the panel's left edge";
    }
}

}  // namespace
