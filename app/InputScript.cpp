/*
 * Turns script text into a time-ordered list of actions, refusing the whole script at the first
 * bad line. Load reads the file into memory and hands it to Parse, which treats each line as a
 * JSON document of its own, checks its time and passes it to ReadAction for the rest. ReadAction
 * reports a problem as text and success as an empty string; Parse puts the file name and line
 * number in front of that text.
 */
#include "app/InputScript.h"

#include "app/RunOptions.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <sstream>

namespace {

using nlohmann::json;

// Stores the value as a float and reports whether it is usable. A number too large for a float,
// such as 1e39, turns infinite in the conversion and is refused. `out` may already be overwritten
// when this returns false.
bool Number(const json& value, float& out)
{
    if (!value.is_number())
        return false;
    out = value.get<float>();
    return std::isfinite(out);
}

// Reads the one action of a line into `action`; returns an empty string or what is wrong.
std::string ReadAction(const json& line, ScriptAction& action)
{
    using Kind = ScriptAction::Kind;
    const char* actionKeys[] = {"axis", "press", "hold", "key", "look", "click", "touch", "focus", "answer", "quit"};
    int found = 0;
    for (const char* key : actionKeys)
        found += line.contains(key) ? 1 : 0;
    // {"at": 1} counts 0 and {"press": "Jump", "key": "E"} counts 2, so both stop here. The
    // branches below rely on this: each may return as soon as it has handled its key.
    if (found != 1)
        return "a line has exactly one action (axis, press, hold, key, look, click, touch, focus, answer or quit)";
    // A misspelt key is an error, so that "pont" beside a "touch" does not quietly become a touch
    // without a point.
    for (const auto& [key, unused] : line.items()) {
        const bool known = key == "at" || key == "value" || key == "down" || key == "point" ||
                           std::find(std::begin(actionKeys), std::end(actionKeys), key) != std::end(actionKeys);
        if (!known)
            return "unknown key \"" + key + "\"";
    }
    // Shared by the actions that carry a string. It fills in `action` only after the check, and
    // its empty result means success, so a branch with nothing more to check returns it directly.
    auto name = [&](const char* key, Kind kind) -> std::string {
        if (!line[key].is_string() || line[key].get<std::string>().empty())
            return std::string("\"") + key + "\" takes a non-empty string";
        action.kind = kind;
        action.name = line[key].get<std::string>();
        return "";
    };
    if (line.contains("axis")) {
        if (std::string e = name("axis", Kind::Axis); !e.empty())
            return e;
        if (!line.contains("value") || !Number(line["value"], action.x))
            return "\"axis\" needs a number \"value\"";
        return "";
    }
    // The axis branch has returned by now, so a "value" found here belongs to some other action.
    // The "down" check after the hold branch works the same way.
    if (line.contains("value"))
        return "\"value\" goes with \"axis\" only";
    if (line.contains("hold")) {
        if (std::string e = name("hold", Kind::Hold); !e.empty())
            return e;
        if (!line.contains("down") || !line["down"].is_boolean())
            return "\"hold\" needs a bool \"down\"";
        action.flag = line["down"].get<bool>();
        return "";
    }
    if (line.contains("down"))
        return "\"down\" goes with \"hold\" only";
    if (line.contains("press"))
        return name("press", Kind::Press);
    if (line.contains("key"))
        return name("key", Kind::Key);
    // Refusing "point" here lets the loop below handle click and touch alike: once inside it, a
    // "point" can only belong to a touch.
    if (line.contains("point") && !line.contains("touch"))
        return "\"point\" goes with \"touch\" only";
    for (const auto& [key, kind] : {std::pair{"click", Kind::Click}, std::pair{"touch", Kind::Touch}}) {
        if (!line.contains(key))
            continue;
        if (std::string e = name(key, kind); !e.empty())
            return e;
        // front() needs a non-empty string, which name() has just made sure of.
        if (action.name.front() != '/')
            return std::string("\"") + key + "\" takes a scene path starting with '/'";
        if (line.contains("point")) {
            const json& point = line["point"];
            // The size is tested before the elements are read, and hasPoint is set only once all
            // three coordinates are finite numbers.
            if (!point.is_array() || point.size() != 3 || !Number(point[0], action.point[0]) ||
                !Number(point[1], action.point[1]) || !Number(point[2], action.point[2]))
                return "\"point\" takes [x, y, z] numbers";
            action.hasPoint = true;
        }
        return "";
    }
    if (line.contains("answer"))
        return name("answer", Kind::Answer);
    if (line.contains("look")) {
        const json& look = line["look"];
        if (!look.is_array() || look.size() != 2 || !Number(look[0], action.x) || !Number(look[1], action.y))
            return "\"look\" takes [x, y] numbers";
        action.kind = Kind::Look;
        return "";
    }
    if (line.contains("focus")) {
        if (!line["focus"].is_boolean())
            return "\"focus\" takes true or false";
        action.kind = Kind::Focus;
        action.flag = line["focus"].get<bool>();
        return "";
    }
    // With every other action ruled out, "quit" must be the key that was counted, so reading it
    // without contains() is sound. {"quit": false} is refused.
    if (!line["quit"].is_boolean() || !line["quit"].get<bool>())
        return "\"quit\" takes true";
    action.kind = Kind::Quit;
    return "";
}

}  // namespace

// If the file cannot be opened, `actions` keeps what it held, since only Parse clears it. An empty
// file is a valid script with no actions.
bool InputScript::Load(const std::string& path, std::string& error)
{
    std::ifstream in(path);
    if (!in) {
        error = path + ": cannot be opened";
        return false;
    }
    std::ostringstream text;
    text << in.rdbuf();
    return Parse(text.str(), path, error);
}

// Replaces the earlier actions. After a failure the lines before the bad one remain in `actions`,
// so the result must be checked before they are used.
bool InputScript::Parse(const std::string& text, const std::string& file, std::string& error)
{
    actions.clear();
    std::istringstream lines(text);
    std::string raw;
    int number = 0;
    while (std::getline(lines, raw)) {
        // Counted before blank lines and comments are skipped, so the number matches the line in
        // the file.
        ++number;
        const auto first = raw.find_first_not_of(" \t\r");
        if (first == std::string::npos || raw[first] == '#')
            continue;
        auto fail = [&](const std::string& what) {
            error = file + ":" + std::to_string(number) + ": " + what;
            return false;
        };
        json line;
        try {
            line = json::parse(raw);
        } catch (const json::exception& e) {
            return fail(std::string("bad JSON: ") + e.what());
        }
        if (!line.is_object())
            return fail("a line is a JSON object");
        ScriptAction action;
        action.line = number;
        if (!line.contains("at") || !line["at"].is_number())
            return fail("\"at\" takes seconds since launch, 0 to 86400");
        action.at = line["at"].get<double>();
        // Both ends are allowed. The messages spell out 86400 while the test uses kMaxSeconds, so
        // the two must change together.
        if (!(action.at >= 0.0 && action.at <= RunOptions::kMaxSeconds))
            return fail("\"at\" takes seconds since launch, 0 to 86400: " + line["at"].dump());
        // Equal times pass: two actions at 1.0 keep their order in the file. endTime() relies on
        // this order when it takes the last action's time.
        if (!actions.empty() && action.at < actions.back().at)
            return fail("lines must be in time order");
        if (std::string what = ReadAction(line, action); !what.empty())
            return fail(what);
        actions.push_back(std::move(action));
    }
    return true;
}
