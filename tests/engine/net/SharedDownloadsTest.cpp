// Conditional requests (validators sent back, a 304 answer taken as "still current") and the
// shared downloads built on them, against a loopback server that keeps a versioned document.
#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <mutex>
#include <ostream>
#include <string>
#include <thread>
#include <vector>

#include "engine/net/SharedDownloads.h"
#include "engine/net/WebRequests.h"
#include "tests/support/LoopbackServer.h"
#include "tests/support/TestWorld.h"

namespace {

using engine::WebRequest;

// Serves /doc with an ETag (and /plain without validators), answering 304 when asked with the
// current tag; `version` changes the document. Every request's If-None-Match is kept.
struct VersionedServer {
    LoopbackServer loopback;
    std::mutex mutex;
    int version = 1;
    bool fail = false;
    std::vector<std::string> asked;  // the If-None-Match of each request to /doc ("" when none)

    VersionedServer()
    {
        loopback.server.Get("/doc", [this](const httplib::Request& request, httplib::Response& response) {
            std::lock_guard lock(mutex);
            asked.push_back(request.get_header_value("If-None-Match"));
            if (fail) {
                response.status = 503;
                return;
            }
            const std::string tag = "\"v" + std::to_string(version) + "\"";
            response.set_header("ETag", tag);
            response.set_header("Last-Modified", "Tue, 01 Jul 2025 10:00:0" + std::to_string(version) + " GMT");
            if (request.get_header_value("If-None-Match") == tag)
                response.status = 304;
            else
                response.set_content("document " + std::to_string(version), "text/plain");
        });
        loopback.server.Get("/plain", [this](const httplib::Request&, httplib::Response& response) {
            std::lock_guard lock(mutex);
            asked.push_back("plain");
            response.set_content("plain text", "text/plain");
        });
        loopback.server.Get("/unasked304", [](const httplib::Request&, httplib::Response& response) {
            response.status = 304;
        });
    }
    std::vector<std::string> Asked()
    {
        std::lock_guard lock(mutex);
        return asked;
    }
    void Set(int newVersion, bool failing = false)
    {
        std::lock_guard lock(mutex);
        version = newVersion;
        fail = failing;
    }
};

struct Conditional : ::testing::Test {
    VersionedServer server;
    TestWorld world;
    engine::WebRequests& web = world.engine.AddSystem<engine::WebRequests>();
    engine::SharedDownloads& downloads = world.engine.AddSystem<engine::SharedDownloads>(web);

    void SetUp() override { ASSERT_TRUE(server.loopback.Start()); }
    std::string Url(const char* path) { return server.loopback.Url(path); }
    // Runs frames until every request is done, ten seconds at most.
    void Finish(const std::vector<std::shared_ptr<WebRequest>>& requests)
    {
        auto done = [&] {
            for (const auto& request : requests)
                if (!request->done())
                    return false;
            return true;
        };
        for (int i = 0; i < 2000 && !done(); ++i) {
            world.Frames(1);
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        ASSERT_TRUE(done());
    }
    std::shared_ptr<WebRequest> Fetch(const char* path)
    {
        auto answer = downloads.Get(Url(path));
        Finish({answer});
        return answer;
    }
};

TEST_F(Conditional, ARequestSendsItsValidatorsAndA304MeansTheCopyIsCurrent)
{
    auto first = web.Get(Url("/doc"));
    Finish({first});
    ASSERT_TRUE(first->succeeded()) << first->error();
    EXPECT_EQ(first->etag(), "\"v1\"");
    EXPECT_EQ(first->lastModified(), "Tue, 01 Jul 2025 10:00:01 GMT");

    engine::WebRequestOptions current;
    current.ifNoneMatch = first->etag();
    auto same = web.Get(Url("/doc"), current);
    engine::WebRequestOptions stale;
    stale.ifNoneMatch = "\"v0\"";
    auto changed = web.Get(Url("/doc"), stale);
    Finish({same, changed});
    EXPECT_TRUE(same->notModified());
    EXPECT_TRUE(same->text().empty());
    EXPECT_EQ(changed->status(), 200);
    EXPECT_EQ(changed->text(), "document 1");

    // A 304 to a request that held no copy answers nothing the asker can use.
    auto unasked = web.Get(Url("/unasked304"));
    Finish({unasked});
    EXPECT_FALSE(unasked->succeeded());
    EXPECT_EQ(unasked->failure(), WebRequest::Failure::Answer);
}

TEST_F(Conditional, AValidatorThatWouldAddAHeaderIsRefusedBeforeAnythingIsSent)
{
    engine::WebRequestOptions forged;
    forged.ifNoneMatch = "\"v1\"\r\nX-Injected: 1";
    auto request = web.Get(Url("/doc"), forged);
    ASSERT_TRUE(request->done());
    EXPECT_EQ(request->failure(), WebRequest::Failure::Refused);
    world.Frames(2);
    EXPECT_TRUE(server.Asked().empty());
}

TEST_F(Conditional, AskersShareOneDownloadAndLaterAsksAreConditional)
{
    std::vector<std::shared_ptr<WebRequest>> together;
    for (int i = 0; i < 5; ++i)
        together.push_back(downloads.Get(Url("/doc")));
    Finish(together);
    for (const auto& answer : together)
        EXPECT_EQ(answer->text(), "document 1");
    EXPECT_EQ(server.Asked(), std::vector<std::string>{""});

    // The next scene's placements: one conditional request, the copy handed out again.
    EXPECT_EQ(Fetch("/doc")->text(), "document 1");
    server.Set(2);  // the document changes: the conditional request brings the new one
    EXPECT_EQ(Fetch("/doc")->text(), "document 2");
    EXPECT_EQ(server.Asked(), (std::vector<std::string>{"", "\"v1\"", "\"v1\""}));
    EXPECT_EQ(downloads.requestsSent(), 3);
}

TEST_F(Conditional, ACopyWithoutValidatorsIsKeptForTheRunAndFailuresAndRefusalsAskAgain)
{
    EXPECT_EQ(Fetch("/plain")->text(), "plain text");
    auto again = downloads.Get(Url("/plain"));
    EXPECT_TRUE(again->done()) << "no validators: the copy, without a request";
    EXPECT_EQ(again->text(), "plain text");

    server.Set(1, true);
    auto failed = Fetch("/doc");
    EXPECT_FALSE(failed->succeeded());
    server.Set(1);
    EXPECT_EQ(Fetch("/doc")->text(), "document 1");  // a failure keeps nothing: asked again whole
    downloads.Forget(Url("/doc"));                   // the asker refused the text
    EXPECT_EQ(Fetch("/doc")->text(), "document 1");
    EXPECT_EQ(server.Asked(), (std::vector<std::string>{"plain", "", "", ""}));
}

}  // namespace
