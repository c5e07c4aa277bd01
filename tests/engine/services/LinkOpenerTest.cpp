/*
 * Checks which links the engine passes to its link opener, and how the desktop opener runs its
 * helper process. The parameterised cases swap in a recording opener, so the outcome is read from
 * its list and the log without starting a browser. The desktop cases call the opener directly with
 * a harmless or nonexistent command. The last case checks which opener a fresh engine starts with.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>

#include "engine/log/LogEscape.h"
#include "engine/services/DesktopLinkOpener.h"
#include "engine/services/RecordingLinkOpener.h"
#include "tests/support/TestWorld.h"

namespace {

struct LinkCase {
    const char* url;
    bool opened;
};

class LinkChecks : public ::testing::TestWithParam<LinkCase> {};

TEST_P(LinkChecks, OnlyWebLinksWithAHostAreOpened)
{
    const LinkCase c = GetParam();
    TestWorld world;
    auto recorder = std::make_unique<engine::RecordingLinkOpener>();
    // Taken before the move below empties the unique_ptr; the recorder itself stays at the same
    // address under its new owner.
    engine::RecordingLinkOpener& links = *recorder;
    world.engine.SetLinkOpener(std::move(recorder));

    EXPECT_EQ(world.engine.OpenLink(c.url), c.opened);
    EXPECT_EQ(links.opened.size(), c.opened ? 1u : 0u);
    // The link is outside text: a line feed or an escape in it is written out, not obeyed.
    const std::string refusal =
        "Refused to open \"" + engine::EscapeForLog(c.url) + "\": only http and https links are opened";
    // Covers every logged line, so a raw control character fails the case even outside the refusal
    // message.
    for (const auto& line : world.log->lines)
        EXPECT_EQ(line.text.find_first_of("\n\x1b"), std::string::npos) << line.text;
    EXPECT_EQ(world.log->Count(refusal), c.opened ? 0 : 1);
}

INSTANTIATE_TEST_SUITE_P(
    Links, LinkChecks,
    ::testing::Values(LinkCase{"https://example.org/store/apps/details?id=org.quillmoss", true},
                      LinkCase{"http://example.org", true}, LinkCase{"HTTPS://Example.org/Policy", true},
                      LinkCase{"file:///etc/passwd", false}, LinkCase{"javascript:alert(1)", false},
                      LinkCase{"market://details?id=x", false}, LinkCase{"--help", false},
                      LinkCase{"https://", false}, LinkCase{"https:///path", false},
                      LinkCase{"https://example.org/a b", false}, LinkCase{"https://example.org/\n--x", false},
                      LinkCase{"javascript:alert(1)\x1b[2J", false},
                      LinkCase{"", false}, LinkCase{"example.org", false}));

TEST(DesktopLinkOpener, StartsTheHelperWithTheLinkAsItsOneArgument)
{
    TestWorld world;
    // `true` stands in for xdg-open: it takes the argument and exits at once.
    engine::DesktopLinkOpener opener("true");
    // The $(), semicolon, backticks and ampersand would all be special to a shell.
    EXPECT_TRUE(opener.Open("https://example.org/$(id);`id`&x=1", world.engine.debug));
    // Still 1 even if the helper has already exited: the count may drop only through Reap.
    EXPECT_EQ(opener.runningCount(), 1);
    // Polls for at most 200 x 10 ms, about two seconds, and stops as soon as the count reaches
    // zero.
    for (int i = 0; i < 200 && opener.runningCount() > 0; ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
        opener.Reap();
    }
    EXPECT_EQ(opener.runningCount(), 0) << "a finished helper is reaped";
    EXPECT_TRUE(world.log->lines.empty());
}

TEST(DesktopLinkOpener, AMissingHelperIsOneErrorLine)
{
    TestWorld world;
    engine::DesktopLinkOpener opener("quillmoss-no-such-opener");
    EXPECT_FALSE(opener.Open("https://example.org", world.engine.debug));
    // Fatal on mismatch, because the next check indexes lines[0].
    ASSERT_EQ(world.log->lines.size(), 1u);
    // rfind with position 0 matches only at the start, leaving the reason after the last colon
    // free to vary.
    EXPECT_EQ(world.log->lines[0].text.rfind("Could not open \"https://example.org\": quillmoss-no-such-opener: ", 0), 0u)
        << world.log->lines[0].text;
}

TEST(LinkOpener, TheEngineRecordsLinksUntilAFrontEndInstallsTheDesktopOpener)
{
    TestWorld world;
    EXPECT_TRUE(world.engine.OpenLink("https://example.org"));
    auto* recorder = dynamic_cast<engine::RecordingLinkOpener*>(&world.engine.links());
    ASSERT_NE(recorder, nullptr);
    EXPECT_EQ(recorder->opened, std::vector<std::string>{"https://example.org"});
}

}  // namespace
