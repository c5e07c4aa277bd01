/*
 * Checks how keyboard and mouse events become per-frame state. Events may arrive at any moment,
 * but queries change only at Latch(), which must run once per frame after them.
 */
#include <gtest/gtest.h>

#include "engine/input/DesktopInput.h"

TEST(DesktopInput, ATapBetweenFramesIsDownForOneFrameAndAHeldKeyStaysHeld)
{
    engine::DesktopInput input;
    input.SetKeyHeld("t", true);
    input.SetKeyHeld("t", false);
    input.SetKeyHeld("left shift", true);
    EXPECT_FALSE(input.GetKeyDown("t"));  // not before the frame latches it
    input.Latch();
    EXPECT_TRUE(input.GetKeyDown("t"));
    EXPECT_TRUE(input.GetKey("t"));
    EXPECT_TRUE(input.GetKeyDown("left shift"));
    // The tap was released before the first latch, so it ends here, while shift loses only its
    // "down" state.
    input.Latch();
    EXPECT_FALSE(input.GetKey("t"));
    EXPECT_FALSE(input.GetKeyDown("left shift"));
    EXPECT_TRUE(input.GetKey("left shift"));
}

TEST(DesktopInput, KeyAxesComeFromLettersOrArrowsAndOppositeKeysCancel)
{
    engine::DesktopInput input;
    input.SetKeyHeld("w", true);
    input.SetKeyHeld("left", true);
    input.Latch();
    EXPECT_EQ(input.GetAxis("Vertical"), 1.0f);
    EXPECT_EQ(input.GetAxis("Horizontal"), -1.0f);
    EXPECT_EQ(input.GetAxis("Mouse X"), 0.0f);
    // Down now opposes the held w, and d the held left arrow: 1 - 1 = 0 on both axes, even across
    // letters and arrows.
    input.SetKeyHeld("down", true);
    input.SetKeyHeld("d", true);
    input.Latch();
    EXPECT_EQ(input.GetAxis("Vertical"), 0.0f);
    EXPECT_EQ(input.GetAxis("Horizontal"), 0.0f);
}

TEST(DesktopInput, MouseMotionAddsUpUntilTheFrameAndReleaseAllLetsGo)
{
    engine::DesktopInput input;
    input.AddMouseMotion({3.0f, -1.0f});
    input.AddMouseMotion({2.0f, 4.0f});
    input.SetMouseButtonHeld(0, true);
    input.SetMouseButtonHeld(7, true);  // no such button: ignored
    input.Latch();
    // The two motions add up: 3 + 2 = 5 and -1 + 4 = 3.
    EXPECT_EQ(input.mouseDelta(), engine::Vector2(5.0f, 3.0f));
    EXPECT_TRUE(input.GetMouseButtonDown(0));
    EXPECT_FALSE(input.GetMouseButton(7));
    input.Latch();
    EXPECT_EQ(input.mouseDelta(), engine::Vector2(0.0f));
    EXPECT_TRUE(input.GetMouseButton(0));

    input.SetKeyHeld("w", true);
    input.AddMouseMotion({9.0f, 9.0f});
    // Also discards what is still waiting for a latch: w is not reported even for one frame,
    // unlike a tap, and the motion of 9, 9 is lost.
    input.ReleaseAll();
    input.Latch();
    EXPECT_FALSE(input.GetMouseButton(0));
    EXPECT_FALSE(input.GetKey("w"));
    EXPECT_EQ(input.mouseDelta(), engine::Vector2(0.0f));
}
