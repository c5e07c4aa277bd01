#pragma once
// Keeps the links it is asked to open instead of opening them: the opener of tests and of runs
// without a desktop front-end.

#include <string>
#include <vector>

#include "engine/services/LinkOpener.h"

namespace engine {

class RecordingLinkOpener : public LinkOpener {
public:
    std::vector<std::string> opened;  // accepted links, in order

protected:
    bool Launch(const std::string& url, Debug&) override
    {
        opened.push_back(url);
        return true;
    }
};

}  // namespace engine
