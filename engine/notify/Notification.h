#pragma once
// One local notification as the game asks for it: what it says and how long from now it is due.

#include <optional>
#include <string>

namespace engine {

struct Notification {
    std::string title;
    std::string text;
    double delaySeconds = 0.0;  // from the moment it is scheduled, wall-clock time
    std::optional<std::string> smallIcon;
    std::optional<std::string> largeIcon;
    std::string customData;
};

}  // namespace engine
