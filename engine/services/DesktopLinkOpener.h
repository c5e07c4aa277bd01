#pragma once
// Opens links with the desktop's `xdg-open`, started through posix_spawnp with an argument vector
// (no shell reads the link). The opener does not wait for it: finished helpers are reaped without
// blocking at the next Open and when the opener is destroyed.

#include <string>
#include <vector>

#include <sys/types.h>

#include "engine/services/LinkOpener.h"

namespace engine {

class DesktopLinkOpener : public LinkOpener {
public:
    // `program` is looked up on PATH; tests may name another.
    explicit DesktopLinkOpener(std::string program = "xdg-open") : program_(std::move(program)) {}
    ~DesktopLinkOpener() override;

    // Helpers started and not yet reaped.
    int runningCount() const { return static_cast<int>(running_.size()); }
    // Reaps finished helpers without blocking.
    void Reap();

protected:
    bool Launch(const std::string& url, Debug& debug) override;

private:
    std::string program_;
    std::vector<pid_t> running_;
};

}  // namespace engine
