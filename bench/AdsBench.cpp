// The frame while an in-house placement loads: its descriptor (downloaded by the first placement,
// shared by the later ones) and 20 pictures (480 x 240 PNG cards) come from a loopback server one
// after another, each awaited by a routine, each written to the cache; the last frame shows one and decodes its picture. Every iteration is one frame; a fresh
// placement starts whenever the previous one has shown, so all frames measured are loading frames.
// Reported: the mean frame (the benchmark's time), the slowest loading frame, the slowest frame that
// shows (and decodes one 480 x 240 picture), and the loads finished.
//
//     build/bench/bench_ads

#include <benchmark/benchmark.h>

#define STB_IMAGE_WRITE_IMPLEMENTATION
#define STB_IMAGE_WRITE_STATIC
#include <stb/stb_image_write.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "ads/AdsComponents.h"
#include "ads/CrossPromoController.h"
#include "ads/Utils.h"
#include "core/AddIds.h"
#include "engine/core/Engine.h"
#include "engine/device/Device.h"
#include "engine/net/SharedDownloads.h"
#include "engine/net/WebRequests.h"
#include "engine/registry/EngineComponents.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Image.h"
#include "tests/support/LoopbackServer.h"

namespace {

std::string ReadFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::stringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

void FrameDuringDescriptorLoad(benchmark::State& state)
{
    constexpr int kPictures = 20;
    LoopbackServer server;
    const std::string card = ReadFile(std::string(QM_SOURCE_CONTENT) + "/promo/icons/org.quillmoss.foxtrail.png");
    server.server.Get("/descriptor.json", [&](const httplib::Request&, httplib::Response& response) {
        std::string json = R"({"AppsList-Android": [)";
        for (int i = 0; i < kPictures; ++i)
            json += (i ? "," : "") + std::string(R"({"AppTitle": "Card", "IconUrl": "http://127.0.0.1:)") +
                    std::to_string(server.port()) + "/card" + std::to_string(i) + R"(.png", "Id": "org.card)" +
                    std::to_string(i) + "\"}";
        response.set_content(json + "]}", "application/json");
    });
    server.server.Get(R"(/card\d+\.png)", [&](const httplib::Request&, httplib::Response& response) {
        response.set_content(card, "image/png");
    });
    if (card.empty() || !server.Start()) {
        state.SkipWithError("no picture or no loopback port");
        return;
    }
    const auto folder = std::filesystem::temp_directory_path() / ("qm-bench-ads-" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder);
    engine::Engine engine;
    engine.dataFolder = folder.string();
    engine.AddSystem<engine::SharedDownloads>(engine.AddSystem<engine::WebRequests>());
    engine.AddSystem<engine::Device>("00112233445566778899aabbccddeeff");
    engine::EngineComponents::Register(engine.registry);
    AdsComponents::Register(engine.registry);
    engine.CreateScene("Bench");
    AddIds::CrossPromoServer = "http://127.0.0.1:" + std::to_string(server.port());

    CrossPromoController* placement = nullptr;
    auto start = [&] {
        if (placement)
            engine.Destroy(placement->gameObject());
        auto& object = engine.CreateGameObject("Promo");
        auto& window = engine.CreateGameObject("Window");
        window.transform().SetParent(&object.transform());
        placement = &object.AddComponent<CrossPromoController>();
        placement->inHouse = InHouse::Big;
        placement->DescriptorUrl = "/descriptor.json";
        placement->ShowAdOnStart = true;
        placement->PromoWindow = engine::Ref<engine::GameObject>(&window);
        placement->PromoImage = engine::Ref<engine::Image>(&window.AddComponent<engine::Image>());
    };
    start();
    double slowestLoading = 0.0;  // frames that wait, write a picture or start a request
    double slowestShow = 0.0;     // the frame that shows the placement and decodes its picture
    int loads = 0;
    for (auto _ : state) {
        const auto before = std::chrono::steady_clock::now();
        engine.Frame(1.0 / 60.0);
        const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - before).count();
        if (placement->PromoWindow->activeSelf()) {
            slowestShow = std::max(slowestShow, ms);
            ++loads;
            state.PauseTiming();
            start();
            state.ResumeTiming();
        } else {
            slowestLoading = std::max(slowestLoading, ms);
        }
    }
    state.counters["slowest_loading_frame_ms"] = slowestLoading;
    state.counters["slowest_show_frame_ms"] = slowestShow;
    state.counters["loads_finished"] = loads;
    AddIds::CrossPromoServer.clear();
    std::error_code ignored;
    std::filesystem::remove_all(folder, ignored);
}
BENCHMARK(FrameDuringDescriptorLoad)->Unit(benchmark::kMicrosecond)->MinTime(3.0);


// A placement rotating between two 1600 x 1600 pictures (10 MiB of pixels each, more than the
// placement keeps decoded together), every 0.1 s of real time: each change of app needs a decode.
// Reported: the mean frame, the slowest frame, and the changes of picture seen.
void FrameWhileLargePicturesRotate(benchmark::State& state)
{
    const auto folder = std::filesystem::temp_directory_path() / ("qm-bench-rotate-" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder);
    engine::Engine engine;
    engine.dataFolder = folder.string();
    engine.AddSystem<engine::Device>("00112233445566778899aabbccddeeff");
    engine::EngineComponents::Register(engine.registry);
    AdsComponents::Register(engine.registry);
    engine.CreateScene("Bench");
    for (const auto& [id, shade] : {std::pair<const char*, std::uint8_t>{"org.dark", 20}, {"org.light", 220}}) {
        std::vector<std::uint8_t> rgba(1600u * 1600u * 4u);
        for (std::size_t i = 0; i < rgba.size(); ++i)
            rgba[i] = static_cast<std::uint8_t>(shade + (i / 4 % 1600) % 32);  // stripes, so it compresses a little
        stbi_write_png(Utils::GetImagePath(engine.dataFolder, InHouse::Big, id).c_str(), 1600, 1600, 4, rgba.data(),
                       1600 * 4);
    }
    auto& object = engine.CreateGameObject("Promo");
    auto& window = engine.CreateGameObject("Window");
    window.transform().SetParent(&object.transform());
    auto& placement = object.AddComponent<CrossPromoController>();
    placement.inHouse = InHouse::Big;
    placement.RefreshTime = 0.1f;
    placement.PromoWindow = engine::Ref<engine::GameObject>(&window);
    placement.PromoImage = engine::Ref<engine::Image>(&window.AddComponent<engine::Image>());
    engine.Frame(1.0 / 60.0);
    placement.Apps = {AppItem{"Dark", "", "org.dark"}, AppItem{"Light", "", "org.light"}};
    placement.ShowAd();
    double slowest = 0.0;
    int changes = 0;
    std::shared_ptr<const engine::Sprite> last;
    for (auto _ : state) {
        const auto before = std::chrono::steady_clock::now();
        engine.Frame(1.0 / 60.0);
        const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - before).count();
        slowest = std::max(slowest, ms);
        if (placement.PromoImage->picture != last) {
            last = placement.PromoImage->picture;
            ++changes;
        }
    }
    state.counters["slowest_frame_ms"] = slowest;
    state.counters["picture_changes"] = changes;
    std::error_code ignored;
    std::filesystem::remove_all(folder, ignored);
}
BENCHMARK(FrameWhileLargePicturesRotate)->Unit(benchmark::kMicrosecond)->MinTime(3.0);

}  // namespace

BENCHMARK_MAIN();
