/*
 * Checks when a touch on a collider reaches its object. TouchCollider() only accepts or refuses
 * the touch; OnMouseDown comes during the next frame, between Update and LateUpdate. The probes of
 * one test write to the fixture's single events list, so its order is the order of the calls.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/physics/BoxCollider.h"
#include "engine/registry/TypeBuilder.h"
#include "tests/support/TestWorld.h"

namespace {

// Records the phase in which OnMouseDown arrives relative to its own Update.
class TouchProbe : public engine::Component {
public:
    // Points to the fixture's list and must be set before the first frame, because the hooks use
    // it without a null check.
    std::vector<std::string>* events = nullptr;
    void Update() override { events->push_back("Update " + gameObject().name()); }
    void LateUpdate() override { events->push_back("LateUpdate " + gameObject().name()); }
    void OnMouseDown() override { events->push_back("OnMouseDown " + gameObject().name()); }
};

struct TouchWorld : ::testing::Test {
    TestWorld world;
    std::vector<std::string> events;

    engine::GameObject& Probe(const char* name, bool collider)
    {
        engine::GameObject& object = world.engine.CreateGameObject(name);
        if (collider)
            object.AddComponent<engine::BoxCollider>();
        object.AddComponent<TouchProbe>().events = &events;
        return object;
    }
};

TEST_F(TouchWorld, ATouchedColliderGetsOnMouseDownAfterUpdateOfTheNextFrame)
{
    engine::GameObject& egg = Probe("Egg", true);
    // One frame runs before the touch and its lines are dropped, so what follows belongs to the
    // touch alone.
    world.Frames(1);
    events.clear();
    ASSERT_TRUE(world.engine.TouchCollider(egg));
    EXPECT_TRUE(events.empty()) << "nothing before the frame";
    world.Frames(1);
    EXPECT_EQ(events, (std::vector<std::string>{"Update Egg", "OnMouseDown Egg", "LateUpdate Egg"}));
    events.clear();
    world.Frames(1);
    EXPECT_EQ(events, (std::vector<std::string>{"Update Egg", "LateUpdate Egg"})) << "delivered once";
}

TEST_F(TouchWorld, ObjectsWithoutAColliderAreNotTouchable)
{
    engine::GameObject& plain = Probe("Plain", false);
    EXPECT_FALSE(world.engine.TouchCollider(plain));
}

TEST_F(TouchWorld, ATouchOnAnObjectGoneInactiveOrDestroyedBeforeTheFrameIsDropped)
{
    engine::GameObject& hidden = Probe("Hidden", true);
    engine::GameObject& gone = Probe("Gone", true);
    world.Frames(1);
    events.clear();
    ASSERT_TRUE(world.engine.TouchCollider(hidden));
    ASSERT_TRUE(world.engine.TouchCollider(gone));
    // Both touches were accepted while the objects were still live, so the drop has to happen at
    // delivery. From the next line on, gone must not be used.
    hidden.SetActive(false);
    world.engine.DestroyImmediate(gone);
    world.Frames(1);
    EXPECT_TRUE(events.empty());
    // Reactivating the object must not bring the old touch back: only the two update lines appear.
    hidden.SetActive(true);
    world.Frames(1);
    EXPECT_EQ(events, (std::vector<std::string>{"Update Hidden", "LateUpdate Hidden"}));
}

}  // namespace
