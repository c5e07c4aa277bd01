/*
 * Records a request's body and outcome; a failure discards whatever body had arrived.
 */
#include "engine/net/WebRequest.h"

#include <utility>

namespace engine {

bool WebRequest::AppendBody(const char* data, std::size_t size)
{
    // The subtraction cannot wrap, as body_ never exceeds the cap: with 10 allowed and 8 held, 3
    // more are refused, 2 fit.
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
