#pragma once
// One web GET and its outcome, shared between the code that asked for it and the WebClient that
// runs it. The client fills it in on the main thread, in the frame it finishes; until then
// done() is false. The body is kept in memory (text or bytes), up to the request's size cap.

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <utility>

namespace engine {

struct WebRequestOptions {
    long connectTimeoutMs = 5000;          // to open the connection (name look-up included)
    long totalTimeoutMs = 15000;           // for the whole transfer, connection included
    std::size_t maxBodyBytes = 4u << 20;   // a longer answer fails the request
    // The validators of a copy the asker holds (an earlier answer's ETag and Last-Modified), sent as
    // If-None-Match and If-Modified-Since: the server may then answer 304 Not Modified, no body.
    // Empty: not sent. A validator with a control character in it refuses the request.
    std::string ifNoneMatch;
    std::string ifModifiedSince;

    bool conditional() const { return !ifNoneMatch.empty() || !ifModifiedSince.empty(); }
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
    // A conditional request the server answered 304: it succeeded, with no body.
    bool notModified() const { return succeeded() && status_ == 304; }
    // The answer's validators, its ETag and Last-Modified headers as sent; empty when it had none.
    const std::string& etag() const { return etag_; }
    const std::string& lastModified() const { return lastModified_; }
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
    // Keeps the answer's validators; one with a control character (or longer than 256 bytes) is dropped.
    void SetValidators(std::string etag, std::string lastModified);
    // A validator that may be sent back in a header: no control characters, at most 256 bytes.
    static bool IsSendableValidator(std::string_view value);

private:
    State state_ = State::Pending;
    Failure failure_ = Failure::None;
    long status_ = 0;
    std::string body_;
    std::string error_;
    std::string etag_;
    std::string lastModified_;
};

}  // namespace engine
