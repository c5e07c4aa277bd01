/*
 * Builds scenes from inline JSON and checks which values reach the fields of the camera components
 * and which inputs make the load fail. One fixture owns the engine and the error text: Build hands
 * JSON to the loader, and Root picks an object out of the result by name. The good scene is
 * checked field by field, while the faulty scenes come from a table whose rows give a component,
 * its fields and a piece of the expected error. The fixture's constructor registers the camera
 * components before a scene is built.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/camera/Camera.h"
#include "engine/camera/CameraBrain.h"
#include "engine/camera/CameraComponents.h"
#include "engine/camera/FreeLookCamera.h"
#include "engine/camera/VirtualCamera.h"
#include "engine/core/Engine.h"
#include "engine/scene/SceneLoader.h"
#include "engine/scene/Transform.h"

namespace engine {
namespace {

class CameraSceneFields : public ::testing::Test {
protected:
    CameraSceneFields() { CameraComponents::Register(e.registry); }

    // The loader is a temporary that ends with this call; what lasts is the returned scene, owned
    // by the caller, and the error text kept in the fixture, which a test can print or search
    // after a null result.
    std::unique_ptr<BuiltScene> Build(const std::string& text) { return SceneLoader(e).BuildFromText("Rig", "Rig.scene.json", text, error); }

    // Looks only at the top level of the scene, so a child object is not found, and the first of
    // two equal names wins. It throws instead of returning null, which lets callers use the
    // reference unchecked; GoogleTest reports the exception as a failed test.
    static GameObject& Root(BuiltScene& scene, const std::string& name)
    {
        for (auto& root : scene.roots) {
            if (root->name() == name)
                return *root;
        }
        throw std::runtime_error("no root " + name);
    }

    Engine e;
    std::string error;
};

TEST_F(CameraSceneFields, ReadsTheRigFromAScene)
{
    auto scene = Build(R"({"objects": [
        {"name": "Main Camera", "components": [
            {"type": "Camera", "fields": {"fieldOfView": 50}},
            {"type": "CameraBrain", "fields": {
                "m_DefaultBlend": {"style": "Custom", "time": 1.5, "curve": [[0, 0], [0.5, 0.8], [1, 1]]},
                "m_UpdateMethod": "FixedUpdate"}}]},
        {"name": "Bird"},
        {"name": "Orbit", "components": [{"type": "FreeLookCamera", "fields": {
            "m_Priority": 9, "m_Follow": {"ref": "/Bird"}, "m_LookAt": {"ref": "/Bird"},
            "m_XAxis": {"m_InputAxisName": "", "m_MaxSpeed": 200},
            "m_YAxis": {"Value": 0.25},
            "m_Orbits": [{"m_Height": 5, "m_Radius": 2}, {"m_Height": 3, "m_Radius": 4}, {"m_Height": 1, "m_Radius": 2}]}}]},
        {"name": "Shot", "components": [{"type": "VirtualCamera", "fields": {
            "m_Priority": 11, "m_Follow": {"ref": "/Bird"}, "m_FollowOffset": [0, 1, -3],
            "m_BindingMode": "World", "m_Damping": 0.5}}]}]})");
    // An assertion that stops the test, since everything below dereferences the scene; the
    // loader's error is printed as the reason.
    ASSERT_TRUE(scene) << error;

    const CameraBrain& brain = *Root(*scene, "Main Camera").GetComponent<CameraBrain>();
    CameraBlendDefinition expected(CameraBlendDefinition::Style::Custom, 1.5f);
    expected.m_CustomCurve = {{0, 0}, {0.5f, 0.8f}, {1, 1}};
    EXPECT_EQ(expected, brain.m_DefaultBlend);
    EXPECT_EQ(CameraBrain::UpdateMethod::FixedUpdate, brain.m_UpdateMethod);

    // A path in the scene ends up in these fields as the target object's Transform, so the checks
    // compare addresses, not positions.
    const Transform& bird = Root(*scene, "Bird").transform();
    const FreeLookCamera& orbit = *Root(*scene, "Orbit").GetComponent<FreeLookCamera>();
    EXPECT_EQ(9, orbit.m_Priority);
    EXPECT_EQ(&bird, orbit.m_Follow.get());
    EXPECT_EQ(&bird, orbit.m_LookAt.get());
    EXPECT_EQ("", orbit.m_XAxis.m_InputAxisName);
    EXPECT_FLOAT_EQ(200.0f, orbit.m_XAxis.m_MaxSpeed);
    EXPECT_TRUE(orbit.m_XAxis.m_Wrap);  // keys left out keep the axis defaults
    EXPECT_FLOAT_EQ(0.25f, orbit.m_YAxis.Value);
    // The scene sets only Value on this axis, so the name read here is the one the component
    // starts with.
    EXPECT_EQ("Mouse Y", orbit.m_YAxis.m_InputAxisName);
    // The middle orbit is the second of the three in the scene. Its radius of 4 differs from the 2
    // of both others, so a mixed-up order would show.
    EXPECT_FLOAT_EQ(4.0f, orbit.m_Orbits[FreeLookCamera::kMiddleRig].m_Radius);

    const VirtualCamera& shot = *Root(*scene, "Shot").GetComponent<VirtualCamera>();
    EXPECT_EQ(&bird, shot.m_Follow.get());
    EXPECT_EQ(VirtualCamera::BindingMode::World, shot.m_BindingMode);
    EXPECT_FLOAT_EQ(0.5f, shot.m_Damping);
}

// One row of the fault table. The name also becomes part of the test's name, so it must be unique
// and hold only letters, digits and underscores. The fields text is pasted into the scene as it is
// and has to be a complete JSON object.
struct FieldFault {
    const char* name;
    const char* component;
    const char* fields;
    const char* message;  // expected within the load error
};

// GoogleTest finds this by argument type, so it has to stay in the namespace of FieldFault;
// without it a failure would show the row as raw bytes.
void PrintTo(const FieldFault& c, std::ostream* os)
{
    *os << c.name;
}

// Adds the parameter through WithParamInterface because the fixture already derives from Test, and
// TestWithParam would bring in a second Test base.
class CameraSceneFieldFaults : public CameraSceneFields, public ::testing::WithParamInterface<FieldFault> {};

TEST_P(CameraSceneFieldFaults, FailTheLoadNamingTheField)
{
    const FieldFault& c = GetParam();
    // The text after the fields closes, in order, the component, the component list, the object,
    // the object list and the scene.
    auto scene = Build(std::string(R"({"objects": [{"name": "Rig", "components": [{"type": ")") + c.component +
                       R"(", "fields": )" + c.fields + "}]}]}");
    // One bad field costs the whole scene: the result is null, not a scene with the field skipped.
    // Only a part of the error is compared, so the words around it may vary.
    EXPECT_FALSE(scene);
    EXPECT_NE(std::string::npos, error.find(c.message)) << error;
}

// Curve keys are counted from zero, so "key 1" is the second: 0.2 after 0.5 does not ascend, and
// 1.5 lies outside the range.
INSTANTIATE_TEST_SUITE_P(
    Faults, CameraSceneFieldFaults,
    ::testing::Values(
        FieldFault{"BlendNotAnObject", "CameraBrain", R"({"m_DefaultBlend": "EaseInOut"})", "a blend is an object"},
        FieldFault{"BlendStyleUnknown", "CameraBrain", R"({"m_DefaultBlend": {"style": "Wobbly"}})",
                   "m_DefaultBlend.style: no such value \"Wobbly\""},
        FieldFault{"BlendKeyUnknown", "CameraBrain", R"({"m_DefaultBlend": {"speed": 2}})",
                   "blend has unknown key \"speed\""},
        FieldFault{"BlendTimeNegative", "CameraBrain", R"({"m_DefaultBlend": {"time": -1}})",
                   "m_DefaultBlend.time: blend time is negative"},
        FieldFault{"CurveNotAscending", "CameraBrain", R"({"m_DefaultBlend": {"curve": [[0.5, 0], [0.2, 1]]}})",
                   "blend curve key 1: times must ascend"},
        FieldFault{"CurveTimeOutside", "CameraBrain", R"({"m_DefaultBlend": {"curve": [[0, 0], [1.5, 1]]}})",
                   "blend curve key 1: time is outside [0, 1]"},
        FieldFault{"UpdateMethodUnknown", "CameraBrain", R"({"m_UpdateMethod": "Sometimes"})",
                   "m_UpdateMethod: no such value \"Sometimes\""},
        FieldFault{"AxisKeyUnknown", "FreeLookCamera", R"({"m_XAxis": {"m_Speed": 1}})",
                   "axis has unknown key \"m_Speed\""},
        FieldFault{"AxisValueWrongType", "FreeLookCamera", R"({"m_XAxis": {"m_MaxSpeed": "fast"}})",
                   "m_XAxis.m_MaxSpeed: expected a number"},
        FieldFault{"AxisRangeBackwards", "FreeLookCamera", R"({"m_YAxis": {"m_MinValue": 1, "m_MaxValue": 0}})",
                   "m_MaxValue is below m_MinValue"},
        FieldFault{"TwoOrbits", "FreeLookCamera", R"({"m_Orbits": [{"m_Height": 1}, {"m_Height": 2}]})",
                   "three orbits"},
        FieldFault{"FollowToNoObject", "VirtualCamera", R"({"m_Follow": {"ref": "/Nowhere"}})",
                   "reference to no object \"/Nowhere\""}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace engine
