/*
 * Draws widget screens through WidgetPainter into an ImGui context and judges them by the
 * vertices: position, colour, alpha and order in the buffer. Small helpers build the screens as
 * JSON text, a TestWorld loads them, and the Painter fixture draws them one frame at a time. The
 * click tests draw nothing: they send a press and a release through WidgetPointer and read which
 * flag object was switched off. The font tests make their own context, because the fixture already
 * loads the default fonts. The backdrop tests split drawing in two: Take picks the fill over the
 * whole window, then DrawTaken draws.
 */
#include <gtest/gtest.h>

#include <imgui.h>

#include <algorithm>
#include <cfloat>
#include <fstream>
#include <ostream>
#include <string>
#include <vector>

#include "engine/render/WidgetPainter.h"
#include "engine/ui/WidgetPointer.h"
#include "tests/support/TestWorld.h"

namespace {

using engine::Rect;
using engine::Vector2;

constexpr Vector2 kWindow{1280.0f, 720.0f};

// A widget at a fixed window rectangle (x0, y0)-(x1, y1) of a 1280 x 720 canvas.
std::string At(float x0, float y0, float x1, float y1)
{
    // Both anchors sit at the parent's (0, 0) corner, so the offsets are simply the rectangle's
    // two corners. Inside another widget they count from that widget's corner.
    return R"({"type": "RectTransform", "fields": {"anchorMin": [0, 0], "anchorMax": [0, 0], "offsetMin": [)" +
           std::to_string(x0) + ", " + std::to_string(y0) + R"(], "offsetMax": [)" + std::to_string(x1) + ", " +
           std::to_string(y1) + "]}}";
}

std::string ButtonObject(const std::string& name, const std::string& flag, float x0, float y0, float x1, float y1)
{
    return R"({"name": ")" + name + R"(", "components": [)" + At(x0, y0, x1, y1) +
           R"(, {"type": "Image", "fields": {"color": [0.8, 0.1, 0.1]}}, {"type": "Button", "fields": {"onClick": [
             {"target": "/Flags/)" + flag + R"(", "call": "SetActive", "arg": false}]}}],
           "children": [{"name": "Label", "components": [{"type": "RectTransform", "fields": {"anchorMin": [0, 0],
             "anchorMax": [1, 1], "offsetMin": [0, 0], "offsetMax": [0, 0]}}, {"type": "Text", "fields": {"text": "<b>Play</b>"}}]}]})";
}

// A screen with one plain button and buttons shielded in each way a screen can shield one; each
// button's click deactivates its flag object.
const std::string kScreen = R"({"objects": [
  {"name": "Flags", "children": [{"name": "A"}, {"name": "B"}, {"name": "C"}, {"name": "D"}, {"name": "E"}, {"name": "F"}]},
  {"name": "Top", "components": [{"type": "Canvas", "fields": {"sortingOrder": 5}}], "children": [
    {"name": "Cover", "components": [)" + At(0, 0, 200, 200) + R"(, {"type": "Image", "fields": {"color": [0, 0, 1]}}]}]},
  {"name": "HUD", "components": [{"type": "Canvas"}], "children": [
    )" + ButtonObject("Play", "A", 540, 330, 740, 390) + R"(,
    {"name": "Ghost", "components": [{"type": "CanvasGroup", "fields": {"blocksRaycasts": false}}], "children": [
      )" + ButtonObject("B", "B", 300, 500, 400, 560) + R"(]},
    {"name": "Locked", "components": [{"type": "CanvasGroup", "fields": {"interactable": false}}], "children": [
      )" + ButtonObject("C", "C", 600, 500, 700, 560) + R"(]},
    )" + ButtonObject("Covered", "D", 50, 50, 150, 150) + R"(,
    {"name": "Tile", "components": [)" + At(250, 150, 350, 250) + R"(, {"type": "Button", "fields": {"onClick": [
       {"target": "/Flags/F", "call": "SetActive", "arg": false}]}}], "children": [
      {"name": "Face", "components": [{"type": "RectTransform", "fields": {"anchorMin": [0, 0], "anchorMax": [1, 1],
         "offsetMin": [0, 0], "offsetMax": [0, 0]}}, {"type": "Image"}], "children": [
        {"name": "Label", "components": [)" + At(10, 10, 90, 40) + R"(, {"type": "Text", "fields": {"text": "Level 1"}}]}]}]},
    {"name": "Caption", "components": [)" + At(400, 600, 500, 650) + R"(, {"type": "Text", "fields": {"text": "Hint"}}]},
    {"name": "Faded", "components": [{"type": "CanvasGroup", "fields": {"alpha": 0.5}}], "children": [
      {"name": "Half", "components": [{"type": "CanvasGroup", "fields": {"alpha": 0.5}}], "children": [
        {"name": "Swatch", "components": [)" + At(1000, 50, 1100, 150) + R"(, {"type": "Image"}]}]},
      {"name": "Gone", "components": [{"type": "CanvasGroup", "fields": {"alpha": 0}}], "children": [
        )" + ButtonObject("E", "E", 900, 500, 1000, 560) + R"(]}]}]}
]})";

// Holds the world, the painter and an ImGui context for one test. The context is made before the
// constructor body, which loads the fonts into it, and is destroyed while the painter and the
// world still exist.
struct Painter : ::testing::Test {
    TestWorld world;
    engine::WidgetPainter painter;
    ImGuiContext* context = ImGui::CreateContext();

    Painter()
    {
        ImGui::GetIO().IniFilename = nullptr;  // no imgui.ini left in the working folder
        // EXPECT rather than ASSERT, because gtest's ASSERT macros return from the function and
        // cannot be used in a constructor.
        EXPECT_TRUE(painter.LoadFonts(world.engine.debug));
    }
    ~Painter() override { ImGui::DestroyContext(context); }

    void Load(const std::string& json)
    {
        ASSERT_TRUE(world.Load("Screen", json)) << world.lastError;
    }
    // One ImGui frame, the mouse at `mouse` (none when negative); the widgets' vertices.
    const ImVector<ImDrawVert>& Frame(Vector2 size = kWindow, Vector2 mouse = {-1, -1}, bool held = false)
    {
        // Size, mouse position and button are set anew on each call, so none carries over from the
        // frame before. The returned vertices belong to ImGui and last only until the next frame,
        // so callers take the numbers they need before calling again.
        ImGuiIO& io = ImGui::GetIO();
        io.DisplaySize = ImVec2(size.x, size.y);
        io.DeltaTime = 1.0f / 60.0f;
        // ImGui reads -FLT_MAX as no mouse at all.
        io.MousePos = mouse.x < 0 ? ImVec2(-FLT_MAX, -FLT_MAX) : ImVec2(mouse.x, mouse.y);
        io.MouseDown[0] = held;
        ImGui::NewFrame();
        painter.Draw(world.engine, size);
        ImGui::Render();
        static const ImVector<ImDrawVert> none;
        const ImDrawData* data = ImGui::GetDrawData();
        return data->CmdListsCount > 0 ? data->CmdLists[0]->VtxBuffer : none;
    }
    static bool Inside(const ImDrawVert& v, const Rect& r)
    {
        return v.pos.x >= r.min.x - 0.5f && v.pos.x <= r.max.x + 0.5f && v.pos.y >= r.min.y - 0.5f &&
               v.pos.y <= r.max.y + 0.5f;
    }
    static int Channel(ImU32 colour, int shift) { return static_cast<int>((colour >> shift) & 0xFF); }
    // The bounding box of the vertices of exactly this colour inside `area`.
    static Rect Bounds(const ImVector<ImDrawVert>& vertices, ImU32 colour, const Rect& area)
    {
        // Starts inside out, so the first match sets both corners; with no match it stays that
        // way, min above max.
        Rect box{Vector2(FLT_MAX), Vector2(-FLT_MAX)};
        for (const ImDrawVert& v : vertices) {
            if (v.col == colour && Inside(v, area)) {
                box.min = glm::min(box.min, Vector2(v.pos.x, v.pos.y));
                box.max = glm::max(box.max, Vector2(v.pos.x, v.pos.y));
            }
        }
        return box;
    }
    // The red of the brightest opaque, non-white vertex in `r`: a button's face.
    static int FaceRed(const ImVector<ImDrawVert>& vertices, const Rect& r)
    {
        // Stays -1 when no vertex qualifies, which the last backdrop test relies on. Asking for
        // full alpha skips the transparent vertices of ImGui's soft edges, and leaving out white
        // skips the label.
        int red = -1;
        for (const ImDrawVert& v : vertices) {
            if (Inside(v, r) && Channel(v.col, IM_COL32_A_SHIFT) == 255 && v.col != IM_COL32_WHITE)
                red = std::max(red, Channel(v.col, IM_COL32_R_SHIFT));
        }
        return red;
    }
};

// The rectangle given to the Play button in both kScreen and kPlayButton; all three must change
// together.
const Rect kPlay{{540, 330}, {740, 390}};
const ImU32 kWhite = IM_COL32_WHITE;

}  // namespace

TEST_F(Painter, AButtonAndItsCentredLabelSitInTheirRectangleAtAnyWindowSize)
{
    Load(kScreen);
    const ImVector<ImDrawVert>& full = Frame();
    EXPECT_GT(FaceRed(full, kPlay), 150);  // the button face in its image's red
    // The search area is larger than the button, so a label that spills over its sides is caught
    // by the checks below.
    const Rect text = Bounds(full, kWhite, Rect{{440, 300}, {840, 420}});
    EXPECT_GE(text.min.x, kPlay.min.x);
    EXPECT_LE(text.max.x, kPlay.max.x);
    EXPECT_NEAR((text.min.x + text.max.x) / 2, 640.0f, 3.0f);  // "Play", tags left out, centred
    EXPECT_NEAR((text.min.y + text.max.y) / 2, 360.0f, 6.0f);
    const float fullWidth = text.max.x - text.min.x;
    EXPECT_GT(fullWidth, 30.0f);
    EXPECT_LT(fullWidth, 90.0f);

    // Half the window: the canvas scale halves the rectangle and the font with it.
    const ImVector<ImDrawVert>& half = Frame(kWindow * 0.5f);
    const Rect small = Bounds(half, kWhite, Rect{{220, 150}, {420, 210}});
    EXPECT_NEAR((small.min.x + small.max.x) / 2, 320.0f, 2.0f);
    EXPECT_NEAR((small.max.x - small.min.x) / fullWidth, 0.5f, 0.1f);
}

TEST_F(Painter, GroupAlphaMultipliesDownAndCanvasesDrawInSortingOrder)
{
    Load(kScreen);
    const ImVector<ImDrawVert>& vertices = Frame();
    int swatchAlpha = -1;
    int lastRed = -1;
    int firstBlue = -1;
    // The widgets share one vertex buffer in drawing order, so a later index means drawn on top.
    for (int i = 0; i < vertices.Size; ++i) {
        const ImDrawVert& v = vertices[i];
        if (Inside(v, Rect{{1000, 50}, {1100, 150}}))
            swatchAlpha = std::max(swatchAlpha, Channel(v.col, IM_COL32_A_SHIFT));
        if ((v.col & 0x00FFFFFF) == IM_COL32(204, 26, 26, 0))
            lastRed = i;
        if (v.col == IM_COL32(0, 0, 255, 255) && firstBlue < 0)
            firstBlue = i;
        EXPECT_FALSE(Inside(v, Rect{{900, 500}, {1000, 560}})) << "a group at alpha 0 draws nothing";
    }
    EXPECT_EQ(swatchAlpha, 64);  // 0.5 x 0.5 of white
    ASSERT_GE(lastRed, 0);
    EXPECT_GT(firstBlue, lastRed);  // the canvas of order 5 comes first in the file but draws on top
}

TEST_F(Painter, ButtonsLightenUnderTheMouseDarkenWhileHeldAndGreyWhenTheyCannotBePressed)
{
    Load(kScreen);
    const int idle = FaceRed(Frame(), kPlay);
    const int hovered = FaceRed(Frame(kWindow, {640, 360}), kPlay);
    const int held = FaceRed(Frame(kWindow, {640, 360}, true), kPlay);
    EXPECT_GT(hovered, idle);
    EXPECT_LT(held, idle);

    // The button in the group that takes no input is grey, whatever its image's colour.
    int coloured = 0;
    // The mouse rests on the Locked group's button, so hovering must not bring its colour back.
    // White and black vertices are taken for text; in the others red and green may differ by at
    // most 3, where the image's own colour differs by 178.
    for (const ImDrawVert& v : Frame(kWindow, {650, 530})) {
        const bool text = (v.col & 0x00FFFFFF) == 0x00FFFFFF || (v.col & 0x00FFFFFF) == 0;
        if (Inside(v, Rect{{600, 500}, {700, 560}}) && !text)
            coloured += std::abs(Channel(v.col, IM_COL32_R_SHIFT) - Channel(v.col, IM_COL32_G_SHIFT)) > 3 ? 1 : 0;
    }
    EXPECT_EQ(coloured, 0);
}

TEST_F(Painter, InactiveCanvasesAndWidgetsDrawNothing)
{
    Load(kScreen);
    // Top is a whole canvas and Play a widget in a canvas that stays active, so both ways of being
    // switched off are covered.
    world.Find("/Top")->SetActive(false);
    world.Find("/HUD/Play")->SetActive(false);
    for (const ImDrawVert& v : Frame()) {
        EXPECT_NE(v.col, IM_COL32(0, 0, 255, 255));
        EXPECT_FALSE(Inside(v, kPlay));
    }
}

// One click on kScreen. Whether a button was pressed and whether the screen took the press are
// separate answers: a plain label takes it and presses nothing.
struct ClickCase {
    const char* what;
    Vector2 point;
    const char* pressed;  // the flag the press turns off, or null
    bool taken;
};

// gtest finds this by argument type when it prints a case, so it must stay in the namespace of its
// struct.
void PrintTo(const ClickCase& c, std::ostream* out)
{
    *out << c.what;
}

// Painter is already a gtest fixture, so the parameter comes through WithParamInterface;
// TestWithParam would add a second Test base.
class PainterClick : public Painter, public ::testing::WithParamInterface<ClickCase> {};

// A pointer's press and release at one point, as the mouse and the script's click make them.
TEST_P(PainterClick, ThePressGoesToTheButtonAtOrAboveTheTopmostWidgetUnderThePoint)
{
    const ClickCase& c = GetParam();
    Load(kScreen);
    engine::WidgetPointer pointer;
    EXPECT_EQ(pointer.Down(world.engine, c.point, kWindow), c.taken);
    pointer.Up(world.engine, c.point, kWindow);
    // All six flags are checked, so a click that reaches the wrong button, or two buttons, fails
    // as well.
    for (const char* flag : {"A", "B", "C", "D", "E", "F"}) {
        const bool pressed = c.pressed && std::string(c.pressed) == flag;
        EXPECT_EQ(world.Find(std::string("/Flags/") + flag)->activeSelf(), !pressed) << flag;
    }
}

// Points are in window pixels. (100, 100) lies on the Covered button, but Cover on the canvas of
// order 5 is above it. The tile's label is placed within the face, so it spans (260, 160) to (340,
// 190) and holds (300, 175), while (260, 240) meets the bare face. A rectangle leaves out its
// right edge: Play ends at x = 740, and a click at 740 finds nothing.
INSTANTIATE_TEST_SUITE_P(
    Screens, PainterClick,
    ::testing::Values(ClickCase{"a plain button", {640, 360}, "A", true},
                      ClickCase{"its label, which passes the click to the button", {600, 350}, "A", true},
                      ClickCase{"a tile's face image, which passes it up to the tile", {260, 240}, "F", true},
                      ClickCase{"the label on the tile's face", {300, 175}, "F", true},
                      ClickCase{"a label of no button swallows it", {450, 620}, nullptr, true},
                      ClickCase{"nothing there", {1200, 700}, nullptr, false},
                      ClickCase{"a group that lets touches through", {350, 530}, nullptr, false},
                      ClickCase{"a group that takes no input still catches the click", {650, 530}, nullptr, true},
                      ClickCase{"an image of a canvas on top", {100, 100}, nullptr, true},
                      ClickCase{"an invisible group", {950, 530}, nullptr, false},
                      ClickCase{"the right edge is outside", {740, 360}, nullptr, false}),
    [](const auto& info) {
        // gtest accepts only letters, digits and underscores in a case name, and the results must
        // stay unique: "a plain button" becomes a_plain_button. The cast keeps a negative char
        // from isalnum, where it is undefined.
        std::string name = info.param.what;
        std::replace_if(name.begin(), name.end(), [](char ch) { return !std::isalnum(static_cast<unsigned char>(ch)); }, '_');
        return name;
    });

TEST_F(Painter, APressLetGoOffItsButtonPressesNothing)
{
    Load(kScreen);
    engine::WidgetPointer pointer;
    pointer.Down(world.engine, {640, 360}, kWindow);
    // The tile has a button of its own, yet F must stay on: a release counts only on the button
    // where the press began.
    EXPECT_EQ(pointer.Up(world.engine, {300, 200}, kWindow), nullptr);  // let go on the tile
    pointer.Down(world.engine, {1200, 700}, kWindow);                   // down on nothing, up on Play
    EXPECT_EQ(pointer.Up(world.engine, {640, 360}, kWindow), nullptr);
    EXPECT_TRUE(world.Find("/Flags/A")->activeSelf());
    EXPECT_TRUE(world.Find("/Flags/F")->activeSelf());
}

struct FontCase {
    const char* what;
    std::string contents;  // written as the bold font file
    const char* expected;
};

void PrintTo(const FontCase& c, std::ostream* out)
{
    *out << c.what;
}

class PainterFont : public ::testing::TestWithParam<FontCase> {};

TEST_P(PainterFont, ABadFontFileLogsOneLineNamingItAndTheBuiltInFontStandsIn)
{
    const FontCase& c = GetParam();
    TestWorld world;
    const std::string path = (world.folder / "Bold.ttf").string();
    std::ofstream(path, std::ios::binary) << c.contents;
    ImGuiContext* context = ImGui::CreateContext();
    ImGui::GetIO().IniFilename = nullptr;
    engine::WidgetPainter painter;
    // The regular font is the default one, so the single log line expected below is the bold
    // file's.
    EXPECT_FALSE(painter.LoadFonts(world.engine.debug, engine::WidgetPainter::kRegularFontFile, path));
    ASSERT_EQ(world.log->lines.size(), 1u);
    EXPECT_EQ(world.log->lines[0].level, engine::LogLevel::Error);
    EXPECT_NE(world.log->lines[0].text.find(path + " " + c.expected), std::string::npos) << world.log->lines[0].text;

    // The screen still draws its label.
    ASSERT_TRUE(world.Load("Screen", R"({"objects": [{"name": "C", "components": [{"type": "Canvas"}], "children": [
      {"name": "B", "components": [{"type": "Button"}], "children": [{"name": "T", "components": [{"type": "Text",
        "fields": {"text": "Go"}}]}]}]}]})"));
    ImGuiIO& io = ImGui::GetIO();
    io.DisplaySize = ImVec2(kWindow.x, kWindow.y);
    ImGui::NewFrame();
    painter.Draw(world.engine, kWindow);
    ImGui::Render();
    int white = 0;
    for (const ImDrawVert& v : ImGui::GetDrawData()->CmdLists[0]->VtxBuffer)
        white += v.col == IM_COL32_WHITE ? 1 : 0;
    EXPECT_GT(white, 0);
    ImGui::DestroyContext(context);
}

// The first half of the real bold font: it starts like a valid file but breaks off. If that file
// cannot be opened the result is empty, and the case no longer tests truncation.
std::string Truncated()
{
    std::ifstream in(engine::WidgetPainter::kBoldFontFile, std::ios::binary);
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    return bytes.substr(0, bytes.size() / 2);
}

INSTANTIATE_TEST_SUITE_P(Fonts, PainterFont,
                         ::testing::Values(FontCase{"empty", "", "is empty"},
                                           FontCase{"text", "this is not a font", "is not a TrueType font"},
                                           FontCase{"truncated", Truncated(), "is truncated"}),
                         [](const auto& info) { return std::string(info.param.what); });

TEST(PainterFontFile, AMissingFileIsNamedAndTheGameRunsOn)
{
    TestWorld world;
    ImGuiContext* context = ImGui::CreateContext();
    ImGui::GetIO().IniFilename = nullptr;
    engine::WidgetPainter painter;
    EXPECT_FALSE(painter.LoadFonts(world.engine.debug, "/nowhere/Regular.ttf", "/nowhere/Bold.ttf"));
    ASSERT_EQ(world.log->lines.size(), 2u);  // one line per missing file
    EXPECT_NE(world.log->lines[0].text.find("/nowhere/Regular.ttf cannot be opened"), std::string::npos);
    EXPECT_NE(world.log->lines[1].text.find("/nowhere/Bold.ttf cannot be opened"), std::string::npos);
    // The font atlas must be built even after both failures, as ImGui needs a font to start a
    // frame.
    EXPECT_TRUE(ImGui::GetIO().Fonts->IsBuilt());
    ImGui::DestroyContext(context);
}

namespace {

// A widget over the whole window in one plain colour (a backdrop if it lies under the rest).
std::string Fill(const std::string& name, float alpha, const std::string& more = "")
{
    // The text in more is pasted into the component list after the Image, so it has to begin with
    // a comma. The colour becomes 51, 102, 153 in the vertices. The result ends with the object's
    // closing brace, which the last test cuts off to add children.
    return R"({"name": ")" + name + R"(", "components": [{"type": "RectTransform", "fields": {"anchorMin": [0, 0],
      "anchorMax": [1, 1], "offsetMin": [0, 0], "offsetMax": [0, 0]}}, {"type": "Image", "fields": {
      "color": [0.2, 0.4, 0.6], "colorAlpha": )" + std::to_string(alpha) + "}}" + more + "]}";
}

// Puts widgets in a canvas with the default order and, when top is given, adds a second canvas of
// order 5 that draws later. Both arguments are JSON objects joined by commas, and siblings draw in
// the order listed. Flag A is there for the Play button to act on.
std::string Screen(const std::string& hud, const std::string& top = "")
{
    return R"({"objects": [{"name": "Flags", "children": [{"name": "A"}]},
      {"name": "HUD", "components": [{"type": "Canvas"}], "children": [)" + hud + "]}" +
           (top.empty() ? "" : R"(, {"name": "Top", "components": [{"type": "Canvas", "fields": {"sortingOrder": 5}}],
             "children": [)" + top + "]}") + "]}";
}

const std::string kPlayButton = ButtonObject("Play", "A", 540, 330, 740, 390);

// A screen and the backdrop expected from it. The alpha is the image's own times that of the
// groups above it, and is not looked at when backdrop is null.
struct BackdropCase {
    const char* what;
    std::string screen;
    const char* backdrop;  // its path, or null for none
    float alpha;
};

void PrintTo(const BackdropCase& c, std::ostream* out)
{
    *out << c.what;
}

class PainterBackdrop : public Painter, public ::testing::WithParamInterface<BackdropCase> {};

// The canvases in the order they draw, which Take needs to tell what lies before or after a fill.
std::vector<engine::Canvas*> Canvases(const engine::Engine& engine)
{
    std::vector<engine::Canvas*> canvases;
    engine::WidgetHitTest::SortedCanvases(engine, canvases);
    return canvases;
}

}  // namespace

TEST_P(PainterBackdrop, IsTheLastOpaqueFillOverTheWindowOrATranslucentOneDrawnFirst)
{
    const BackdropCase& c = GetParam();
    Load(c.screen);
    const engine::WidgetPainter::Backdrop& found = painter.Take(Canvases(world.engine), kWindow);
    if (!c.backdrop) {
        EXPECT_EQ(found.object, nullptr);
        return;
    }
    EXPECT_EQ(found.object, world.Find(c.backdrop));
    EXPECT_NEAR(found.alpha, c.alpha, 1e-4f);
    // The colour is kept apart from alpha: at alpha 0.35 blue is still 0.6.
    EXPECT_NEAR(found.colour.b, 0.6f, 1e-6f);
}

// An opaque fill hides whatever comes before it, so the last one counts. A translucent fill counts
// only when nothing was drawn earlier: Tint on the order 5 canvas follows Play on the other, so it
// is refused. In the faded group 1.0 x 0.5 = 0.5 makes the fill translucent, but it is drawn first
// and is taken. A button's face, a fill amount of 0.5 and a panel ending at 700 of 720 are
// refused.
INSTANTIATE_TEST_SUITE_P(
    Screens, PainterBackdrop,
    ::testing::Values(
        BackdropCase{"an opaque fill hides what is drawn before it", Screen(kPlayButton + "," + Fill("Loading", 1.0f)),
                     "/HUD/Loading", 1.0f},
        BackdropCase{"the last of two opaque fills", Screen(Fill("Back", 1.0f) + "," + kPlayButton + "," + Fill("Front", 1.0f)),
                     "/HUD/Front", 1.0f},
        BackdropCase{"a translucent fill drawn first tints the world", Screen(Fill("Tint", 0.35f) + "," + kPlayButton),
                     "/HUD/Tint", 0.35f},
        BackdropCase{"a translucent fill drawn after a widget", Screen(kPlayButton + "," + Fill("Tint", 0.35f)), nullptr, 0},
        BackdropCase{"a canvas of a lower order draws first",
                     Screen(kPlayButton, Fill("Tint", 0.35f)), nullptr, 0},
        BackdropCase{"an opaque fill in a half-faded group",
                     Screen(R"({"name": "Fade", "components": [{"type": "CanvasGroup", "fields": {"alpha": 0.5}}],
                               "children": [)" + Fill("Tint", 1.0f) + "]}"),
                     "/HUD/Fade/Tint", 0.5f},
        BackdropCase{"a fill that is a button's face",
                     Screen(Fill("Face", 1.0f, R"(, {"type": "Button", "fields": {"onClick": []}})")), nullptr, 0},
        BackdropCase{"a fill only half filled",
                     Screen(R"({"name": "Bar", "components": [{"type": "RectTransform", "fields": {"anchorMin": [0, 0],
                               "anchorMax": [1, 1], "offsetMin": [0, 0], "offsetMax": [0, 0]}}, {"type": "Image",
                               "fields": {"fillAmount": 0.5}}]})"),
                     nullptr, 0},
        BackdropCase{"a panel short of the bottom edge",
                     Screen(R"({"name": "Panel", "components": [)" + At(0, 0, 1280, 700) +
                            R"(, {"type": "Image"}]})"),
                     nullptr, 0}),
    [](const auto& info) {
        std::string name = info.param.what;
        std::replace_if(name.begin(), name.end(), [](char ch) { return !std::isalnum(static_cast<unsigned char>(ch)); }, '_');
        return name;
    });

TEST_F(Painter, ABackdropTheWorldShowsIsLeftOutWithAllItHidesButNotWhatLiesOnIt)
{
    // Cuts the closing brace off Fill's object and goes on with a Title child, so the title lies
    // on the backdrop. Loading is listed after Play and hides it.
    const std::string loading = Fill("Loading", 1.0f).substr(0, Fill("Loading", 1.0f).size() - 1) +
                                R"(, "children": [{"name": "Title", "components": [)" + At(500, 300, 780, 420) +
                                R"(, {"type": "Text", "fields": {"text": "Loading"}}]}]})";
    Load(Screen(kPlayButton + "," + loading));
    const ImU32 backdrop = IM_COL32(51, 102, 153, 255);
    // One frame: Take must run first, as DrawTaken draws what it picked, and shown says that the
    // world displays the backdrop itself. The vertex buffer is returned by value, so the first
    // frame's copy survives the second.
    auto draw = [&](bool shown) {
        ImGuiIO& io = ImGui::GetIO();
        io.DisplaySize = ImVec2(kWindow.x, kWindow.y);
        io.MousePos = ImVec2(-FLT_MAX, -FLT_MAX);
        ImGui::NewFrame();
        painter.Take(Canvases(world.engine), kWindow);
        painter.DrawTaken(kWindow, shown);
        ImGui::Render();
        return ImGui::GetDrawData()->CmdLists[0]->VtxBuffer;
    };
    auto count = [](const ImVector<ImDrawVert>& vertices, auto&& pick) {
        return std::count_if(vertices.begin(), vertices.end(), pick);
    };
    const ImVector<ImDrawVert> drawn = draw(false);
    EXPECT_GT(count(drawn, [&](const ImDrawVert& v) { return v.col == backdrop; }), 0);
    // With shown false even the button that the opaque fill covers is drawn.
    EXPECT_GT(FaceRed(drawn, kPlay), 150);

    const ImVector<ImDrawVert> shown = draw(true);
    EXPECT_EQ(count(shown, [&](const ImDrawVert& v) { return v.col == backdrop; }), 0);
    // Only the button's top 10 pixels are searched; -1 is FaceRed's answer for no match.
    EXPECT_EQ(FaceRed(shown, Rect{{540, 330}, {740, 340}}), -1) << "the button under it is not drawn";
    EXPECT_GT(count(shown, [&](const ImDrawVert& v) { return v.col == kWhite && Inside(v, Rect{{500, 300}, {780, 420}}); }), 0)
        << "its title is";
}
