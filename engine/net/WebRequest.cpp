/*
 * Collects the body piece by piece under the size cap and records how the request ended.
 */
#include "engine/net/WebRequest.h"

#include <utility>

namespace engine {

bool WebRequest::AppendBody(const char* data, std::size_t size)
{
    // Subtracting avoids the overflow a sum could have: with a cap of 10 and 8 bytes held, 2 more
    // fit and 3 are refused.
    if (size > options.maxBodyBytes - body_.size())
        return false;
    body_.append(data, size);
    return true;
}

void WebRequest::Succeed(long status)
{
    state_ = State::Succeeded;
    status_ = status;
}

void WebRequest::SetValidators(std::string etag, std::string lastModified)
{
    etag_ = IsSendableValidator(etag) ? std::move(etag) : std::string();
    lastModified_ = IsSendableValidator(lastModified) ? std::move(lastModified) : std::string();
}

bool WebRequest::IsSendableValidator(std::string_view value)
{
    if (value.size() > 256)
        return false;
    for (const char c : value) {
        // Where char is signed, bytes from 0x80 up would otherwise compare below 0x20 and be
        // refused.
        const auto byte = static_cast<unsigned char>(c);
        if (byte < 0x20 || byte == 0x7f)
            return false;
    }
    return true;
}

void WebRequest::Fail(Failure failure, std::string error, long status)
{
    state_ = State::Failed;
    failure_ = failure;
    status_ = status;
    error_ = std::move(error);
    body_.clear();
    body_.shrink_to_fit();
}

}  // namespace engine
