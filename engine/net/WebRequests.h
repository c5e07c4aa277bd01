#pragma once
// The engine's web requests: an EngineSystem that owns the active WebClient (libcurl unless a
// test installs another) and polls it once per frame on the main thread, after Update, so a
// routine waiting for a request resumes in the frame the request finished. It also keeps what
// the last finished request says about the network: one server's answer (or none) tells how that
// request went, not whether the device is online, so the device's reachability never reads it
// (engine/device/NetworkState).
//
//     auto request = engine.GetSystem<engine::WebRequests>()->Get(url);
//     co_await engine::WaitForRequest(request);
//     if (request->succeeded()) Use(request->text());

#include <memory>
#include <string>
#include <vector>

#include "engine/core/EngineSystem.h"
#include "engine/net/WebClient.h"
#include "engine/routine/Routine.h"

namespace engine {

class WebRequests : public EngineSystem {
public:
    enum class Reachability { Unknown, Reachable, NotReachable };

    // Starts a GET of `url` and returns its request at once; a refused address comes back failed.
    std::shared_ptr<WebRequest> Get(std::string url, WebRequestOptions options = {});
    // What the last finished request showed: an answer of any kind (Reachable), no answer from the
    // network (NotReachable), or Unknown before any has finished. Refused addresses do not count.
    Reachability lastReachability() const { return reachability_; }
    WebClient& client() { return *client_; }
    int running() const { return client_->running(); }

    void AfterUpdate(Engine&) override { Poll(); }
    // Moves the requests on once; the engine calls this every frame.
    void Poll();

    WebRequests();
    explicit WebRequests(std::unique_ptr<WebClient> client);
    ~WebRequests() override;

private:
    void Note(const WebRequest& request);

    std::unique_ptr<WebClient> client_;
    // Requests started here and not yet noted for reachability; the client holds them too.
    std::vector<std::shared_ptr<WebRequest>> watching_;
    Reachability reachability_ = Reachability::Unknown;
};

// co_await it in a routine: resumes on the first frame the request is done.
inline WaitUntil WaitForRequest(std::shared_ptr<WebRequest> request)
{
    return WaitUntil{[request = std::move(request)] { return !request || request->done(); }};
}

}  // namespace engine
