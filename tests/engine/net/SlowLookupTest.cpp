// A name look-up that hangs (HeldLookups holds it until the test lets go) must hold neither a frame
// nor the exit: the request times out in the frames it runs in, the client goes away while the
// look-up still hangs, and the look-up's thread ends on its own later.
#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <string>
#include <thread>

#include "engine/net/WebRequests.h"
#include "tests/engine/net/HeldLookups.h"

namespace {

using engine::WebRequest;
using engine::WebRequests;

struct SlowLookupTest : ::testing::Test {
    void SetUp() override { HeldLookups::Hold(); }
    void TearDown() override { HeldLookups::Drain(); }

    static std::string HeldUrl() { return std::string("http://") + HeldLookups::kHost + "/descriptor.json"; }
};

TEST_F(SlowLookupTest, ALookUpThatTimesOutEndsItsRequestWithoutHoldingTheFrame)
{
    WebRequests web;
    engine::WebRequestOptions options;
    options.connectTimeoutMs = 50;  // the look-up is part of connecting
    auto request = web.Get(HeldUrl(), options);
    web.Poll();  // starts the look-up
    ASSERT_TRUE(HeldLookups::WaitForWaiting(1));
    for (int frame = 0; frame < 2000 && !request->done(); ++frame) {
        web.Poll();
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    EXPECT_FALSE(HeldLookups::released()) << "a frame waited for the look-up to end";
    ASSERT_TRUE(request->done());
    EXPECT_EQ(request->failure(), WebRequest::Failure::Network);
    EXPECT_EQ(web.lastReachability(), WebRequests::Reachability::NotReachable);
}

TEST_F(SlowLookupTest, TheClientGoesAwayWhileALookUpStillHangs)
{
    std::shared_ptr<WebRequest> request;
    {
        WebRequests closing;
        request = closing.Get(HeldUrl());
        closing.Poll();
        ASSERT_TRUE(HeldLookups::WaitForWaiting(1));
    }
    EXPECT_FALSE(HeldLookups::released()) << "the exit waited for the look-up to end";
    ASSERT_TRUE(request->done());
    EXPECT_EQ(request->error(), "cancelled");
}

}  // namespace
