// The rating prompt in the window: the main menu's second start shows it over a dimmed menu, a
// light panel in the middle with its green buttons; the first start shows the menu alone.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "tests/render/WindowShots.h"

namespace fs = std::filesystem;

namespace {

class DialogScreenshots : public WindowShots<> {
protected:
    // The main menu after 3.5 s of game frames, drawn once; every start shares the data folder.
    Picture MenuShot(std::string& output)
    {
        const fs::path png = folder_ / ("menu" + std::to_string(shots_++) + ".png");
        return ShotOfRun(folder_ / "data", "--content " QM_CONTENT " --scene MainMenu --seconds 3.5", png, &output);
    }

    int shots_ = 0;
};

bool DialogPanel(const Rgb& c) { return c.r > 235 && c.g > 232 && c.b > 225; }
bool DialogButton(const Rgb& c) { return c.g > c.r + 30 && c.g > c.b + 20 && c.g > 90; }

TEST_F(DialogScreenshots, TheSecondStartOfTheMenuShowsTheRatingPromptOverADimmedMenu)
{
    std::string first;
    const Picture menu = MenuShot(first);
    EXPECT_EQ(first.find("Like this game?"), std::string::npos) << first;
    std::string second;
    const Picture prompt = MenuShot(second);
    EXPECT_NE(second.find("Dialog \"Like this game?\": Please take a moment to rate it. Thanks for your support! "
                          "[Rate Now] [Later]"),
              std::string::npos)
        << second;
    ASSERT_EQ(prompt.width, menu.width);

    EXPECT_GT(prompt.Share(0.3, 0.38, 0.7, 0.46, DialogPanel), 0.5) << "the panel behind the title";
    EXPECT_LT(menu.Share(0.3, 0.38, 0.7, 0.46, DialogPanel), 0.2) << "no panel on the first start";
    EXPECT_GT(prompt.Share(0.45, 0.5, 0.75, 0.68, DialogButton), 0.04) << "the buttons under the message";
    const Rgb dimmed = prompt.Mean(0.0, 0.0, 0.2, 1.0);
    const Rgb plain = menu.Mean(0.0, 0.0, 0.2, 1.0);
    EXPECT_LT(dimmed.r + dimmed.g + dimmed.b, (plain.r + plain.g + plain.b) * 0.8) << "the menu is dimmed";
}

}  // namespace
