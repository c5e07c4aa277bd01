/*
 * Checks that IK components read their nested fields from scene text. Build() wraps the given rig
 * fields in a fixed two-object scene, and the tests then look either at the built components or at
 * the error text of a refused load.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/core/Engine.h"
#include "engine/ik/FullBodyBipedIK.h"
#include "engine/ik/HandPoser.h"
#include "engine/ik/IkComponents.h"
#include "engine/scene/SceneLoader.h"
#include "engine/scene/Transform.h"

namespace engine {
namespace {

class IkSceneFields : public ::testing::Test {
protected:
    // The loader meets the IK types by name, so they are registered before any test calls Build().
    IkSceneFields() { IkComponents::Register(e.registry); }

    // Returns null on failure and leaves the reason in error. The HandPoser part is fixed and
    // valid, so a failed load points to rigFields.
    std::unique_ptr<BuiltScene> Build(const std::string& rigFields)
    {
        return SceneLoader(e).BuildFromText("Ik", "Ik.scene.json",
                                            R"({"objects": [{"name": "Handle"}, {"name": "Rig", "components": [
                                                {"type": "FullBodyBipedIK", "fields": )" +
                                                rigFields + R"(}, {"type": "HandPoser", "fields": {"poseRoot": {"ref": "/Handle"}}}]}]})",
                                            error);
    }

    Engine e;
    std::string error;
};

TEST_F(IkSceneFields, EffectorTargetsResolveToSceneObjects)
{
    auto scene = Build(R"({"leftHandEffector": {"target": {"ref": "/Handle"}, "positionWeight": 1},
                           "rightHandEffector": {"rotationWeight": 0.5}})");
    ASSERT_TRUE(scene) << error;
    // Roots follow the order in the text: Handle is 0, Rig is 1.
    const Transform& handle = scene->roots[0]->transform();
    const GameObject& rig = *scene->roots[1];
    const auto& ik = *rig.GetComponent<FullBodyBipedIK>();
    EXPECT_EQ(&handle, ik.leftHandEffector.target.get());
    EXPECT_FLOAT_EQ(1.0f, ik.leftHandEffector.positionWeight);
    // Keys left out keep their defaults: weight 0 here, and no target for the right hand below.
    EXPECT_FLOAT_EQ(0.0f, ik.leftHandEffector.rotationWeight);
    EXPECT_EQ(nullptr, ik.rightHandEffector.target.get());
    EXPECT_FLOAT_EQ(0.5f, ik.rightHandEffector.rotationWeight);
    EXPECT_EQ(&handle, rig.GetComponent<HandPoser>()->poseRoot.get());
}

TEST_F(IkSceneFields, FaultyEffectorsFailTheLoad)
{
    const std::pair<const char*, const char*> faults[] = {
        {R"({"leftHandEffector": {"weight": 1}})", "effector has unknown key \"weight\""},
        {R"({"leftHandEffector": {"target": {"ref": "/Nowhere"}}})", "reference to no object \"/Nowhere\""},
        {R"({"rightHandEffector": 1})", "an effector is an object"},
    };
    for (const auto& [fields, message] : faults) {
        // Cleared for each case, so that a message left by the previous one cannot satisfy the
        // search.
        error.clear();
        EXPECT_FALSE(Build(fields)) << fields;
        EXPECT_NE(std::string::npos, error.find(message)) << error;
    }
}

}  // namespace
}  // namespace engine
