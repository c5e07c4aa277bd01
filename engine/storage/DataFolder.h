#pragma once
// The folder where the game keeps what it saves between launches: the --data-dir path when given, else
// $XDG_DATA_HOME/quillmoss, else $HOME/.local/share/quillmoss. Paths come back without a trailing slash,
// so callers append "/<file name>".

#include <string>
#include <string_view>

namespace engine {

class DataFolder {
public:
    // The environment values the folder is resolved from; an empty string stands for an unset variable.
    struct Environment {
        std::string xdgDataHome;
        std::string home;

        // Reads XDG_DATA_HOME and HOME of this process.
        static Environment FromProcess();
    };

    // Works out the folder path without touching the disk. `explicitDir` is the --data-dir value, empty when
    // not given. A relative XDG_DATA_HOME is ignored, as the XDG rules say. False with `error` when nothing
    // gives a path.
    static bool Resolve(std::string_view explicitDir, const Environment& env, std::string& path,
                        std::string& error);

    // Creates `path` and its missing parents; an existing folder is fine. False with `error` otherwise.
    static bool Create(const std::string& path, std::string& error);

    // Resolve, then Create: the folder ready for use.
    static bool Prepare(std::string_view explicitDir, const Environment& env, std::string& path,
                        std::string& error);

private:
    static std::string WithoutTrailingSlash(std::string_view path);
};

}  // namespace engine
