// The window's whole frame at 1280 x 720, scene by scene: the splash, the main menu (and the menu's
// world alone, without its widgets; and the menu as a launch reaches it, after the splash in the
// same window), the Playground and the five levels. Each frame is what the
// window does: one game frame of 1/60 s, the world, the widgets and the dialog drawn
// (app/FrameDrawer), buffers swapped with vsync off.
//
// Per scene it reports:
//   fps              frames per second from the median frame time
//   p95_ms           the 95th percentile of the frame times
//   frag_per_px      fragment-shader runs per window pixel and frame (the driver's pipeline
//                    statistics query, GL_ARB_pipeline_statistics_query; -1 where it has none)
//   first_ms         the first drawn frame of the scene in a new window (the driver has compiled
//                    nothing yet); MenuAfterSplash: the menu's first frame after the splash; for a
//                    level, the first frame of play after its loading screen. first_second_max_ms:
//                    the longest frame of the second after
//   triangles, draw_calls, render_scale (mean; 1 unless --dynamic-scale)
//   ui_draws, ui_vertices, ui_triangles  the widget overlay's draw commands and geometry per
//                    frame, from ImGui's draw data
//   floor_fps        a bare GL program in the same window: the scene's triangle count in one draw
//                    call over the whole screen, lit per vertex, depth tested; of_floor = fps /
//                    floor_fps
//
// It needs no display: without a usable $DISPLAY it starts a private Xvfb (1280x720x24), and it
// asks for Mesa's software GL (LIBGL_ALWAYS_SOFTWARE=1) and no shader cache on disk unless the
// environment says otherwise, so a first frame compiles what a first launch compiles. Options of
// its own (before Google Benchmark's):
//   --dynamic-scale  the render scale follows the frame time, as in the window by default
//   --with-load      a second GL program runs beside it for the whole run: this program again,
//                    drawing 25 000 lit triangles over a 1280 x 720 window at up to 60 fps (its
//                    frame rate is printed when it stops)
// Pin it to cores to measure, e.g.:
//   taskset -c 0-5 build/bench/bench_render
//   taskset -c 0-5 build/bench/bench_render --with-load --dynamic-scale

#include <benchmark/benchmark.h>

#include <epoxy/gl.h>
#include <imgui.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "app/FrameDrawer.h"
#include "app/GameSession.h"
#include "app/Window.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Button.h"
#include "tests/render/XvfbDisplay.h"

namespace {

using Clock = std::chrono::steady_clock;
constexpr double kFrame = 1.0 / 60.0;
constexpr int kLoadTriangles = 25000;

struct BenchOptions {
    bool dynamicScale = false;
    bool withLoad = false;
};
BenchOptions& Options()
{
    static BenchOptions options;
    return options;
}

double Milliseconds(Clock::time_point from, Clock::time_point to)
{
    return std::chrono::duration<double, std::milli>(to - from).count();
}

// --- a display to draw on ---

// Opens the bench window on $DISPLAY, or else on a private Xvfb started once for the run; a failed
// open is tried again (a server that has just started may refuse the first client).
bool OpenWindow(Window& window, std::string& error)
{
    static std::unique_ptr<XvfbDisplay> privateDisplay;
    for (int attempt = 0; attempt < 4; ++attempt) {
        if (window.Open("Quillmoss bench", Window::kDefaultWidth, Window::kDefaultHeight, error)) {
            SDL_GL_SetSwapInterval(0);
            return true;
        }
        if (!privateDisplay && XvfbDisplay::Installed()) {
            privateDisplay = std::make_unique<XvfbDisplay>();
            if (privateDisplay->Start())
                setenv("DISPLAY", privateDisplay->name().c_str(), 1);
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(200 * (attempt + 1)));
    }
    return false;
}

// --- the driver's counter of fragment-shader runs ---

class FragmentCounter {
public:
    bool available() const { return available_; }
    // Fragment-shader runs per frame over the frames measured so far, -1 without the counter.
    double PerFrame() const { return available_ && frames_ > 0 ? static_cast<double>(total_) / frames_ : -1.0; }

    void Create()
    {
        available_ = epoxy_has_gl_extension("GL_ARB_pipeline_statistics_query");
        if (available_)
            glGenQueries(kRing, queries_);
    }
    void Release()
    {
        if (available_)
            glDeleteQueries(kRing, queries_);
        available_ = false;
    }
    void Reset()
    {
        total_ = 0;
        frames_ = 0;
    }
    // Around one frame's drawing. The result is read kRing - 1 frames later, when the driver has
    // long finished it, so reading never stalls the frame being measured.
    void Begin()
    {
        if (available_)
            glBeginQuery(GL_FRAGMENT_SHADER_INVOCATIONS_ARB, queries_[next_ % kRing]);
    }
    void End(bool counted)
    {
        if (!available_)
            return;
        glEndQuery(GL_FRAGMENT_SHADER_INVOCATIONS_ARB);
        counted_[next_ % kRing] = counted;
        ++next_;
        if (next_ >= kRing) {
            const int oldest = next_ % kRing;
            if (counted_[oldest]) {
                GLuint64 runs = 0;
                glGetQueryObjectui64v(queries_[oldest], GL_QUERY_RESULT, &runs);
                total_ += runs;
                ++frames_;
            }
            counted_[oldest] = false;
        }
    }

private:
    static constexpr int kRing = 4;
    GLuint queries_[kRing] = {};
    bool counted_[kRing] = {};
    long next_ = 0;
    std::uint64_t total_ = 0;
    long frames_ = 0;
    bool available_ = false;
};

// --- the bare GL floor ---

// A grid of about `triangles` triangles over the whole screen, one draw call, lit per vertex with
// depth test and back-face culling: what the GL driver costs for that many triangles at one
// fragment per pixel, with nothing of ours around it.
class BareFloor {
public:
    bool Create(int triangles, std::string& error)
    {
        const char* vertex = R"(#version 330 core
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
out vec3 vColor;
void main() {
    float sun = max(dot(normalize(aNormal), normalize(vec3(0.3, 0.8, -0.5))), 0.0);
    vColor = vec3(0.35, 0.55, 0.25) * (0.35 + 0.65 * sun);
    gl_Position = vec4(aPosition, 1.0);
})";
        const char* fragment = R"(#version 330 core
in vec3 vColor;
out vec4 fragColor;
void main() { fragColor = vec4(vColor, 1.0); })";
        if (!program_.Build({vertex}, {fragment}, error))
            return false;
        const int side = std::max(1, static_cast<int>(std::lround(std::sqrt(triangles / 2.0))));
        std::vector<float> vertices;
        std::vector<GLuint> indices;
        for (int z = 0; z <= side; ++z) {
            for (int x = 0; x <= side; ++x) {
                const float u = static_cast<float>(x) / side;
                const float v = static_cast<float>(z) / side;
                const float nx = std::sin(u * 40.0f) * 0.4f;
                const float nz = std::cos(v * 30.0f) * 0.4f;
                vertices.insert(vertices.end(), {u * 2.0f - 1.0f, v * 2.0f - 1.0f, 0.5f, nx, 1.0f, nz});
            }
        }
        for (int z = 0; z < side; ++z) {
            for (int x = 0; x < side; ++x) {
                const GLuint a = static_cast<GLuint>(z * (side + 1) + x);
                const GLuint b = a + 1;
                const GLuint c = a + static_cast<GLuint>(side + 1);
                const GLuint d = c + 1;
                indices.insert(indices.end(), {a, b, d, a, d, c});
            }
        }
        count_ = static_cast<GLsizei>(indices.size());
        glGenVertexArrays(1, &vao_);
        glBindVertexArray(vao_);
        glGenBuffers(2, buffers_);
        glBindBuffer(GL_ARRAY_BUFFER, buffers_[0]);
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices.size() * sizeof(float)), vertices.data(),
                     GL_STATIC_DRAW);
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, buffers_[1]);
        glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices.size() * sizeof(GLuint)),
                     indices.data(), GL_STATIC_DRAW);
        glEnableVertexAttribArray(0);
        glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, 6 * sizeof(float), nullptr);
        glEnableVertexAttribArray(1);
        glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, 6 * sizeof(float), reinterpret_cast<void*>(3 * sizeof(float)));
        glBindVertexArray(0);
        return true;
    }
    void Release()
    {
        if (vao_)
            glDeleteVertexArrays(1, &vao_);
        if (buffers_[0])
            glDeleteBuffers(2, buffers_);
        vao_ = 0;
        buffers_[0] = buffers_[1] = 0;
        program_.Release();
    }
    void Draw(int width, int height)
    {
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        glViewport(0, 0, width, height);
        glClearColor(0.5f, 0.6f, 0.8f, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        glEnable(GL_DEPTH_TEST);
        glDisable(GL_BLEND);
        glEnable(GL_CULL_FACE);
        glFrontFace(GL_CCW);
        glUseProgram(program_.id());
        glBindVertexArray(vao_);
        glDrawElements(GL_TRIANGLES, count_, GL_UNSIGNED_INT, nullptr);
        glBindVertexArray(0);
        glDisable(GL_CULL_FACE);
    }

private:
    engine::GlProgram program_;
    GLuint vao_ = 0;
    GLuint buffers_[2] = {};
    GLsizei count_ = 0;
};

// Frames per second of the floor for `triangles`, from the median of `frames` frames.
double FloorFps(Window& window, int triangles, int frames)
{
    BareFloor floor;
    std::string error;
    if (!floor.Create(triangles, error))
        return 0.0;
    int width = 0;
    int height = 0;
    window.DrawableSize(width, height);
    std::vector<double> times;
    for (int i = 0; i < frames + 30; ++i) {
        const auto start = Clock::now();
        floor.Draw(width, height);
        window.Swap();
        if (i >= 30)
            times.push_back(Milliseconds(start, Clock::now()));
    }
    floor.Release();
    std::sort(times.begin(), times.end());
    return times.empty() ? 0.0 : 1000.0 / times[times.size() / 2];
}

// --- the second GL program (--with-load) ---

std::atomic<bool> loadStop{false};

// The load's own loop: the floor of kLoadTriangles at up to 60 fps until SIGTERM; prints its rate.
int RunLoad()
{
    prctl(PR_SET_PDEATHSIG, SIGTERM);
    signal(SIGTERM, [](int) { loadStop = true; });
    Window window;
    std::string error;
    if (!OpenWindow(window, error)) {
        std::fprintf(stderr, "bench_render load: %s\n", error.c_str());
        return 3;
    }
    BareFloor floor;
    if (!floor.Create(kLoadTriangles, error))
        return 1;
    int width = 0;
    int height = 0;
    window.DrawableSize(width, height);
    long frames = 0;
    const auto start = Clock::now();
    auto next = start;
    while (!loadStop) {
        floor.Draw(width, height);
        window.Swap();
        ++frames;
        next += std::chrono::microseconds(16667);
        const auto now = Clock::now();
        if (next > now)
            std::this_thread::sleep_until(next);
        else
            next = now;
    }
    std::fprintf(stderr, "bench_render load: %.1f fps over %.1f s\n",
                 frames / std::chrono::duration<double>(Clock::now() - start).count(),
                 std::chrono::duration<double>(Clock::now() - start).count());
    floor.Release();
    return 0;
}

pid_t StartLoad(const char* self)
{
    const pid_t pid = fork();
    if (pid == 0) {
        execl("/proc/self/exe", self, "--load-child", static_cast<char*>(nullptr));
        _exit(127);
    }
    return pid;
}

// --- one scene ---

struct SceneCase {
    const char* scene;
    int level;     // the "Activity" a Gameplay run plays; -1 for other scenes
    bool widgets;  // false: the world alone
    int settle;    // frames drawn before the measured ones (after the loading screen for a level)
    const char* next = nullptr;  // an object of the scene `scene` goes on to: that scene is measured
};

class SceneRun {
public:
    SceneRun(Window& window, FrameDrawer& drawer, engine::Engine& engine, bool widgets)
        : window_(window), drawer_(drawer), engine_(engine), widgets_(widgets)
    {
        window.DrawableSize(width_, height_);
    }

    // One frame as the window runs it; its wall time in milliseconds.
    double Step(bool counted = false)
    {
        const auto start = Clock::now();
        engine_.Frame(kFrame);
        drawer_.stats().gameMs = static_cast<float>(Milliseconds(start, Clock::now()));
        fragments.Begin();
        if (widgets_)
            drawer_.Draw(engine_, window_);
        else
            drawer_.renderer().Draw(engine_, width_, height_, drawer_.stats());
        fragments.End(counted);
        if (counted && widgets_)
            CountOverlay();
        window_.Swap();
        return Milliseconds(start, Clock::now());
    }

    // ImGui's draw data of the last frame: what the overlay asked the driver to draw.
    void CountOverlay()
    {
        const ImDrawData* data = ImGui::GetDrawData();
        if (!data)
            return;
        for (int i = 0; i < data->CmdListsCount; ++i)
            overlayCommands += data->CmdLists[i]->CmdBuffer.Size;
        overlayVertices += data->TotalVtxCount;
        overlayIndices += data->TotalIdxCount;
    }

    FragmentCounter fragments;
    double overlayCommands = 0.0;  // summed over the measured frames
    double overlayVertices = 0.0;
    double overlayIndices = 0.0;

private:
    Window& window_;
    FrameDrawer& drawer_;
    engine::Engine& engine_;
    bool widgets_;
    int width_ = 0;
    int height_ = 0;
};

bool Active(engine::Engine& engine, const char* path)
{
    const engine::GameObject* object = engine.FindByPath(path);
    return object && object->activeInHierarchy();
}

void SceneFrames(benchmark::State& state, SceneCase c)
{
    Window window;
    std::string error;
    if (!OpenWindow(window, error)) {
        state.SkipWithError(("no window: " + error).c_str());
        return;
    }
    FrameDrawer drawer;
    if (!drawer.Create(error)) {
        state.SkipWithError(error.c_str());
        return;
    }
    char folder[] = "/tmp/quillmoss-bench-render-XXXXXX";
    if (!mkdtemp(folder)) {
        state.SkipWithError("no data folder");
        return;
    }
    std::FILE* log = std::tmpfile();
    {
        RunOptions options;
        options.scene = c.scene;
        options.seed = 3;
        options.contentRoot = QM_SOURCE_CONTENT;
        options.dataDir = folder;
        GameSession session;
        if (!session.Start(options, log, stderr)) {
            state.SkipWithError((std::string(c.scene) + " did not load").c_str());
            return;
        }
        engine::Engine& engine = session.engine;
        if (c.level >= 0)
            engine.preferences().SetInt("Activity", c.level);
        drawer.StartOverlay(engine, window);
        drawer.SetDynamicScale(Options().dynamicScale);
        SceneRun run(window, drawer, engine, c.widgets);
        run.fragments.Create();
        // The bird walks with the look stick a little to the side.
        engine.input.SetAxis("Vertical", 1.0f);
        engine.input.SetAxis("Mouse X", 0.2f);

        double first = run.Step();
        // The splash plays to its end (game time) and the menu follows in the same window, as at
        // a launch: its first frame is the one that shows it.
        for (int i = 0; c.next && i < 1200 && !Active(engine, c.next); ++i)
            first = run.Step();
        if (c.next && !Active(engine, c.next)) {
            state.SkipWithError((std::string(c.next) + " never showed").c_str());
            return;
        }
        if (c.level >= 0) {
            // The loading screen, then the first frame of play.
            for (int i = 0; i < 600 && Active(engine, "/HUD/Loading"); ++i)
                run.Step();
            first = run.Step();
        }
        double firstSecond = 0.0;
        for (int i = 0; i < 60; ++i)
            firstSecond = std::max(firstSecond, run.Step());
        // A level's briefing is talked through, as a player would, before the measured frames.
        for (int i = 0; c.level >= 0 && i < 1200 && Active(engine, "/HUD/Dialogue"); ++i) {
            if (i % 30 == 29) {
                if (engine::GameObject* next = engine.FindByPath("/HUD/Dialogue/Continue")) {
                    if (auto* button = next->GetComponent<engine::Button>())
                        button->Press();
                }
            }
            run.Step();
        }
        for (int i = 0; i < c.settle; ++i)
            run.Step();

        std::vector<double> times;
        times.reserve(static_cast<std::size_t>(state.max_iterations));
        double triangles = 0.0;
        double drawCalls = 0.0;
        double scale = 0.0;
        run.fragments.Reset();
        for (auto _ : state) {
            times.push_back(run.Step(true));
            triangles += drawer.stats().triangles;
            drawCalls += drawer.stats().drawCalls;
            scale += drawer.renderer().renderScale();
        }
        const double fragmentsPerFrame = run.fragments.PerFrame();
        run.fragments.Release();
        drawer.StopOverlay();

        const double frames = static_cast<double>(times.size());
        std::sort(times.begin(), times.end());
        const double median = times[times.size() / 2];
        const double fps = 1000.0 / median;
        const int meanTriangles = static_cast<int>(triangles / frames);
        const double floorFps = FloorFps(window, std::max(meanTriangles, 2), 240);
        int width = 0;
        int height = 0;
        window.DrawableSize(width, height);
        state.counters["fps"] = fps;
        state.counters["p95_ms"] = times[static_cast<std::size_t>(0.95 * (frames - 1))];
        state.counters["frag_per_px"] =
            fragmentsPerFrame < 0.0 ? -1.0 : fragmentsPerFrame / (static_cast<double>(width) * height);
        state.counters["first_ms"] = first;
        state.counters["first_second_max_ms"] = firstSecond;
        state.counters["triangles"] = meanTriangles;
        state.counters["draw_calls"] = drawCalls / frames;
        state.counters["render_scale"] = scale / frames;
        if (c.widgets) {
            state.counters["ui_draws"] = run.overlayCommands / frames;
            state.counters["ui_vertices"] = run.overlayVertices / frames;
            state.counters["ui_triangles"] = run.overlayIndices / frames / 3.0;
        }
        state.counters["floor_fps"] = floorFps;
        state.counters["of_floor"] = floorFps > 0.0 ? fps / floorFps : 0.0;
    }
    drawer.Release();
    std::fclose(log);
    std::error_code ignored;
    std::filesystem::remove_all(folder, ignored);
}

void Register()
{
    static const struct {
        const char* name;
        SceneCase scene;
        int frames;
    } kScenes[] = {
        {"Splash", {"Splash", -1, true, 60}, 300},
        {"Menu", {"MainMenu", -1, true, 60}, 600},
        {"MenuWorldOnly", {"MainMenu", -1, false, 60}, 600},
        {"MenuAfterSplash", {"Splash", -1, true, 60, "/Canvas/MainMenu"}, 300},
        {"Playground", {"Playground", -1, true, 120}, 600},
        {"Level0", {"Gameplay", 0, true, 120}, 600},
        {"Level1", {"Gameplay", 1, true, 120}, 600},
        {"Level2", {"Gameplay", 2, true, 120}, 600},
        {"Level3", {"Gameplay", 3, true, 120}, 600},
        {"Level4", {"Gameplay", 4, true, 120}, 600},
    };
    for (const auto& s : kScenes) {
        benchmark::RegisterBenchmark((std::string("Scene/") + s.name).c_str(), SceneFrames, s.scene)
            ->Iterations(s.frames)
            ->Unit(benchmark::kMillisecond)
            ->UseRealTime();
    }
}

}  // namespace

int main(int argc, char** argv)
{
    setenv("LIBGL_ALWAYS_SOFTWARE", "1", 0);
    setenv("MESA_SHADER_CACHE_DISABLE", "true", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    std::vector<char*> rest;
    for (int i = 0; i < argc; ++i) {
        if (std::strcmp(argv[i], "--load-child") == 0)
            return RunLoad();
        if (std::strcmp(argv[i], "--dynamic-scale") == 0)
            Options().dynamicScale = true;
        else if (std::strcmp(argv[i], "--with-load") == 0)
            Options().withLoad = true;
        else
            rest.push_back(argv[i]);
    }
    int restCount = static_cast<int>(rest.size());
    benchmark::Initialize(&restCount, rest.data());
    if (benchmark::ReportUnrecognizedArguments(restCount, rest.data()))
        return 1;
    {
        // The load draws on the same display, so that display must exist before it starts.
        Window probe;
        std::string error;
        if (!OpenWindow(probe, error)) {
            std::fprintf(stderr, "bench_render: no window: %s\n", error.c_str());
            return 3;
        }
    }
    const pid_t load = Options().withLoad ? StartLoad(argv[0]) : -1;
    Register();
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    if (load > 0) {
        kill(load, SIGTERM);
        waitpid(load, nullptr, 0);
    }
    return 0;
}
