// Cost of writing and reading the save record: in memory (the codec alone), through a plain synced
// file, and through the game's own save path (SaveLoadData::SaveData: encode, temporary file in the
// data folder, fsync, rename over the old file, fsync of the folder).

#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "save/GameDataCodec.h"
#include "save/SaveLoadData.h"

namespace {

// Encodes a default-constructed GameData each time; the byte vector is created and destroyed
// inside the loop, so its allocation is part of the measured cost.
void BM_SaveWriteInMemory(benchmark::State& state) {
    const GameData data;
    for (auto _ : state) {
        std::vector<uint8_t> bytes = GameDataCodec::Write(data);
        benchmark::DoNotOptimize(bytes.data());
    }
}
BENCHMARK(BM_SaveWriteInMemory);

void BM_SaveReadInMemory(benchmark::State& state) {
    // Encoded once before the loop, so the timing covers decoding alone.
    const std::vector<uint8_t> bytes = GameDataCodec::Write(GameData());
    for (auto _ : state) {
        GameDataCodec::ReadResult r = GameDataCodec::Read(bytes);
        if (r.status != GameDataCodec::Status::Loaded) state.SkipWithError("read failed");
        benchmark::DoNotOptimize(r.data);
    }
    // Iterations times the record's encoded size, from which the library reports throughput in
    // bytes per second.
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * bytes.size()));
}
BENCHMARK(BM_SaveReadInMemory);

// The encoded bytes live only as a temporary handed straight to Read, so one iteration is a full
// encode and decode with no file between them.
void BM_SaveWriteReadInMemory(benchmark::State& state) {
    const GameData data;
    for (auto _ : state) {
        GameDataCodec::ReadResult r = GameDataCodec::Read(GameDataCodec::Write(data));
        if (r.status != GameDataCodec::Status::Loaded) state.SkipWithError("read failed");
        benchmark::DoNotOptimize(r.data);
    }
}
BENCHMARK(BM_SaveWriteReadInMemory);

// Whole-file write (create, write, fsync, close), then read back and decode.
bool WriteFileSynced(const std::string& path, const std::vector<uint8_t>& bytes) {
    // O_TRUNC empties the file left by the previous iteration, so a shorter record could not keep
    // old bytes at its tail.
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) return false;
    // A short write counts as failure and is not continued; the signed comparison also makes a
    // return of -1 unequal to the size.
    bool ok = ::write(fd, bytes.data(), bytes.size()) == static_cast<ssize_t>(bytes.size());
    // The call stands left of && so that it runs even after a failed write. The close below
    // follows the same pattern, so the descriptor is released on every path while an earlier
    // failure still decides the result.
    ok = ::fsync(fd) == 0 && ok;
    return ::close(fd) == 0 && ok;
}

bool ReadFile(const std::string& path, std::vector<uint8_t>& bytes) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return false;
    // Clearing keeps the vector's capacity, so a caller that passes the same buffer again, as the
    // file benchmark does, normally avoids regrowing it.
    bytes.clear();
    uint8_t chunk[8192];
    ssize_t n;
    while ((n = ::read(fd, chunk, sizeof chunk)) > 0) bytes.insert(bytes.end(), chunk, chunk + n);
    ::close(fd);
    // The loop ends with 0 at end of file and -1 on an error. On false after an error, the buffer
    // may hold the part read so far.
    return n == 0;
}

void BM_SaveWriteReadFile(benchmark::State& state) {
    // The process id in the folder name keeps two runs at the same time from writing to each
    // other's file.
    const std::filesystem::path folder =
        std::filesystem::temp_directory_path() / ("qm-savebench-" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder);
    const std::string path = (folder / "Quillmoss.Data").string();
    const GameData data;
    std::vector<uint8_t> back;
    for (auto _ : state) {
        if (!WriteFileSynced(path, GameDataCodec::Write(data)) || !ReadFile(path, back)) {
            state.SkipWithError("file i/o failed");
            // Leaving by break rather than return lets the folder removal after the loop still
            // run.
            break;
        }
        GameDataCodec::ReadResult r = GameDataCodec::Read(back);
        if (r.status != GameDataCodec::Status::Loaded) state.SkipWithError("read failed");
        benchmark::DoNotOptimize(r.data);
    }
    std::filesystem::remove_all(folder);
}
BENCHMARK(BM_SaveWriteReadFile)->Unit(benchmark::kMicrosecond);

// Only the engine's data folder is set up here, with no scene loaded and no frame run, so the loop
// times SaveData itself. After the first iteration each save replaces an existing record.
void BM_SaveThroughTheGamePath(benchmark::State& state) {
    const std::filesystem::path folder =
        std::filesystem::temp_directory_path() / ("qm-savebench-game-" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder);
    engine::Engine engine;
    engine.dataFolder = folder.string();
    const GameData data;
    for (auto _ : state) {
        if (!SaveLoadData::SaveData(engine, data)) {
            state.SkipWithError("save failed");
            break;
        }
    }
    std::filesystem::remove_all(folder);
}
BENCHMARK(BM_SaveThroughTheGamePath)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
