/*
 * Checks how a label's markup is split into runs of text that each carry their own weight, colour,
 * alpha and size. A table of cases compares the runs with expected ones built by Styled. Further
 * tests change the label after reading it, turn markup off, and load a label from a scene file.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/ui/RichText.h"
#include "tests/support/TestWorld.h"

namespace {

using TextRun = engine::RichText::Run;

// The defaults equal the label's own default style, so a case spells out only what its markup
// changes.
TextRun Styled(std::string text, bool bold = false, engine::Vector3 color = engine::Vector3(1.0f), float alpha = 1.0f,
           float size = 24.0f)
{
    return TextRun{std::move(text), bold, color, alpha, size};
}

struct MarkupCase {
    const char* name;
    const char* text;
    std::vector<TextRun> runs;
};

class Markup : public ::testing::TestWithParam<MarkupCase> {};

TEST_P(Markup, ReadsIntoStyledRuns)
{
    engine::RichText label;
    label.text = GetParam().text;
    EXPECT_EQ(label.runs(), GetParam().runs);
}

const engine::Vector3 kRed(1.0f, 0.0f, 0.0f);
const engine::Vector3 kGold(1.0f, 0.8f, 0.0f);

// A closing tag returns to the enclosing style, and a tag left open lasts to the end of the text.
// Percent sizes refer to the enclosing size: 50% of 32 is 16. Hex pairs are divided by 255, so CC
// is 204 / 255 = 0.8 and 80 is 128 / 255. Tags that are unknown, malformed or do not match the
// open one stay in the text as written.
INSTANTIATE_TEST_SUITE_P(
    Cases, Markup,
    ::testing::Values(
        MarkupCase{"Plain", "$250", {Styled("$250")}},
        MarkupCase{"Bold", "a <b>b</b> c", {Styled("a "), Styled("b", true), Styled(" c")}},
        MarkupCase{"HexColour", "<color=#FFCC00>gold</color>", {Styled("gold", false, kGold)}},
        MarkupCase{"HexAlpha", "<color=#FF000080>x</color>", {Styled("x", false, kRed, 128.0f / 255.0f)}},
        MarkupCase{"NamedQuoted", "<color=\"red\">x", {Styled("x", false, kRed)}},
        MarkupCase{"SizeAndPercent", "<size=32>a<size=50%>b</size></size>c",
                   {Styled("a", false, engine::Vector3(1.0f), 1.0f, 32.0f),
                    Styled("b", false, engine::Vector3(1.0f), 1.0f, 16.0f), Styled("c")}},
        MarkupCase{"Nested", "<b><color=red>x</color>y</b>", {Styled("x", true, kRed), Styled("y", true)}},
        MarkupCase{"UnknownTagStays", "<i>x</i> 3 < 4", {Styled("<i>x</i> 3 < 4")}},
        MarkupCase{"BadValuesStay", "<color=#GG0000>x<size=-3>", {Styled("<color=#GG0000>x<size=-3>")}},
        MarkupCase{"StrayCloseStays", "x</b>", {Styled("x</b>")}},
        MarkupCase{"MismatchedCloseStays", "<b>x</color>", {Styled("x</color>", true)}},
        MarkupCase{"Empty", "", {}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(RichText, RunsFollowTheTextAndTheLabelsOwnStyle)
{
    engine::RichText label;
    label.text = "<b>Hunt</b>";
    EXPECT_EQ(label.plainText(), "Hunt");
    // The first text has already been read, so this also shows that later changes, even plain
    // field writes, reach the next runs().
    label.SetText("Nest");
    label.fontSize = 30.0f;
    label.color = engine::Vector3(0.0f);
    EXPECT_EQ(label.runs(), std::vector<TextRun>{Styled("Nest", false, engine::Vector3(0.0f), 1.0f, 30.0f)});
}

TEST(RichText, MarkupCanBeShownAsWritten)
{
    engine::RichText label;
    label.richText = false;
    label.text = "<b>x</b>";
    EXPECT_EQ(label.plainText(), "<b>x</b>");
}

TEST(RichText, SceneFilesSetItLikeAText)
{
    TestWorld world;
    ASSERT_TRUE(world.Load("Hud", R"({"objects": [{"name": "Hint", "components": [
      {"type": "RichText", "fields": {"text": "<b>Go</b>", "fontSize": 20, "color": [1, 0, 0]}}]}]})"))
        << world.lastError;
    auto* label = world.Find("/Hint")->GetComponent<engine::Text>();
    ASSERT_NE(label, nullptr) << "a rich label is a Text to anything that holds one";
    // The cast relies on the scene file naming RichText as the component type.
    EXPECT_EQ(static_cast<engine::RichText*>(label)->runs(), std::vector<TextRun>{Styled("Go", true, kRed, 1.0f, 20.0f)});
}

}  // namespace
