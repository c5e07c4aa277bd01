#pragma once
// The reminder texts a VelAppNotifications picks from. The game's list is the settings record's
// (AddIds::Notifications, from settings.json), so the texts are configuration, not code.

#include <string>
#include <vector>

struct AppNotifications {
    std::vector<std::string> Notifications;
};
