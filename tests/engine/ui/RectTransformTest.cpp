// Widget layout: anchors and reference-pixel offsets resolved through nested widgets to the window.
#include <gtest/gtest.h>

#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "tests/support/TestWorld.h"

namespace {

constexpr const char* kScreen = R"({"objects": [
  {"name": "HUD", "components": [{"type": "Canvas"}], "children": [
    {"name": "Panel", "components": [{"type": "RectTransform", "fields": {
        "anchorMin": [0, 0], "anchorMax": [1, 1], "offsetMin": [20, 20], "offsetMax": [-20, -20]}}],
     "children": [
       {"name": "Next", "components": [{"type": "RectTransform", "fields": {
           "anchorMin": [1, 1], "anchorMax": [1, 1], "offsetMin": [-110, -50], "offsetMax": [-10, -10]}}]},
       {"name": "Plain"}]}]}
]})";

struct Case {
    const char* path;
    engine::Vector2 screen;
    engine::Rect expected;
};

class RectLayout : public ::testing::TestWithParam<Case> {};

TEST_P(RectLayout, ResolvesThroughParentsAgainstTheWindow)
{
    TestWorld world;
    ASSERT_TRUE(world.Load("Screen", kScreen)) << world.lastError;
    const Case& c = GetParam();
    const engine::Rect rect = engine::RectTransform::ScreenRect(*world.Find(c.path), c.screen);
    EXPECT_FLOAT_EQ(rect.min.x, c.expected.min.x);
    EXPECT_FLOAT_EQ(rect.min.y, c.expected.min.y);
    EXPECT_FLOAT_EQ(rect.max.x, c.expected.max.x);
    EXPECT_FLOAT_EQ(rect.max.y, c.expected.max.y);
}

// At 1280x720 a reference pixel is a window pixel; at 2560x1440 it is two; a wider window scales by
// its height so the bottom-right button keeps its size and stays pinned to the corner.
INSTANTIATE_TEST_SUITE_P(Layout, RectLayout, ::testing::Values(
    Case{"/HUD/Panel", {1280, 720}, {{20, 20}, {1260, 700}}},
    Case{"/HUD/Panel/Next", {1280, 720}, {{1150, 650}, {1250, 690}}},
    Case{"/HUD/Panel/Next", {2560, 1440}, {{2300, 1300}, {2500, 1380}}},
    Case{"/HUD/Panel/Next", {1920, 720}, {{1790, 650}, {1890, 690}}},
    Case{"/HUD/Panel/Plain", {1280, 720}, {{20, 20}, {1260, 700}}},
    Case{"/HUD", {800, 600}, {{0, 0}, {800, 600}}}));

}  // namespace
