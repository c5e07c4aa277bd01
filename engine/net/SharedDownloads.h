#pragma once
// Small documents that several parts of the game fetch from one address (the cross-promotion
// descriptor of every placement in every scene), downloaded once per run and shared:
//   - askers of an address while its request runs share that request;
//   - once a copy is held, a later ask sends a conditional request with the copy's validators
//     (its ETag, Last-Modified), and a 304 answer hands out the copy again;
//   - a copy whose server sent no validators is handed out as it is for the rest of the run.
// A failed request reaches its askers and keeps no copy (a copy held before stays); an asker that
// refuses the text calls Forget, so the next ask downloads it again. The options of the ask that
// starts a request are the ones it runs with. An EngineSystem over WebRequests, added after it:
// its AfterUpdate completes the answers in the frame their request finished.
//
//     auto answer = engine.GetSystem<engine::SharedDownloads>()->Get(url, options);
//     co_await engine::WaitForRequest(answer);   // then answer->text(), as for a plain request

#include <memory>
#include <string>
#include <unordered_map>

#include "engine/core/EngineSystem.h"
#include "engine/net/WebRequest.h"

namespace engine {

class WebRequests;

class SharedDownloads : public EngineSystem {
public:
    // The text at `url` as an answer that is done once it is known; askers only read it. A copy
    // without validators comes back done at once.
    std::shared_ptr<WebRequest> Get(const std::string& url, WebRequestOptions options = {});
    // Drops the copy of `url`: its next ask downloads it whole.
    void Forget(const std::string& url);
    // Requests sent to the network so far, conditional ones included.
    int requestsSent() const { return requestsSent_; }

    void AfterUpdate(Engine&) override;

    explicit SharedDownloads(WebRequests& web) : web_(web) {}

private:
    struct Entry {
        std::shared_ptr<WebRequest> copy;     // the last good answer (done, with the text), or null
        std::shared_ptr<WebRequest> request;  // the network request running for it, or null
        std::shared_ptr<WebRequest> answer;   // what the askers of that request were handed
    };

    // Hands the finished request of `entry` to its askers.
    static void Complete(Entry& entry);

    WebRequests& web_;
    std::unordered_map<std::string, Entry> entries_;
    int running_ = 0;
    int requestsSent_ = 0;
};

}  // namespace engine
