/*
 * Brings an engine to the point where its first scene is loaded, and finds the folder the content
 * comes from. Start works in a fixed order: log and random seed, content root, data folder and
 * preferences, systems and component types, then the scene. A failure over the content, the data
 * folder or the scene ends it at once, with the earlier steps left in place.
 */
#include "app/GameSession.h"

#include <chrono>
#include <filesystem>
#include <memory>

#include "app/GameSetup.h"
#include "engine/services/DesktopLinkOpener.h"
#include "save/GameOptions.h"
#include "engine/storage/DataFolder.h"
#include "engine/storage/SqlitePreferenceStore.h"

namespace {

// Prints each log line with the frame number and game time it was written at.
class PrintingSink : public engine::LogSink {
public:
    PrintingSink(const engine::Engine& engine, std::FILE* out, bool lineByLine)
        : engine_(engine), out_(out), lineByLine_(lineByLine)
    {
    }

    void Write(engine::LogLevel level, std::string_view text) override
    {
        // The text is a view that need not end in a null, so its length is passed along with it.
        std::fprintf(out_, "%ld %.3f %s %.*s\n", engine_.time.frameCount, engine_.time.time,
                     engine::LogLevelName(level), static_cast<int>(text.size()), text.data());
        if (lineByLine_)
            std::fflush(out_);
    }

private:
    // A reference, so each line gets the clock as it stands when written; the engine has to
    // outlive the last write.
    const engine::Engine& engine_;
    std::FILE* out_;
    bool lineByLine_;
};

}  // namespace

bool GameSession::Start(const RunOptions& options, std::FILE* out, std::FILE* err, bool lineByLine)
{
    // Added first, so that the lines logged by the steps below are printed too.
    engine.debug.AddSink(std::make_shared<PrintingSink>(engine, out, lineByLine));
    seed = options.seed ? *options.seed
                                            : static_cast<std::uint64_t>(
                                                  std::chrono::steady_clock::now().time_since_epoch().count());
    engine.random.Seed(seed);

    std::string error;
    std::error_code noLink;
    // With an error code a failed read gives an empty path instead of throwing, and ContentFolders
    // then leaves the installed folder out.
    const std::string executable = std::filesystem::read_symlink("/proc/self/exe", noLink).string();
    engine.contentRoot = FindContentRoot(options.contentRoot, ContentFolders(executable), error);
    if (engine.contentRoot.empty()) {
        std::fprintf(err, "quillmoss: %s\n", error.c_str());
        return false;
    }
    engine.debug.Log("Content from " + engine.contentRoot);
    std::string folder;
    if (!engine::DataFolder::Prepare(options.dataDir, engine::DataFolder::Environment::FromProcess(), folder, error)) {
        std::fprintf(err, "quillmoss: data folder: %s\n", error.c_str());
        return false;
    }
    engine.dataFolder = folder;
    // Has to come before GameSetup::Prepare, which loads the player's options from these
    // preferences.
    engine.SetPreferences(engine::SqlitePreferenceStore::Open(
        folder + "/" + engine::SqlitePreferenceStore::kFileName, engine.debug));

    GameSetup::Prepare(engine);
    // Prepare has just added GameOptions and loaded it, so the system exists here and the run's
    // quality comes after the stored one.
    if (options.quality)
        engine.GetSystem<GameOptions>()->UseQualityForRun(*options.quality);
    // The window is the desktop front-end: its links open in the browser. Headless runs (tests,
    // CI) keep the engine's recording opener.
    if (!options.headless)
        engine.SetLinkOpener(std::make_unique<engine::DesktopLinkOpener>());
    if (!engine.scenes.LoadSceneNow(options.scene, engine::LoadSceneMode::Single, error)) {
        std::fprintf(err, "quillmoss: %s\n", error.c_str());
        return false;
    }
    return true;
}

std::vector<std::string> GameSession::ContentFolders(const std::string& executable)
{
    std::vector<std::string> folders;
    if (!executable.empty()) {
        const std::filesystem::path bin = std::filesystem::path(executable).parent_path();
        // With "../share/quillmoss" as the setting, /opt/q/bin gives /opt/q/share/quillmoss. An
        // absolute setting would replace the bin folder altogether.
        folders.push_back((bin / QM_INSTALLED_CONTENT).lexically_normal().string());
    }
    folders.push_back("content");          // a run from the checkout
    folders.push_back(QM_SOURCE_CONTENT);  // a run from a build folder of the checkout
    return folders;
}

std::string GameSession::FindContentRoot(const std::string& requested, const std::vector<std::string>& folders,
                                         std::string& error)
{
    // A folder asked for by name is taken as it is, without the scenes/ test and without falling
    // back on the others.
    if (!requested.empty())
        return requested;
    std::error_code ignored;
    // The error code keeps is_directory from throwing: a folder that cannot be examined counts as
    // one without scenes/.
    for (const std::string& folder : folders)
        if (std::filesystem::is_directory(std::filesystem::path(folder) / "scenes", ignored))
            return folder;
    error = "no game content found (looked for scenes/ in";
    // Folders a, b and c read "in a, b and c": a space before the first, " and " before the last,
    // a comma before those between.
    for (std::size_t i = 0; i < folders.size(); ++i)
        error += (i == 0 ? " " : i + 1 == folders.size() ? " and " : ", ") + folders[i];
    error += "); name the content folder with --content DIR";
    return "";
}
