#include "app/GameSession.h"

#include <chrono>
#include <filesystem>
#include <memory>

#include "app/GameSetup.h"
#include "engine/storage/DataFolder.h"
#include "engine/storage/SqlitePreferenceStore.h"

namespace {

// Prints each log line with the frame number and game time it was written at.
class PrintingSink : public engine::LogSink {
public:
    PrintingSink(const engine::Engine& engine, std::FILE* out) : engine_(engine), out_(out) {}

    void Write(engine::LogLevel level, std::string_view text) override
    {
        std::fprintf(out_, "%ld %.3f %s %.*s\n", engine_.time.frameCount, engine_.time.time,
                     engine::LogLevelName(level), static_cast<int>(text.size()), text.data());
    }

private:
    const engine::Engine& engine_;
    std::FILE* out_;
};

}  // namespace

bool GameSession::Start(const RunOptions& options, std::FILE* out, std::FILE* err)
{
    engine.debug.AddSink(std::make_shared<PrintingSink>(engine, out));
    seed = options.seed ? *options.seed
                                            : static_cast<std::uint64_t>(
                                                  std::chrono::steady_clock::now().time_since_epoch().count());
    engine.random.Seed(seed);
    engine.contentRoot = FindContentRoot(options.contentRoot);

    std::string error;
    std::string folder;
    if (!engine::DataFolder::Prepare(options.dataDir, engine::DataFolder::Environment::FromProcess(), folder, error)) {
        std::fprintf(err, "quillmoss: data folder: %s\n", error.c_str());
        return false;
    }
    engine.dataFolder = folder;
    engine.SetPreferences(engine::SqlitePreferenceStore::Open(
        folder + "/" + engine::SqlitePreferenceStore::kFileName, engine.debug));

    GameSetup::Prepare(engine);
    if (!engine.scenes.LoadSceneNow(options.scene, engine::LoadSceneMode::Single, error)) {
        std::fprintf(err, "quillmoss: %s\n", error.c_str());
        return false;
    }
    return true;
}

std::string GameSession::FindContentRoot(const std::string& requested)
{
    if (!requested.empty())
        return requested;
    std::error_code ignored;
    if (std::filesystem::is_directory("content/scenes", ignored))
        return "content";
    return QM_SOURCE_CONTENT;  // the source tree's content, for runs from a build folder
}
