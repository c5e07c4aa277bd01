// Web requests against a server on loopback: answers, time-outs, the body cap, refused connections
// and addresses, and a routine that waits for its request.
#include <gtest/gtest.h>

#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <memory>
#include <string>
#include <thread>

#include "engine/log/LogEscape.h"
#include "engine/net/CurlWebClient.h"
#include "engine/net/WebRequests.h"
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "tests/support/LoopbackServer.h"
#include "tests/support/TestWorld.h"

namespace {

using engine::WebRequest;
using engine::WebRequests;

// A loopback port with nothing listening on it: bound, never listened on, so a connection is refused
// at once. Closed when the test ends.
class DeadPort {
public:
    // Port 0 in the zeroed address lets the kernel pick a free port, and getsockname reads back
    // which one it was. The socket stays open for the object's lifetime, so the port isn't handed
    // to another program while a test relies on it being dead.
    DeadPort()
    {
        fd_ = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t size = sizeof address;
        ::bind(fd_, reinterpret_cast<sockaddr*>(&address), size);
        ::getsockname(fd_, reinterpret_cast<sockaddr*>(&address), &size);
        port_ = ntohs(address.sin_port);
    }
    ~DeadPort() { ::close(fd_); }
    std::string Url() const { return "http://127.0.0.1:" + std::to_string(port_) + "/"; }

private:
    int fd_ = -1;
    int port_ = 0;
};

// Gives each test its own server and a client that moves on when Poll is called. Members are
// destroyed in reverse order, so web goes first and cancels what is still running while the server
// exists.
struct WebRequestsTest : ::testing::Test {
    LoopbackServer server;
    WebRequests web;

    void SetUp() override
    {
        server.server.Get("/hello", [](const httplib::Request&, httplib::Response& response) {
            response.set_content("hello, bird", "text/plain");
        });
        server.server.Get("/bytes", [](const httplib::Request&, httplib::Response& response) {
            // The length is passed because the text holds a zero byte, at which a plain C string
            // would end: 0x89, P, N, G, 0, 1, 0xff make 7 bytes.
            response.set_content(std::string("\x89PNG\0\x01\xff", 7), "application/octet-stream");
        });
        server.server.Get("/big", [](const httplib::Request&, httplib::Response& response) {
            response.set_content(std::string(5000, 'x'), "text/plain");
        });
        server.server.Get("/stream", [](const httplib::Request&, httplib::Response& response) {
            // No length given in advance: the cap has to stop it while it arrives.
            response.set_chunked_content_provider("text/plain", [](size_t offset, httplib::DataSink& sink) {
                // The provider is called again with the number of bytes sent so far: 64 writes of
                // 1024 reach 65536 and end the stream. With a cap of 4096 the fifth write, at 5120
                // bytes, is already too much.
                if (offset >= 64 * 1024)
                    sink.done();
                else
                    sink.write(std::string(1024, 'y').data(), 1024);
                return true;
            });
        });
        server.server.Get("/missing", [](const httplib::Request&, httplib::Response& response) {
            response.status = 404;
            response.set_content("no such page", "text/plain");
        });
        ASSERT_TRUE(server.Start());
    }

    // Polls until the request is done, for ten seconds at most.
    void Finish(const std::shared_ptr<WebRequest>& request)
    {
        for (int i = 0; i < 2000 && !request->done(); ++i) {
            web.Poll();
            // Skips the sleep once the last poll finished the request. The ASSERT_TRUE below
            // leaves this helper when it fails, not the calling test.
            if (!request->done())
                std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        ASSERT_TRUE(request->done()) << request->url;
    }
};

TEST_F(WebRequestsTest, AnAnswerArrivesAsTextAndAsBytes)
{
    auto text = web.Get(server.Url("/hello"));
    auto bytes = web.Get(server.Url("/bytes"));
    EXPECT_FALSE(text->done());  // nothing happens before a poll
    Finish(text);
    Finish(bytes);
    ASSERT_TRUE(text->succeeded()) << text->error();
    EXPECT_EQ(text->status(), 200);
    EXPECT_EQ(text->text(), "hello, bird");
    EXPECT_TRUE(text->error().empty());
    ASSERT_TRUE(bytes->succeeded()) << bytes->error();
    ASSERT_EQ(bytes->bytes().size(), 7u);
    // The comparison with 0x89 needs unsigned bytes; the zero at index 4 shows that the body isn't
    // cut there, and 0xff at index 6 is its last byte.
    EXPECT_EQ(bytes->bytes()[0], 0x89);
    EXPECT_EQ(bytes->bytes()[4], 0x00);
    EXPECT_EQ(bytes->bytes()[6], 0xff);
    EXPECT_EQ(web.lastReachability(), WebRequests::Reachability::Reachable);
    EXPECT_EQ(web.running(), 0);
}

TEST_F(WebRequestsTest, ASlowServerRunsIntoTheTotalTimeOut)
{
    engine::WebRequestOptions options;
    // 200 ms lies far below the ten seconds of Finish, so the time-out ends the request before the
    // loop gives up. The held answer is let go afterwards, so it can't arrive first.
    options.totalTimeoutMs = 200;
    auto request = web.Get(server.Url("/held"), options);
    Finish(request);
    server.Release();
    EXPECT_FALSE(request->succeeded());
    EXPECT_EQ(request->failure(), WebRequest::Failure::Network);
    EXPECT_NE(request->error().find("timed out"), std::string::npos) << request->error();
    EXPECT_TRUE(request->text().empty());
    EXPECT_EQ(web.lastReachability(), WebRequests::Reachability::NotReachable);
}

struct CapCase {
    const char* path;
    const char* why;
};

class BodyCapTest : public WebRequestsTest, public ::testing::WithParamInterface<CapCase> {};

// /big has 5000 bytes and /stream up to 65536, both over 4096. Either way the failure counts as
// Answer, not Network, since the server was reached, and the part that had arrived is dropped.
TEST_P(BodyCapTest, AnAnswerOverTheCapFailsAndKeepsNothing)
{
    engine::WebRequestOptions options;
    options.maxBodyBytes = 4096;
    auto request = web.Get(server.Url(GetParam().path), options);
    Finish(request);
    EXPECT_FALSE(request->succeeded());
    EXPECT_EQ(request->failure(), WebRequest::Failure::Answer);
    EXPECT_EQ(request->error(), "the answer is longer than 4096 bytes");
    EXPECT_TRUE(request->text().empty());
}

// Test names may not hold a slash, so path + 1 skips it: "/big" becomes "big".
INSTANTIATE_TEST_SUITE_P(Answers, BodyCapTest,
                         ::testing::Values(CapCase{"/big", "its length is known in advance"},
                                           CapCase{"/stream", "it arrives in chunks of unknown total"}),
                         [](const auto& info) { return std::string(info.param.path + 1); });

TEST_F(WebRequestsTest, AnErrorStatusFailsWithTheStatus)
{
    auto request = web.Get(server.Url("/missing"));
    Finish(request);
    EXPECT_FALSE(request->succeeded());
    EXPECT_EQ(request->status(), 404);
    EXPECT_EQ(request->error(), "the server answered HTTP 404");
    EXPECT_EQ(web.lastReachability(), WebRequests::Reachability::Reachable);  // a server did answer
}

TEST_F(WebRequestsTest, ARefusedConnectionFailsAsNoNetwork)
{
    DeadPort dead;
    auto request = web.Get(dead.Url());
    Finish(request);
    EXPECT_FALSE(request->succeeded());
    EXPECT_EQ(request->failure(), WebRequest::Failure::Network);
    EXPECT_FALSE(request->error().empty());
    EXPECT_EQ(request->status(), 0);
    EXPECT_EQ(web.lastReachability(), WebRequests::Reachability::NotReachable);
}

class RefusedAddressTest : public ::testing::TestWithParam<const char*> {};

TEST_P(RefusedAddressTest, OnlyHttpAndHttpsAreFetched)
{
    WebRequests web;
    auto request = web.Get(GetParam());
    ASSERT_TRUE(request->done());  // refused at once, no poll needed
    EXPECT_EQ(request->failure(), WebRequest::Failure::Refused);
    EXPECT_EQ(request->error(),
              "refused \"" + engine::EscapeForLog(GetParam()) + "\": only http and https addresses are fetched");
    EXPECT_EQ(web.running(), 0);
    EXPECT_EQ(web.lastReachability(), WebRequests::Reachability::Unknown);  // says nothing of the network
}

// Other schemes, an address without a scheme, an empty one, one without a host, and two with
// characters a URL may not hold. The last has a line break that would start a second log line,
// hence the escaping in the expected error.
INSTANTIATE_TEST_SUITE_P(Addresses, RefusedAddressTest,
                         ::testing::Values("file:///etc/passwd", "ftp://127.0.0.1/x", "gopher://127.0.0.1/",
                                           "127.0.0.1/collect", "", "http://", "http://127.0.0.1/a b",
                                           "http://127.0.0.1/a\n0 0.000 Error forged"));

TEST_F(WebRequestsTest, ARedirectToAnotherSchemeIsNotFollowed)
{
    server.server.Get("/away", [](const httplib::Request&, httplib::Response& response) {
        // The first address is plain http and passes the check in Get, so the limit on schemes has
        // to hold for the redirect's target too.
        response.set_redirect("file:///etc/passwd");
    });
    auto request = web.Get(server.Url("/away"));
    Finish(request);
    EXPECT_FALSE(request->succeeded());
    EXPECT_TRUE(request->text().empty());
}

// Starts a request when it starts and waits for it in a routine.
class Fetcher : public engine::Component {
public:
    std::string url;
    std::string answer;
    bool finished = false;

    void Start() override { StartRoutine(Fetch()); }

private:
    engine::Routine Fetch()
    {
        auto request = engine().GetSystem<WebRequests>()->Get(url);
        // The routine's frame keeps the shared pointer, and so the request, alive across the wait;
        // the engine's frames drive the client meanwhile.
        co_await engine::WaitForRequest(request);
        answer = request->succeeded() ? request->text() : request->error();
        finished = true;
    }
};

TEST_F(WebRequestsTest, ARoutineWaitsForItsRequestWhileFramesGoOn)
{
    TestWorld world;
    // The world gets a client of its own, which its frames drive; the fixture's web isn't polled
    // here. It is added before the fetcher because the routine looks it up, and url has to be set
    // before Start launches that routine.
    world.engine.AddSystem<WebRequests>();
    auto& fetcher = world.engine.CreateGameObject("Fetcher").AddComponent<Fetcher>();
    fetcher.url = server.Url("/hello");
    int frames = 0;
    for (; frames < 2000 && !fetcher.finished; ++frames) {
        world.engine.Frame(1.0 / 60.0);
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    ASSERT_TRUE(fetcher.finished);
    EXPECT_EQ(fetcher.answer, "hello, bird");
    EXPECT_GT(frames, 1);  // the frames ran while it waited
}

TEST_F(WebRequestsTest, ARequestStillRunningIsCancelledWithTheClient)
{
    std::shared_ptr<WebRequest> request;
    {
        WebRequests closing;
        request = closing.Get(server.Url("/held"));
        closing.Poll();
    }
    // Released after the client is gone, so the request can't have ended with an answer. The
    // test's shared pointer keeps the request readable past its client.
    server.Release();
    ASSERT_TRUE(request->done());
    EXPECT_EQ(request->error(), "cancelled");
}

}  // namespace
