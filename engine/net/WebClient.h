#pragma once
// Runs web GET requests without blocking: Start hands a request over and returns at once, Poll
// moves every running request on and completes the ones that finished. Both are called on the main
// thread; Poll is called once per frame by the WebRequests system. Only http and https addresses
// are fetched; anything else fails at Start with an error text. Implementation: CurlWebClient.

#include <memory>

#include "engine/net/WebRequest.h"

namespace engine {

class WebClient {
public:
    virtual ~WebClient() = default;

    // Begins `request`. A refused address fails it at once (Failure::Refused).
    virtual void Start(const std::shared_ptr<WebRequest>& request) = 0;
    // Moves the running requests on without waiting; finished ones are completed here.
    virtual void Poll() = 0;
    // Requests started and not yet completed.
    virtual int running() const = 0;

    // An http or https address with a host, no blanks or control characters.
    static bool IsFetchable(const std::string& url);
};

}  // namespace engine
