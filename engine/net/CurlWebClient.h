#pragma once
// The WebClient on libcurl's multi interface: every request is one easy handle in one multi
// handle, moved on by curl_multi_perform from Poll (which never waits). Redirects are followed
// (at most 3, http and https only); the connect and total time-outs and the body cap come from
// each request's options. Destroying the client fails the requests still running ("cancelled").
// Nothing here waits for the network: a name look-up that hangs is left to libcurl's resolver
// thread, which ends by itself, even when its request timed out or the client is gone.

#include <memory>
#include <vector>

#include "engine/net/WebClient.h"

namespace engine {

class CurlWebClient : public WebClient {
public:
    void Start(const std::shared_ptr<WebRequest>& request) override;
    void Poll() override;
    int running() const override { return static_cast<int>(transfers_.size()); }

    CurlWebClient();
    ~CurlWebClient() override;
    CurlWebClient(const CurlWebClient&) = delete;
    CurlWebClient& operator=(const CurlWebClient&) = delete;

private:
    struct Transfer;

    void Finish(void* easy, int code);
    static std::size_t OnBody(char* data, std::size_t size, std::size_t count, void* transfer);

    void* multi_ = nullptr;  // the CURLM handle
    std::vector<std::unique_ptr<Transfer>> transfers_;
};

}  // namespace engine
