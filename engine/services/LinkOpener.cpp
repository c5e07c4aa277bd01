/*
 * Screens a link by its scheme, first host character and bytes, and passes it to the subclass's
 * Launch only when all three hold.
 */
#include "engine/services/LinkOpener.h"

#include <cctype>

#include "engine/log/Debug.h"
#include "engine/log/LogEscape.h"

namespace engine {

namespace {

// The prefix must be lower case already, since only the text is folded. The cast matters because
// tolower is undefined for negative values other than EOF.
bool StartsWithNoCase(std::string_view text, std::string_view prefix)
{
    if (text.size() < prefix.size())
        return false;
    for (std::size_t i = 0; i < prefix.size(); ++i) {
        if (std::tolower(static_cast<unsigned char>(text[i])) != prefix[i])
            return false;
    }
    return true;
}

}  // namespace

bool LinkOpener::Open(std::string_view url, Debug& debug)
{
    if (!IsWebLink(url)) {
        debug.LogError("Refused to open \"" + EscapeForLog(url) + "\": only http and https links are opened");
        return false;
    }
    return Launch(std::string(url), debug);
}

bool LinkOpener::IsWebLink(std::string_view url)
{
    std::size_t rest = 0;
    if (StartsWithNoCase(url, "https://"))
        rest = 8;
    else if (StartsWithNoCase(url, "http://"))
        rest = 7;
    else
        return false;
    if (rest >= url.size() || url[rest] == '/' || url[rest] == '?' || url[rest] == '#')
        return false;  // no host
    for (const char c : url) {
        // Compared unsigned, so UTF-8 bytes from 0x80 up are not taken for control characters
        // where char is signed.
        const auto byte = static_cast<unsigned char>(c);
        if (byte <= 0x20 || byte == 0x7f)
            return false;
    }
    return true;
}

}  // namespace engine
