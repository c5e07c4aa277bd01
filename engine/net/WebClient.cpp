#include "engine/net/WebClient.h"

#include "engine/services/LinkOpener.h"

namespace engine {

bool WebClient::IsFetchable(const std::string& url)
{
    return LinkOpener::IsWebLink(url);  // the same rule as links handed to the browser
}

}  // namespace engine
