/*
 * Turns the command-line value and the environment into one folder path, then makes sure that
 * folder exists. Resolve takes the first source that qualifies and leaves the disk alone; Prepare
 * goes on to Create only when a path was found.
 */
#include "engine/storage/DataFolder.h"

#include <cstdlib>
#include <filesystem>
#include <system_error>

namespace engine {

DataFolder::Environment DataFolder::Environment::FromProcess()
{
    auto read = [](const char* name) {
        // getenv gives null for an unset variable, which must not be passed to std::string.
        const char* value = std::getenv(name);
        return std::string(value ? value : "");
    };
    return {read("XDG_DATA_HOME"), read("HOME")};
}

bool DataFolder::Resolve(std::string_view explicitDir, const Environment& env, std::string& path,
                         std::string& error)
{
    if (!explicitDir.empty()) {
        path = WithoutTrailingSlash(explicitDir);
        // "/data/" becomes "/data", but "/" is stripped to nothing and has to be put back.
        if (path.empty())
            path = "/";
    }
    else if (!env.xdgDataHome.empty() && env.xdgDataHome.front() == '/')
        path = WithoutTrailingSlash(env.xdgDataHome) + "/quillmoss";
    else if (!env.home.empty())
        path = WithoutTrailingSlash(env.home) + "/.local/share/quillmoss";
    else {
        error = "cannot find a data folder: neither --data-dir, XDG_DATA_HOME nor HOME is set";
        return false;
    }
    return true;
}

bool DataFolder::Create(const std::string& path, std::string& error)
{
    std::error_code code;
    std::filesystem::create_directories(path, code);
    if (!code && std::filesystem::is_directory(path, code))
        return true;
    // No system error was reported, yet the path is not a folder, so an error code is supplied for
    // the message.
    if (!code)
        code = std::make_error_code(std::errc::not_a_directory);
    error = "cannot create data folder " + path + ": " + code.message();
    return false;
}

bool DataFolder::Prepare(std::string_view explicitDir, const Environment& env, std::string& path,
                         std::string& error)
{
    return Resolve(explicitDir, env, path, error) && Create(path, error);
}

std::string DataFolder::WithoutTrailingSlash(std::string_view path)
{
    // The root becomes "", so that appending "/name" gives "/name".
    while (!path.empty() && path.back() == '/')
        path.remove_suffix(1);
    return std::string(path);
}

}  // namespace engine
