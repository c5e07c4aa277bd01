#pragma once
// Opens a web link in the system's browser or store. Only http and https links with a host are
// opened; anything else (other schemes, blanks or control characters inside) is refused with one
// error line. Implementations: DesktopLinkOpener (xdg-open) and RecordingLinkOpener (tests, and
// every run until a front-end installs the desktop one). The Engine owns the active opener.

#include <string>
#include <string_view>

namespace engine {

class Debug;

class LinkOpener {
public:
    virtual ~LinkOpener() = default;

    // Checks `url` and hands it to Launch. False when it was refused or could not be opened; the
    // reason is one error line in `debug`.
    bool Open(std::string_view url, Debug& debug);
    // An http or https address with a host and no blanks or control characters.
    static bool IsWebLink(std::string_view url);

protected:
    // Opens a checked link; false (after an error line) when the system could not.
    virtual bool Launch(const std::string& url, Debug& debug) = 0;
};

}  // namespace engine
