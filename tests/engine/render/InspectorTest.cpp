/*
 * Checks that a component's fields can be read back as text and that the overlay appears and
 * disappears as told. A test component with many kinds of field is registered and loaded from a
 * scene, so its values come partly from its initialisers and partly from the JSON. One test walks
 * the type's field views and compares their text. The other runs ImGui frames without a window or
 * graphics device and asks ImGui whether the inspector was active. Both destroy an object to see
 * that references to it are noticed as gone.
 */
#include <gtest/gtest.h>

#include <imgui.h>
#include <imgui_internal.h>

#include <string>
#include <vector>

#include "engine/camera/CameraBrain.h"
#include "engine/render/FrameStats.h"
#include "engine/registry/TypeBuilder.h"
#include "engine/render/Inspector.h"
#include "tests/support/TestWorld.h"

namespace {

struct Opaque {
    int value = 0;
};

}  // namespace

// A game type with a scene codec of its own but no text form.
template <>
struct engine::FieldCodec<Opaque> {
    // Never fails: a value that is not a whole number is stored as 0.
    static bool Read(const nlohmann::json& value, Opaque& out, engine::LoadContext&)
    {
        out.value = value.is_number_integer() ? value.get<int>() : 0;
        return true;
    }
};

namespace {

// One field of every kind the read-back knows, and one it does not.
class Everything : public engine::Component {
public:
    // Fields the scene does not set keep these values, and the read-back test expects them as
    // text. Changing one here means changing its row there.
    bool flag = true;
    int count = 3;
    float speed = 2.5f;
    std::string label = "hi";
    engine::Vector2 size{1.0f, 2.0f};
    engine::Vector3 offset{0.5f, -1.0f, 4.0f};
    engine::Quaternion turn = engine::Quaternion(1.0f, 0.0f, 0.0f, 0.0f);
    engine::CameraBrain::UpdateMethod method = engine::CameraBrain::UpdateMethod::FixedUpdate;
    engine::Ref<engine::GameObject> target;
    engine::Ref<engine::Transform> pivot;
    engine::Ref<engine::GameObject> gone;
    std::vector<float> steps{1.0f, 2.0f};
    engine::SceneEvent onDone;
    Opaque opaque;

    // The order of these calls is the order of the type's field views, which the test compares by
    // index. A field added here needs a row at the same place in the expected list.
    static void describe(engine::TypeBuilder<Everything>& type)
    {
        type.field("flag", &Everything::flag)
            .field("count", &Everything::count)
            .field("speed", &Everything::speed)
            .field("label", &Everything::label)
            .field("size", &Everything::size)
            .field("offset", &Everything::offset)
            .field("turn", &Everything::turn)
            .field("method", &Everything::method)
            .field("target", &Everything::target)
            .field("pivot", &Everything::pivot)
            .field("gone", &Everything::gone)
            .field("steps", &Everything::steps)
            .field("onDone", &Everything::onDone)
            .field("opaque", &Everything::opaque);
    }
};

}  // namespace

namespace {

struct Inspecting : ::testing::Test {
    TestWorld world;

    Inspecting()
    {
        // Must come before the load, because the scene refers to the type by this name.
        world.engine.registry.Add<Everything>("Everything");
        // "Spare" exists only to be referred to by "gone" and destroyed later. The turn is given
        // as three angles in degrees, although the field is a quaternion.
        const bool loaded = world.Load("Level", R"({"objects": [
          {"name": "Rig", "children": [{"name": "Pivot"}]},
          {"name": "Spare"},
          {"name": "Thing", "components": [{"type": "Everything", "fields": {
             "turn": [0, 90, 0], "target": {"ref": "/Rig"}, "pivot": {"ref": "/Rig/Pivot"}, "gone": {"ref": "/Spare"},
             "onDone": [{"target": "/Rig", "call": "SetActive", "arg": false}]}}]}]})");
        // A constructor cannot use the ASSERT macros, so a failed load is recorded here and the
        // test body still runs.
        EXPECT_TRUE(loaded) << world.lastError;
    }
};

}  // namespace

TEST_F(Inspecting, EveryDescribedFieldReadsBackAsTextInDescribeOrder)
{
    // Done after the load, so that "gone" once pointed at a real object and must now read
    // "(destroyed)", not as a reference that was never set.
    world.engine.DestroyImmediate(*world.Find("/Spare"));
    const engine::GameObject& thing = *world.Find("/Thing");
    const engine::Component& component = *thing.GetComponent<Everything>();
    const engine::ComponentType* type = world.engine.registry.TypeOf(component);
    ASSERT_NE(type, nullptr);
    const std::vector<std::pair<std::string, std::string>> expected = {
        {"flag", "true"},         {"count", "3"},
        {"speed", "2.5"},         {"label", "\"hi\""},
        {"size", "(1, 2)"},       {"offset", "(0.5, -1, 4)"},
        {"turn", "(0, 90, 0)"},   {"method", "FixedUpdate"},
        {"target", "/Rig"},       {"pivot", "/Rig/Pivot"},
        {"gone", "(destroyed)"},  {"steps", "[1, 2]"},
        {"onDone", "1 call"},     {"opaque", "(not shown)"},
    };
    // Stops here on a mismatch, since the loop indexes both lists by the same counter.
    ASSERT_EQ(type->fieldViews.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
        // A new string for each field, because appendText adds to what is already there.
        std::string text;
        type->fieldViews[i].appendText(component, text);
        EXPECT_EQ(type->fieldViews[i].name, expected[i].first);
        EXPECT_EQ(text, expected[i].second) << expected[i].first;
    }
    std::string text;
    // Long lists are cut: of ten elements the first eight are written, then the total.
    engine::FieldText<std::vector<int>>::Append(std::vector<int>(10, 7), text);
    EXPECT_EQ(text, "[7, 7, 7, 7, 7, 7, 7, 7, ... 10 in all]");
}

TEST_F(Inspecting, TheOverlayDrawsOnlyWhileShownAndForgetsADestroyedSelection)
{
    ImGuiContext* context = ImGui::CreateContext();
    ImGuiIO& io = ImGui::GetIO();
    // Keeps ImGui from writing its settings file into the working directory.
    io.IniFilename = nullptr;
    // With no platform layer to supply them, the display size, the time step and the built font
    // atlas have to be set by hand before the first NewFrame.
    io.DisplaySize = ImVec2(1280, 720);
    io.DeltaTime = 1.0f / 60.0f;
    io.Fonts->Build();
    engine::Inspector inspector;
    const engine::FrameStats stats{16.7f, 2.0f, 0.4f, 42, 10, 5000};
    // Runs one whole frame and tells whether the inspector was drawn in it. ImGui keeps a window's
    // record after it is last drawn, so finding it is not enough: Active says whether it was used
    // in this frame. Before the first drawing there is no record at all.
    auto frame = [&] {
        ImGui::NewFrame();
        inspector.Draw(world.engine, stats);
        ImGui::Render();
        const ImGuiWindow* window = ImGui::FindWindowByName("Inspector (F1)");
        return window && window->Active;
    };
    EXPECT_FALSE(frame());
    inspector.Toggle();
    inspector.Select(world.Find("/Thing"));
    EXPECT_TRUE(frame());
    EXPECT_GT(ImGui::GetDrawData()->TotalVtxCount, 0);
    world.engine.DestroyImmediate(*world.Find("/Thing"));
    // Asked before the next frame, so the selection must already read as null without a Draw to
    // clear it.
    EXPECT_EQ(inspector.selected(), nullptr);
    EXPECT_TRUE(frame());  // still drawn, with nothing selected
    inspector.Toggle();
    EXPECT_FALSE(frame());
    ImGui::DestroyContext(context);
}
