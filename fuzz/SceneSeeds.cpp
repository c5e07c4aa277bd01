// Writes the hand-made seeds of scene_loader_fuzz into the folder given as the only argument: the
// cases that crashed or corrupted the game before they became load errors or refusals (numbers out
// of float range, nesting past the depth bound, absurd counts, duplicate sibling names, buttons that
// press themselves or each other) and small sound scenes around them. The authored scenes in
// content/scenes/ are the other seeds. Run it again when a case is added: scene_seeds fuzz/corpus/scene

#include <cstdio>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

namespace {

std::string Button(const std::string& name, const std::string& presses) {
    std::string calls;
    for (char c : presses) {
        if (!calls.empty()) calls += ", ";
        calls += std::string(R"({"target": "/)") + c + R"(", "call": "Press"})";
    }
    return R"({"name": ")" + name + R"(", "components": [{"type": "Button", "fields": {"onClick": [)" + calls + "]}}]}";
}

std::string Nested(int depth) {
    std::string open;
    std::string close;
    for (int i = 0; i < depth; ++i) {
        open += R"({"name": "L", "children": [)";
        close += "]}";
    }
    return R"({"objects": [)" + open + R"({"name": "Leaf"})" + close + "]}";
}

std::vector<std::pair<std::string, std::string>> Seeds() {
    return {
        {"sound-minimal", R"({"objects": [{"name": "A", "transform": {"position": [1, 2, 3], "rotation": [0, 90, 0], "scale": [1, 1, 1]}}]})"},
        {"sound-event-args", R"({"objects": [{"name": "Log", "components": [{"type": "DebugLogger"}]},
          {"name": "Slide", "components": [{"type": "Slider", "fields": {"onValueChanged": [
            {"target": "/Log", "call": "Log", "arg": "moved"}, {"target": "/Slide", "call": "SetValue", "arg": 0.5}]}}]}]})"},
        {"huge-position", R"({"objects": [{"name": "A", "transform": {"position": [1e39, 0, 0]}}]})"},
        {"huge-rotation-scale", R"({"objects": [{"name": "A", "transform": {"rotation": [0, -1e39, 0], "scale": [1, 1, 3.5e38]}}]})"},
        {"huge-field", R"({"objects": [{"name": "P", "components": [{"type": "ParticleSystem", "fields": {"startSpeed": 1e39}}]}]})"},
        {"huge-event-arg", R"({"objects": [{"name": "S", "components": [{"type": "Slider", "fields": {"maxValue": 10,
          "onValueChanged": [{"target": "/S", "call": "SetValue", "arg": 1e39}]}}]}]})"},
        {"nesting-at-bound", Nested(999)},
        {"nesting-past-bound", Nested(1200)},
        {"absurd-particles", R"({"objects": [{"name": "P", "components": [{"type": "ParticleSystem", "fields": {"maxParticles": 2147483647}}]}]})"},
        {"duplicate-siblings", R"({"objects": [{"name": "Root", "children": [{"name": "Same"}, {"name": "Same"}]},
          {"name": "Log", "components": [{"type": "Button", "fields": {"onClick": [{"target": "/Root/Same", "call": "SetActive", "arg": false}]}}]}]})"},
        {"duplicate-roots", R"({"objects": [{"name": "Twin"}, {"name": "Twin", "components": [{"type": "CanvasGroup"}]}]})"},
        {"button-presses-itself", R"({"objects": [)" + Button("A", "A") + "]}"},
        {"buttons-press-each-other", R"({"objects": [)" + Button("A", "B") + ", " + Button("B", "A") + "]}"},
        {"button-ring", R"({"objects": [)" + Button("A", "B") + ", " + Button("B", "CA") + ", " + Button("C", "A") + "]}"},
    };
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: scene_seeds <folder>\n");
        return 2;
    }
    for (const auto& [name, text] : Seeds()) {
        std::ofstream out(std::string(argv[1]) + "/" + name + ".json");
        out << text << "\n";
        if (!out) {
            std::fprintf(stderr, "scene_seeds: cannot write %s\n", name.c_str());
            return 1;
        }
    }
    return 0;
}
