#pragma once
// One web GET and its outcome, shared between the code that asked for it and the WebClient that
// runs it. The client fills it in on the main thread, in the frame it finishes; until then
// done() is false. The body is kept in memory (text or bytes), up to the request's size cap.

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <utility>

namespace engine {

struct WebRequestOptions {
    long connectTimeoutMs = 5000;          // to open the connection (name look-up included)
    long totalTimeoutMs = 15000;           // for the whole transfer, connection included
    std::size_t maxBodyBytes = 4u << 20;   // a longer answer fails the request
};

class WebRequest {
public:
    enum class State { Pending, Succeeded, Failed };
    // Why a request failed: no answer at all from the network (reachability reads this), or an
    // answer that was refused (an HTTP error status, a body over the cap, a refused address).
    enum class Failure { None, Network, Answer, Refused };

    const std::string url;
    const WebRequestOptions options;

    WebRequest(std::string url, WebRequestOptions options) : url(std::move(url)), options(options) {}

    State state() const { return state_; }
    bool done() const { return state_ != State::Pending; }
    bool succeeded() const { return state_ == State::Succeeded; }
    Failure failure() const { return failure_; }
    // The HTTP status of the answer; 0 when none came.
    long status() const { return status_; }
    // The body as text and as bytes; empty until the request has succeeded.
    const std::string& text() const { return body_; }
    std::span<const std::uint8_t> bytes() const
    {
        return {reinterpret_cast<const std::uint8_t*>(body_.data()), body_.size()};
    }
    // What went wrong, in words; empty unless the request failed.
    const std::string& error() const { return error_; }

    // --- for WebClient implementations ---
    // Appends a received piece; false (and nothing kept) once the body would pass the cap.
    bool AppendBody(const char* data, std::size_t size);
    void Succeed(long status);
    void Fail(Failure failure, std::string error, long status = 0);

private:
    State state_ = State::Pending;
    Failure failure_ = Failure::None;
    long status_ = 0;
    std::string body_;
    std::string error_;
};

}  // namespace engine
