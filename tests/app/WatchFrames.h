#pragma once
// The --watch lines of a headless run, frame by frame: for each frame, each watch's words after its
// name (a placement's x y z, Euler x y z and active flag, or a field's value, or "missing"). Watch
// names may hold spaces ("/Main Camera"); a line belongs to the longest watch that starts it.

#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "engine/math/MathTypes.h"
#include "engine/math/Quat.h"

using WatchFrame = std::map<std::string, std::vector<std::string>>;

inline std::map<long, WatchFrame> ReadWatchFrames(const std::string& output, const std::vector<std::string>& watches)
{
    std::map<long, WatchFrame> frames;
    std::istringstream lines(output);
    for (std::string line; std::getline(lines, line);) {
        const std::size_t at = line.find(" WATCH ");
        if (at == std::string::npos)
            continue;
        const std::string rest = line.substr(at + 7);
        const std::string* name = nullptr;
        for (const std::string& watch : watches) {
            if (rest.compare(0, watch.size() + 1, watch + " ") == 0 && (!name || watch.size() > name->size()))
                name = &watch;
        }
        if (!name)
            continue;
        std::istringstream words(rest.substr(name->size() + 1));
        std::vector<std::string>& values = frames[std::stol(line)][*name];
        for (std::string word; words >> word;)
            values.push_back(word);
    }
    return frames;
}

// A watched placement: seven words, the object active.
inline bool WatchedLive(const std::vector<std::string>& v) { return v.size() == 7 && v[6] == "true"; }
inline engine::Vector3 WatchedPosition(const std::vector<std::string>& v)
{
    return engine::Vector3(std::stof(v[0]), std::stof(v[1]), std::stof(v[2]));
}
inline engine::Quaternion WatchedRotation(const std::vector<std::string>& v)
{
    return engine::Quat::Euler(std::stof(v[3]), std::stof(v[4]), std::stof(v[5]));
}
// The watch arguments of a run for `watches`.
inline std::string WatchArguments(const std::vector<std::string>& watches)
{
    std::string arguments;
    for (const std::string& watch : watches)
        arguments += " --watch \"" + watch + "\"";
    return arguments;
}
