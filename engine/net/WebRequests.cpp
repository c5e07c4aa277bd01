/*
 * Hands requests to the client and watches them until done, so that each outcome passes through
 * Note once and can update reachability_. Get notes a request already done when Start returns;
 * Poll notes the others after moving the client on.
 */
#include "engine/net/WebRequests.h"

#include <utility>

#include "engine/net/CurlWebClient.h"

namespace engine {

std::shared_ptr<WebRequest> WebRequests::Get(std::string url, WebRequestOptions options)
{
    auto request = std::make_shared<WebRequest>(std::move(url), options);
    client_->Start(request);
    if (request->done())
        Note(*request);
    else
        watching_.push_back(request);
    return request;
}

void WebRequests::Poll()
{
    // Requests started directly through client() are not in watching_, so running() is asked too.
    if (watching_.empty() && client_->running() == 0)
        return;
    client_->Poll();
    // Finished requests are noted in the order they were started and leave the list in place.
    std::size_t kept = 0;
    // With A done and B, C pending, B moves to slot 0, C to slot 1, and the list shrinks to two.
    for (std::size_t i = 0; i < watching_.size(); ++i) {
        if (watching_[i]->done())
            Note(*watching_[i]);
        else if (kept++ != i)
            watching_[kept - 1] = std::move(watching_[i]);
    }
    watching_.resize(kept);
}

void WebRequests::Note(const WebRequest& request)
{
    if (request.succeeded() || request.failure() == WebRequest::Failure::Answer)
        reachability_ = Reachability::Reachable;
    else if (request.failure() == WebRequest::Failure::Network)
        reachability_ = Reachability::NotReachable;
}

WebRequests::WebRequests() : WebRequests(std::make_unique<CurlWebClient>()) {}

WebRequests::WebRequests(std::unique_ptr<WebClient> client) : client_(std::move(client)) {}

WebRequests::~WebRequests() = default;

}  // namespace engine
