/*
 * Checks on-screen buttons and axes, whose changes take effect at Latch(). Its argument is the
 * frame time in seconds, which sets how far a smoothed axis moves.
 */
#include <gtest/gtest.h>

#include "engine/input/TouchControls.h"

TEST(TouchControls, APressIsDownForExactlyOneFrame)
{
    engine::TouchControls input;
    input.PressButton("Jump");
    EXPECT_FALSE(input.GetButtonDown("Jump"));  // not before the frame latches it
    input.Latch(1.0f / 60);
    EXPECT_TRUE(input.GetButtonDown("Jump"));
    EXPECT_TRUE(input.GetButton("Jump"));
    input.Latch(1.0f / 60);
    EXPECT_FALSE(input.GetButtonDown("Jump"));
    EXPECT_FALSE(input.GetButton("Jump"));
    EXPECT_FALSE(input.GetKeyDown("Jump"));  // buttons and keys are separate
}

TEST(TouchControls, AHeldButtonGoesDownOnceAndStaysHeld)
{
    engine::TouchControls input;
    input.SetButtonHeld("Run", true);
    input.Latch(0.016f);
    EXPECT_TRUE(input.GetButtonDown("Run"));
    input.Latch(0.016f);
    EXPECT_FALSE(input.GetButtonDown("Run"));
    EXPECT_TRUE(input.GetButton("Run"));
    input.SetButtonHeld("Run", false);
    input.Latch(0.016f);
    EXPECT_FALSE(input.GetButton("Run"));
}

TEST(TouchControls, RawAxesJumpAndSmoothedAxesEaseAndSnapThroughZero)
{
    engine::TouchControls input;
    input.SetAxis("Horizontal", 1.0f);
    input.Latch(0.1f);
    EXPECT_FLOAT_EQ(input.GetAxisRaw("Horizontal"), 1.0f);
    EXPECT_NEAR(input.GetAxis("Horizontal"), 0.3f, 1e-6f);  // 3 units per second
    // 0.3 + 3 * 0.5 would be 1.8, so the value stops at the target of 1.
    input.Latch(0.5f);
    EXPECT_FLOAT_EQ(input.GetAxis("Horizontal"), 1.0f);
    input.SetAxis("Horizontal", -1.0f);
    // On a change of sign the axis restarts from zero: 0 - 3 * 0.1 = -0.3, where easing from 1
    // would give 0.7.
    input.Latch(0.1f);
    EXPECT_NEAR(input.GetAxis("Horizontal"), -0.3f, 1e-6f);
    // An axis that was never set reads as zero.
    EXPECT_FLOAT_EQ(input.GetAxis("Unknown"), 0.0f);
}
