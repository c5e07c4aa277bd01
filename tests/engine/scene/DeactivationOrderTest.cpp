/*
 * Switches off a three-level hierarchy whose middle object hides its own child from OnDisable,
 * while the deactivation is still working down the tree. Counters on the probes show that the
 * child is told exactly once, and that it stays hidden by its own flag when the root comes back.
 */
#include <gtest/gtest.h>

#include "engine/scene/GameObject.h"
#include "tests/support/TestWorld.h"

namespace {

// Counts its enable and disable calls; optionally hides another object from its OnDisable, as a
// cutscene's end hides its cameras while its own hierarchy is being switched off.
class DeactivationProbe : public engine::Component {
public:
    int enables = 0;
    int disables = 0;
    engine::GameObject* hideOnDisable = nullptr;

    void OnEnable() override { ++enables; }
    void OnDisable() override
    {
        ++disables;
        if (hideOnDisable)
            hideOnDisable->SetActive(false);
    }
};

TEST(Deactivation, AChildHiddenFromAnOnDisableDuringItsParentsDeactivationIsStillDisabledOnce)
{
    TestWorld world;
    engine::GameObject& root = world.engine.CreateGameObject("Root");
    engine::GameObject& cutscene = world.engine.CreateGameObject("Cutscene");
    cutscene.transform().SetParent(&root.transform(), false);
    engine::GameObject& cameras = world.engine.CreateGameObject("Cameras");
    cameras.transform().SetParent(&cutscene.transform(), false);
    auto& events = cutscene.AddComponent<DeactivationProbe>();
    auto& camera = cameras.AddComponent<DeactivationProbe>();
    events.hideOnDisable = &cameras;
    // Adding the component to an active object has already enabled it, so the later counts start
    // from 1.
    ASSERT_EQ(camera.enables, 1);

    root.SetActive(false);
    EXPECT_EQ(events.disables, 1);
    EXPECT_EQ(camera.disables, 1) << "hidden before the walk reached it, it still gets its OnDisable";
    // Switching off the root alone would leave this flag true; it is false because the probe's
    // OnDisable cleared it.
    EXPECT_FALSE(cameras.activeSelf());

    root.SetActive(true);
    EXPECT_EQ(camera.enables, 1) << "it stays hidden";
    cameras.SetActive(true);
    EXPECT_EQ(camera.enables, 2);
    cameras.SetActive(false);
    EXPECT_EQ(camera.disables, 2);
}

}  // namespace
